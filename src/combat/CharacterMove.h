#pragma once
// A scripted walker: walks its route back and forth and vanishes at an end marker (see
// RouteWalker).
#include "combat/RouteWalker.h"

namespace zk {

class CharacterMove : public RouteWalker {
    ZK_TYPE(CharacterMove)

    static void describe(TypeBuilder<CharacterMove>& t);
};

} // namespace zk
