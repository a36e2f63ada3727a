#pragma once
// The vehicle kit's on-screen driving controls (the car canvas): accelerator, brake/reverse,
// left and right, each a UI control held down with the finger. The keyboard (W/S or up/down,
// A/D or left/right) and the gamepad's left stick drive too. The first enabled set is the one
// the active car reads.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Selectable.h"

namespace zk {

template <class T> class TypeBuilder;

class DrivingControls final : public Behaviour {
    ZK_TYPE(DrivingControls)
    Ref<Selectable> accelerate;
    Ref<Selectable> reverse;
    Ref<Selectable> left;
    Ref<Selectable> right;
    bool keys = true;

    static void describe(TypeBuilder<DrivingControls>& t);
    void onEnable() override;
    void onDisable() override;

    // throttle in -1..1 (negative brakes, then reverses), steer in -1..1 (right positive).
    float throttle() const;
    float steer() const;
    static DrivingControls* current();
};

} // namespace zk
