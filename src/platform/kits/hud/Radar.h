#pragma once
// The radar kit's target indicator: while enabled on the player's form, arrows at the screen's
// edge point at the objects with the target tag ("Enemy" by default). It draws nothing while the
// game's pause predicate says the mission is paused; the game hands that predicate over at
// start-up, so the kit needs no game header.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class Radar final : public Component {
    ZK_TYPE(Radar)
    std::string targetTag = "Enemy";
    float range = 150;
    Color color{1, 0.25f, 0.2f, 1};

    static void describe(TypeBuilder<Radar>& t);
    void onEnable() override;
    void onDisable() override;

    static void setPausePredicate(std::function<bool()> paused);
    // The radar that draws this frame (the first enabled), or nullptr, and whether to draw at all.
    static Radar* active();
    static bool shouldDraw();
};

} // namespace zk
