#pragma once
// The radar kit's target indicator: while enabled on the player's form, a marker over each
// object with the target tag ("Enemy" by default) within range, or an arrow at the screen's edge
// pointing at it when it is off screen. Only the first radar enabled draws. It draws nothing
// while the game's pause predicate says the mission is paused; the game hands that predicate
// over at start-up, so the kit needs no game header.
#include "platform/core/Math.h"
#include "platform/ui/UiOverlay.h"

#include <functional>
#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class Radar final : public UiOverlay {
    ZK_TYPE(Radar)
    std::string targetTag = "Enemy";
    float range = 150;
    Color color{1, 0.25f, 0.2f, 1};

    static void describe(TypeBuilder<Radar>& t);
    void onEnable() override;
    void onDisable() override;
    // Its marks go over the minimap.
    int overlayOrder() const override { return 1; }
    void addShapes(UiShapes& out, float width, float height) const override;

    static void setPausePredicate(std::function<bool()> paused);
    // The radar that draws this frame (the first enabled), or nullptr.
    static Radar* active();
};

} // namespace zk
