/*
 * Adds a single entry, Animator's static type, to the type registry.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeInfo.h"

namespace zk {

void registerAnimTypes() { TypeRegistry::add(Animator::staticType()); }

} // namespace zk
