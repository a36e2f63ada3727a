/*
 * Finds buttons by what their click calls, taps them and steers the stick, all as queued input
 * rather than direct calls. press() and pressObject() go through pressable() and tap(), which puts
 * the finger down; the next two calls of afterFrame() lift it and then free tap_ for another tap.
 * letGo() drops whatever is held at once.
 */
#include "game/PilotControls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace zk {
namespace {

bool calls(const Button& b, std::string_view op, std::optional<int> number) {
    for (const ButtonBinding& binding : b.onClick.bindings)
        if (binding.op == op && (!number || binding.intArg == *number)) return true;
    return false;
}

// Searches depth first in child order, a parent before its children; an inactive object cuts off
// its whole branch.
template <class F> Button* firstButton(const GameObject& o, const F& take) {
    if (!o.activeInHierarchy()) return nullptr;
    if (auto* b = o.getComponent<Button>(); b && take(*b)) return b;
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (Button* found = firstButton(t.child(i)->gameObject(), take)) return found;
    return nullptr;
}

// A touch that stays on the pointer's spot: the mouse's button 0 and finger 0 together, as
// the desktop sends them.
void finger(bool down, Vec2 at) {
    Input::queuePointer(0, down, at);
    Input::queueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, at);
}

} // namespace

bool PilotControls::pressable(const Button& b) const {
    if (!b.isInteractable()) return false;
    UiSystem* ui = world_.system<UiSystem>();
    if (!ui) return false;
    const Rect r = b.screenRect();
    const Vec2 c = r.center();
    if (r.width() < 1 || r.height() < 1) return false; // still growing in, or folded away
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) || c.y > static_cast<float>(Screen::height()))
        return false;
    // A button covered at its centre fails here, because the hit test then answers with something
    // else.
    return ui->hitTest(c).selectable == &b;
}

Button* PilotControls::find(std::string_view op, std::optional<int> number, const GameObject* within) const {
    // A matching button that cannot be pressed now does not end the search: a later one with the
    // same call may still be taken.
    const auto take = [&](const Button& b) { return calls(b, op, number) && pressable(b); };
    if (within) return firstButton(*within, take);
    UiSystem* ui = world_.system<UiSystem>();
    if (!ui) return nullptr;
    for (const Canvas* canvas : ui->canvases())
        if (Button* b = firstButton(canvas->gameObject(), take)) return b;
    return nullptr;
}

bool PilotControls::press(std::string_view op, std::optional<int> number, const GameObject* within) {
    if (tap_) return false;
    Button* b = find(op, number, within);
    return b && tap(*b);
}

bool PilotControls::pressObject(std::string_view nameOrPath) {
    if (tap_) return false;
    GameObject* o = world_.find(nameOrPath);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    return b && pressable(*b) && tap(*b);
}

bool PilotControls::tap(const Button& b) {
    // The spot is kept so that the lift lands where the press did, even if the button moves in
    // between.
    tap_ = b.screenRect().center();
    finger(true, *tap_);
    lift_ = false;
    ++actions_;
    return true;
}

void PilotControls::hold(Vec2 axes) {
    // Clamped before the comparison, so asking for (2, 0) while (1, 0) is held counts as no
    // change.
    axes = glm::clamp(axes, Vec2(-1, -1), Vec2(1, 1));
    if (axes == stick_) return;
    // A push from rest is one action; steering while it is held is part of it.
    if (stick_ == Vec2(0, 0)) ++actions_;
    stick_ = axes;
    Input::setGamepadStick(axes);
}

void PilotControls::afterFrame() {
    if (!tap_) return;
    // The finger went down before this frame; it comes up before the next one.
    if (!lift_) {
        lift_ = true;
        finger(false, *tap_);
        return;
    }
    tap_.reset();
    lift_ = false;
}

void PilotControls::letGo() {
    // With lift_ set the up event has already been queued, so only a finger still down is lifted
    // here.
    if (tap_ && !lift_) finger(false, *tap_);
    tap_.reset();
    lift_ = false;
    if (stick_ != Vec2(0, 0)) {
        stick_ = {0, 0};
        Input::setGamepadStick(stick_);
    }
}

} // namespace zk
