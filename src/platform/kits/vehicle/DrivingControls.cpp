/*
 * Merges touch controls, keyboard and gamepad into one throttle and one steer value, worked out
 * afresh on each call without smoothing. Enabled sets join a shared list and current() hands out
 * its front entry, or null when the list is empty, so callers must check the result.
 */
#include "platform/kits/vehicle/DrivingControls.h"

#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

#include <algorithm>

namespace zk {

ZK_DEFINE_TYPE(DrivingControls, "DrivingControls")

void DrivingControls::describe(TypeBuilder<DrivingControls>& t) {
    t.field("accelerate", &DrivingControls::accelerate);
    t.field("reverse", &DrivingControls::reverse);
    t.field("left", &DrivingControls::left);
    t.field("right", &DrivingControls::right);
    t.field("keys", &DrivingControls::keys);
}

// The same list type the renderer uses keeps the live sets without a scan.
void DrivingControls::onEnable() { RenderList<DrivingControls>::add(this); }
void DrivingControls::onDisable() { RenderList<DrivingControls>::remove(this); }

DrivingControls* DrivingControls::current() {
    const auto& all = RenderList<DrivingControls>::all();
    return all.empty() ? nullptr : all.front();
}

namespace {
// A control that is unset, hidden or disabled counts as released, even if it was pressed when it
// went away.
bool held(const Ref<Selectable>& s) { return s && s->isActiveAndEnabled() && s->isPressed(); }
} // namespace

float DrivingControls::throttle() const {
    float v = (held(accelerate) ? 1.0f : 0.0f) - (held(reverse) ? 1.0f : 0.0f);
    // This flag gates the gamepad stick as well as the keyboard.
    if (keys) {
        if (KeyBindings::held("walkForward")) v += 1;
        if (KeyBindings::held("walkBack")) v -= 1;
        v += Input::gamepadStick().y;
    }
    // The sources add up first: button plus forward key give 2, cut to 1, while the accelerator
    // against the back key gives 0.
    return std::clamp(v, -1.0f, 1.0f);
}

float DrivingControls::steer() const {
    float v = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
    if (keys) {
        if (KeyBindings::held("turnRight")) v += 1;
        if (KeyBindings::held("turnLeft")) v -= 1;
        v += Input::gamepadStick().x;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

} // namespace zk
