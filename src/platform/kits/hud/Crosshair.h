#pragma once
// A crosshair on the heads-up display, where the shot will go. The game tells it each frame
// what the gun would hit (aimAt: a world point, and whether a target is there); after every
// camera has moved it stands where the main camera shows that point, its images tinted `locked`
// on a target and `free` elsewhere. In a frame without aimAt (the gun is put away, the player is
// in a vehicle) or with the point behind the camera, its children are hidden.
//
// It is a UI element anywhere under a canvas: it places itself through its parent's layout, so
// it hides with the panel it belongs to (a dialog that hides the heads-up display hides it).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace zk {

template <class T> class TypeBuilder;

class Crosshair final : public Behaviour {
    ZK_TYPE(Crosshair)
    Color free{1, 1, 1, 0.9f};
    Color locked{1, 0.27f, 0.2f, 1};

    static void describe(TypeBuilder<Crosshair>& t);

    void aimAt(const Vec3& world, bool onTarget);
    void lateUpdate() override;

    // Where it stands this frame, in pixels; whether it is shown and on a target.
    Vec2 screenPoint() const { return screen_; }
    bool shown() const { return shown_; }
    bool onTarget() const { return onTarget_; }

private:
    void show(bool on);

    Vec3 point_{0, 0, 0};
    Vec2 screen_{0, 0};
    std::int64_t aimedFrame_ = -1;
    bool onTarget_ = false;
    bool shown_ = true;
};

} // namespace zk
