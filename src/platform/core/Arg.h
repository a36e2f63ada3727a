#pragma once
// The single argument an operation called by name may take (button bindings, messages, tween
// completions): nothing, an int, a float, a bool, a string or a scene object.
#include "platform/core/Ref.h"

#include <string>
#include <variant>

namespace zk {

class GameObject;

using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

enum class ArgKind { None, Int, Float, Bool, String, Object };

inline ArgKind argKindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }
const char* argKindName(ArgKind k);

} // namespace zk
