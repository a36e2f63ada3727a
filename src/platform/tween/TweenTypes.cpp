/*
 * Hands TweenPath's static type to the TypeRegistry in one call.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/tween/TweenPath.h"

namespace zk {

void registerTweenTypes() { TypeRegistry::add(TweenPath::staticType()); }

} // namespace zk
