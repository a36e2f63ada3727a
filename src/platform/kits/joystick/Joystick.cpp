/*
 * Each update reads the pointer first and falls back to keys and gamepad when no pointer holds the
 * stick. The result is cut to zero inside the dead zone, shown on the knob and announced through
 * raise. Handlers live in one list shared by all joysticks, while the captured finger, axis and
 * held flag belong to each stick. The held flag makes the released event fire once per push.
 */
#include "platform/kits/joystick/Joystick.h"

#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {

// Entries are shared between the list and the snapshots in raise, so `removed` tells a raise in
// progress to skip an entry that has already left the list.
struct Registered {
    Joystick::HandlerId id;
    bool moved;
    Joystick::Handler handler;
    bool removed = false;
};

std::vector<std::shared_ptr<Registered>>& handlers() {
    static std::vector<std::shared_ptr<Registered>> list;
    return list;
}

Joystick::HandlerId nextId = 1;

Vec2 clampToUnit(Vec2 v) {
    const float len = glm::length(v);
    return len > 1 ? v / len : v;
}

} // namespace

ZK_DEFINE_TYPE(Joystick, "Joystick")

void Joystick::describe(TypeBuilder<Joystick>& t) {
    t.field("joystickName", &Joystick::joystickName);
    t.field("radius", &Joystick::radius);
    t.field("deadZone", &Joystick::deadZone);
    t.field("keys", &Joystick::keys);
    t.field("knob", &Joystick::knob);
}

Joystick::HandlerId Joystick::addMovedHandler(Handler h) {
    handlers().push_back(std::make_shared<Registered>(Registered{nextId, true, std::move(h)}));
    return nextId++;
}

Joystick::HandlerId Joystick::addReleasedHandler(Handler h) {
    handlers().push_back(std::make_shared<Registered>(Registered{nextId, false, std::move(h)}));
    return nextId++;
}

void Joystick::removeHandler(HandlerId id) {
    auto& list = handlers();
    for (auto& r : list)
        if (r->id == id) r->removed = true;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return r->removed; }), list.end());
}

std::size_t Joystick::handlerCount() { return handlers().size(); }

Vec2 Joystick::readPointer() {
    const RectTransform::Frame frame = RectTransform::frameOf(transform());
    const Rect rect = frame.screen();
    // Radius is in canvas units and pointer positions are in pixels: a radius of 60 at scale 2
    // reaches 120 pixels.
    const float reach = radius * std::max(frame.scale.x, frame.scale.y);

    // A touch that began inside the rectangle holds the stick until it ends; the mouse likewise.
    Vec2 pixel{0, 0};
    bool holding = false;
    if (finger_ < 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& touch = Input::touch(i);
            if (touch.phase == TouchPhase::Began && rect.contains(touch.position)) {
                // Stored one higher than the touch's id because 0 stands for the mouse; finger 0
                // is kept as 1.
                finger_ = touch.fingerId + 1;
                break;
            }
        }
        // The mouse is considered only when there are no touches, so a touch that began elsewhere
        // cannot capture the stick through it.
        if (finger_ < 0 && Input::touchCount() == 0 && Input::getMouseButtonDown(0) && rect.contains(Input::mousePosition()))
            finger_ = 0;
    }
    if (finger_ == 0) {
        holding = Input::getMouseButton(0);
        pixel = Input::mousePosition();
    } else if (finger_ > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& touch = Input::touch(i);
            if (touch.fingerId + 1 != finger_) continue;
            holding = touch.phase != TouchPhase::Ended;
            pixel = touch.position;
        }
    }
    // Also reached when the captured touch is no longer in the list, so a lost touch lets go of
    // the stick.
    if (!holding) {
        finger_ = -1;
        return {0, 0};
    }
    if (reach <= 0) return {0, 0};
    // With a reach of 120, a pointer 60 pixels right of centre gives 0.5, and one 240 pixels away
    // is held at 1.
    return clampToUnit((pixel - rect.center()) / reach);
}

Vec2 Joystick::readKeys() const {
    if (!keys) return {0, 0};
    Vec2 v{0, 0};
    if (KeyBindings::held("walkForward")) v.y += 1;
    if (KeyBindings::held("walkBack")) v.y -= 1;
    if (KeyBindings::held("turnRight")) v.x += 1;
    if (KeyBindings::held("turnLeft")) v.x -= 1;
    // A gamepad's left stick drives the same stick.
    v += Input::gamepadStick();
    // Forward and right together give (1, 1), which is cut to about (0.71, 0.71), so diagonals are
    // no faster.
    return clampToUnit(v);
}

void Joystick::update() {
    const Vec2 pointer = readPointer();
    // Tests the capture and not the vector, since a pointer resting at the centre also reads (0,
    // 0) and must still override the keys.
    axis_ = finger_ >= 0 ? pointer : readKeys();
    const bool away = glm::length(axis_) > deadZone;
    if (!away) axis_ = {0, 0};
    placeKnob();
    if (away) {
        held_ = true;
        raise(true);
    } else if (held_) {
        held_ = false;
        raise(false);
    }
}

// No update follows to notice the release, so the capture, axis and knob are reset here; held_ is
// cleared before raising so handlers see the stick at rest.
void Joystick::onDisable() {
    finger_ = -1;
    axis_ = {0, 0};
    if (knob) placeKnob();
    if (held_) {
        held_ = false;
        raise(false);
    }
}

void Joystick::placeKnob() {
    if (Transform* k = knob.get()) {
        const Vec3 p = k->localPosition();
        k->setLocalPosition(Vec3(axis_.x * radius, axis_.y * radius, p.z));
    }
}

void Joystick::raise(bool moved) {
    // Touch id 0 and the mouse both report 0. A lifted pointer has already reset finger_, so its
    // released event carries -1.
    const JoystickMove event{joystickName, axis_, finger_ > 0 ? finger_ - 1 : (finger_ == 0 ? 0 : -1), this};
    // A snapshot that keeps each handler alive through its own call, since a handler may remove
    // itself or others; removed ones are skipped.
    raising_.clear();
    for (const auto& r : handlers())
        if (r->moved == moved) raising_.push_back(r);
    for (const auto& p : raising_) {
        const auto* r = static_cast<const Registered*>(p.get());
        if (!r->removed) r->handler(event);
    }
    raising_.clear();
}

} // namespace zk
