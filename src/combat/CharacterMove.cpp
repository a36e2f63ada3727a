/*
 * Registers a walker type that adds no behaviour to RouteWalker's.
 */
#include "combat/CharacterMove.h"

namespace zk {

ZK_DEFINE_TYPE(CharacterMove, "CharacterMove")

void CharacterMove::describe(TypeBuilder<CharacterMove>& t) { describeWalker(t); }

} // namespace zk
