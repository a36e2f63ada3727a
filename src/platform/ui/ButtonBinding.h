#pragma once
// One call a UI event makes when it fires, as set by designers: the operation `op` on the
// target object's components that have it (only the type named by `component`, or one deriving
// from it, when that is set), with the argument picked by argType: "" or "none", "int",
// "float", "string", "bool", "object", or "value" for the value the event carries (a slider's
// float, a toggle's bool). `component` "GameObject" names the object itself, whose one
// operation is "SetActive" (bool).
#include "platform/core/Arg.h"
#include "platform/core/Ref.h"

#include <string>

namespace zk {

class GameObject;
template <class R> class RecordBuilder;

struct ButtonBinding {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    std::string argType;
    int intArg = 0;
    float floatArg = 0;
    std::string stringArg;
    bool boolArg = false;
    Ref<GameObject> objectArg;

    static void describe(RecordBuilder<ButtonBinding>& b);
    // The argument for the call; false for an unknown argType, or "value" when the event
    // carries none.
    bool argument(const Arg& eventValue, Arg& out) const;
};

} // namespace zk
