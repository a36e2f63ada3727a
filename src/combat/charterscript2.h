#pragma once
// A scripted walker: walks its route back and forth and vanishes at an end marker (see
// RouteWalker).
#include "combat/RouteWalker.h"

namespace zk {

class charterscript2 : public RouteWalker {
    ZK_TYPE(charterscript2)

    static void describe(TypeBuilder<charterscript2>& t);
};

} // namespace zk
