/*
 * Registers a walker type under its own name; RouteWalker does the walking.
 */
#include "combat/charterscript2.h"

namespace zk {

ZK_DEFINE_TYPE(charterscript2, "charterscript2")

void charterscript2::describe(TypeBuilder<charterscript2>& t) { describeWalker(t); }

} // namespace zk
