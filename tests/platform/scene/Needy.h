#pragma once
// A behaviour that cannot work without its player: its reference is marked required.
#include "platform/scene/LevelEntry.h"

namespace zk::test {

class Needy : public Behaviour {
    ZK_TYPE(Needy)
    Ref<GameObject> Player;
    std::vector<LevelEntry> levels; // markers inside are optional

    static void describe(TypeBuilder<Needy>& t);
};

} // namespace zk::test
