/*
 * Turns random draws into player input and carries each event through to its release over later
 * frames. act() picks a kind by weight and queues the start, such as a finger going down;
 * afterFrame() counts down the frames left and queues the moves and the release. It therefore has
 * to run once a frame while events are being made, and letGo() has to come before those calls
 * stop, or something stays held. The primary finger, keys and buttons, other fingers and the stick
 * have separate countdowns, so they can overlap.
 */
#include "game/MonkeyHands.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace zk {
namespace {

// The kinds of event and how often each comes, out of their sum.
enum Kind {
    TapControl, TapElement, TapObject, PressElement, Drag, TapPoint, PointerDown, PointerUp, PointerMove,
    OtherButton, OtherFinger, KeyPress, GamepadPress, Stick, KindCount
};
// Indexed by Kind, so a new kind needs its weight at the same position. The weights sum to 100 and
// read as percentages: TapControl comes 24 times in 100.
constexpr std::array<int, KindCount> kWeight{24, 8, 7, 7, 5, 6, 3, 3, 4, 1, 4, 14, 4, 10};
// Leans on the order of the enum: everything up to PointerDown puts the primary finger down.
constexpr bool usesPrimary(int k) { return k <= PointerDown || k == PointerUp || k == PointerMove; }

std::string at(Vec2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

// The far edges are exclusive: on a screen 800 wide, x = 799.5 is on it and x = 800 is not.
bool onScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) && p.y < static_cast<float>(Screen::height());
}

// Appends matches depth first, a parent before its children. An inactive or dying object cuts off
// its whole subtree. The list is not cleared here, so callers can gather from several roots into
// one.
void collect(GameObject& o, std::vector<GameObject*>& out, bool (*take)(const GameObject&)) {
    if (!o.activeInHierarchy() || o.isDestroyQueued()) return;
    if (take(o)) out.push_back(&o);
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) collect(t.child(i)->gameObject(), out, take);
}

} // namespace

// Both ends are inclusive, and lo must not exceed hi; hence the "size - 1" and the checks for an
// empty list at the callers.
int MonkeyHands::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
float MonkeyHands::unit() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

Vec2 MonkeyHands::anyPoint() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Now and then just past an edge, where a drag that left the window reports the pointer.
    const float margin = unit() < 0.05f ? 40.0f : 0.0f;
    // With the margin at 40 and a width of 800, x runs from -40 to 840; without it, from 0 to 800.
    return {-margin + unit() * (w + 2 * margin), -margin + unit() * (h + 2 * margin)};
}

Vec2 MonkeyHands::pointIn(const Rect& r) {
    // Mostly near the middle, where a finger aims; sometimes anywhere on it.
    const float spread = unit() < 0.7f ? 0.5f : 1.0f;
    const Vec2 c = r.center();
    // For a width of 200 centred on x = 300, a spread of 0.5 gives 250 to 350 and a spread of 1
    // gives 200 to 400.
    const Vec2 p{c.x + (unit() - 0.5f) * spread * r.width(), c.y + (unit() - 0.5f) * spread * r.height()};
    // A finger lands on the screen, whatever part of the element is off it.
    return glm::clamp(p, Vec2(0, 0), Vec2(Screen::width() - 1, Screen::height() - 1));
}

// On failure both outputs are left as they were, which fingerEvent() relies on to keep its default
// text.
bool MonkeyHands::pressableSpot(Vec2& where, std::string& what) {
    UiSystem* ui = world_.system<UiSystem>();
    if (!ui) return false;
    // The scratch list holds raw pointers that are good only for this call; objects may be gone by
    // the next event, so each search starts by clearing it.
    scan_.clear();
    for (const Canvas* canvas : ui->canvases())
        collect(canvas->gameObject(), scan_, [](const GameObject& o) {
            const auto* s = o.getComponent<Selectable>();
            return s && s->isInteractable();
        });
    // Only those a finger could press: on screen and on top at their middle.
    std::erase_if(scan_, [&](GameObject* o) {
        const Selectable* s = o->getComponent<Selectable>();
        const Rect r = s->screenRect();
        // The hit test drops a control covered by something else, such as a button under an open
        // dialog. The size test comes first to drop controls collapsed to nothing.
        return r.width() < 1 || r.height() < 1 || !onScreen(r.center()) || ui->hitTest(r.center()).selectable != s;
    });
    if (scan_.empty()) return false;
    GameObject* o = scan_[static_cast<std::size_t>(between(0, static_cast<int>(scan_.size()) - 1))];
    where = pointIn(o->getComponent<Selectable>()->screenRect());
    what = o->path();
    return true;
}

// Unlike pressableSpot(), takes any active object under a canvas, covered or not interactable, so
// taps also land on labels, images and panels.
bool MonkeyHands::elementSpot(Vec2& where, std::string& what) {
    UiSystem* ui = world_.system<UiSystem>();
    if (!ui) return false;
    scan_.clear();
    for (const Canvas* canvas : ui->canvases())
        collect(canvas->gameObject(), scan_, [](const GameObject&) { return true; });
    if (scan_.empty()) return false;
    GameObject* o = scan_[static_cast<std::size_t>(between(0, static_cast<int>(scan_.size()) - 1))];
    where = pointIn(RectTransform::screenRectOf(o->transform()));
    what = o->path();
    return true;
}

bool MonkeyHands::objectSpot(Vec2& where, std::string& what) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    scan_.clear();
    for (GameObject* root : world_.roots())
        collect(*root, scan_, [](const GameObject& o) { return o.getComponent<Collider>() != nullptr; });
    // A few draws for one the camera shows.
    for (int tries = 0; tries < 8 && !scan_.empty(); ++tries) {
        GameObject* o = scan_[static_cast<std::size_t>(between(0, static_cast<int>(scan_.size()) - 1))];
        const Vec3 p = cam->worldToScreenPoint(o->transform().position());
        // A depth of zero or less is behind the camera, where the projected x and y mean nothing.
        // The next try may draw the same object again.
        if (p.z <= 0 || !onScreen({p.x, p.y})) continue;
        where = {p.x, p.y};
        what = o->path();
        return true;
    }
    return false;
}

// Reports the primary finger as mouse button 0 and as touch 0, so code reading either one sees the
// same gesture. That makes two queued inputs, and at_ remembers where a later release or jiggle
// starts from.
void MonkeyHands::primary(TouchPhase phase, Vec2 p) {
    switch (phase) {
    case TouchPhase::Began: Input::queuePointer(0, true, p); break;
    case TouchPhase::Ended: Input::queuePointer(0, false, p); break;
    default: Input::queuePointerMove(p); break;
    }
    Input::queueTouch(0, phase, p);
    queued_ += 2;
    at_ = p;
}

std::string MonkeyHands::act() {
    int total = 0;
    for (int w : kWeight) total += w;
    int kind = 0;
    for (;;) {
        // Walks the weights to find the kind: a pick of 35 passes TapControl (35 - 24 = 11) and
        // TapElement (11 - 8 = 3), then stops at TapObject because 3 is below 7.
        int pick = between(0, total - 1);
        kind = 0;
        while (pick >= kWeight[static_cast<std::size_t>(kind)]) pick -= kWeight[static_cast<std::size_t>(kind++)];
        // A finger busy with a tap, a hold or a drag takes no other; it may be lifted or moved.
        if (hold_ == Hold::None || !usesPrimary(kind) || kind == PointerUp || kind == PointerMove) break;
    }
    switch (kind) {
    case KeyPress: return keyEvent();
    case GamepadPress: return gamepadEvent();
    case Stick: return stickEvent();
    case OtherFinger: return fingerEvent();
    default: return pointerEvent(kind);
    }
}

std::string MonkeyHands::pointerEvent(int kind) {
    Vec2 p{0, 0};
    std::string what;
    switch (kind) {
    case TapControl:
    case TapElement:
    case TapObject:
    case PressElement: {
        const bool found = kind == TapControl ? pressableSpot(p, what)
                           : kind == TapObject ? objectSpot(p, what)
                                               : elementSpot(p, what);
        // Nothing suitable to aim at still makes an event, so the count of events does not depend
        // on what the scene holds.
        if (!found) p = anyPoint(), what = "the screen";
        primary(TouchPhase::Began, p);
        if (kind == PressElement) {
            hold_ = Hold::Press;
            left_ = length_ = between(3, 60);
            return fmt::format("press {} at {} for {} frames", what, at(p), left_);
        }
        hold_ = Hold::Tap;
        // One frame: the next afterFrame() lifts the finger.
        left_ = 1;
        return fmt::format("tap {} at {}", what, at(p));
    }
    case Drag: {
        from_ = unit() < 0.5f && elementSpot(p, what) ? p : anyPoint();
        to_ = anyPoint();
        primary(TouchPhase::Began, from_);
        hold_ = Hold::Drag;
        // length_ keeps the full duration while left_ counts down; afterFrame() needs both to
        // place the finger along the line.
        left_ = length_ = between(2, 40);
        return fmt::format("drag from {} to {} in {} frames", at(from_), at(to_), left_);
    }
    case TapPoint:
        p = anyPoint();
        primary(TouchPhase::Began, p);
        hold_ = Hold::Tap;
        left_ = 1;
        return "tap " + at(p);
    case PointerDown:
        p = anyPoint();
        primary(TouchPhase::Began, p);
        // Lifted by a later event, or after a long while.
        hold_ = Hold::Press;
        left_ = length_ = between(20, 400);
        return "pointer down " + at(p);
    case PointerUp:
        // With nothing down too: a press that began outside the window ends inside it.
        p = hold_ != Hold::None && unit() < 0.5f ? at_ : anyPoint();
        primary(TouchPhase::Ended, p);
        // Clearing the hold also abandons the rest of a drag, so afterFrame() does not lift the
        // finger a second time.
        hold_ = Hold::None;
        return "pointer up " + at(p);
    case PointerMove:
        // A held press continues from the new spot, while a drag returns to its line on the next
        // frame, since its position is worked out from from_ and to_.
        p = hold_ != Hold::None ? at_ + Vec2(between(-120, 120), between(-120, 120)) : anyPoint();
        if (hold_ != Hold::None) {
            primary(TouchPhase::Moved, p);
        } else {
            // With no finger down only the mouse can move, so no touch is sent and one input is
            // counted.
            Input::queuePointerMove(p);
            ++queued_;
        }
        return "pointer move " + at(p);
    default: {
        // The right or middle button: clicks that only the mouse makes.
        const int button = between(1, 2);
        p = anyPoint();
        // Down and up are queued together, so this click needs no hold and can happen during a
        // primary press.
        Input::queuePointer(button, true, p);
        Input::queuePointer(button, false, p);
        queued_ += 2;
        return fmt::format("mouse button {} click {}", button, at(p));
    }
    }
}

std::string MonkeyHands::keyEvent() {
    // The back key most, it being the phone's way out; every other key the game knows too.
    Key k = Key::Escape;
    if (unit() >= 0.3f) k = static_cast<Key>(between(static_cast<int>(Key::Escape), static_cast<int>(Key::Count) - 1));
    // A key already down is not pressed again, as two entries would release it twice. The event
    // still counts as made, though it queues nothing.
    for (const Held& h : held_)
        if (h.key == k) return std::string("key ") + keyName(k) + " (held already)";
    Input::queueKey(k, true);
    ++queued_;
    // Mostly a press; sometimes held down, as a walking key is.
    const int frames = unit() < 0.7f ? 1 : between(2, 80);
    // GamepadButton::Count marks an entry as a key's, and Key::Unknown marks one as a button's;
    // the release code tells them apart by the key.
    held_.push_back({k, GamepadButton::Count, frames});
    return fmt::format("key {} for {} frames", keyName(k), frames);
}

std::string MonkeyHands::gamepadEvent() {
    const auto b = static_cast<GamepadButton>(between(0, static_cast<int>(GamepadButton::Count) - 1));
    for (const Held& h : held_)
        if (h.button == b) return std::string("gamepad ") + gamepadButtonName(b) + " (held already)";
    Input::queueGamepadButton(b, true);
    ++queued_;
    const int frames = between(1, 10);
    held_.push_back({Key::Unknown, b, frames});
    return fmt::format("gamepad {} for {} frames", gamepadButtonName(b), frames);
}

std::string MonkeyHands::stickEvent() {
    const float r = unit();
    Vec2 axes;
    if (r < 0.15f) axes = {0, 0};
    else if (r < 0.45f) axes = {static_cast<float>(between(-1, 1)), static_cast<float>(between(-1, 1))}; // full tilts
    else axes = {unit() * 2 - 1, unit() * 2 - 1};
    stick_ = axes;
    // -1 means no time limit: afterFrame() counts down only positive values, so the tilt stays
    // until another stick event or letGo().
    stickLeft_ = unit() < 0.3f ? -1 : between(5, 120);
    Input::setGamepadStick(axes);
    ++queued_;
    return fmt::format("stick ({:.2f}, {:.2f}) {}", axes.x, axes.y,
                       stickLeft_ < 0 ? std::string("until moved again") : fmt::format("for {} frames", stickLeft_));
}

std::string MonkeyHands::fingerEvent() {
    // Another finger: down somewhere (a control half the time), then moved about and lifted.
    Vec2 p{0, 0};
    std::string what = "the screen";
    if (unit() >= 0.5f || !pressableSpot(p, what)) p = anyPoint();
    // Id 0 belongs to the primary finger, so these use 1 to 3.
    const int id = between(1, 3);
    for (Finger& f : fingers_)
        if (f.id == id) {
            Input::queueTouch(id, TouchPhase::Ended, p);
            ++queued_;
            // Zero marks the finger as lifted; the next afterFrame() skips it and then removes the
            // entry.
            f.left = 0;
            return fmt::format("finger {} up {}", id, at(p));
        }
    Input::queueTouch(id, TouchPhase::Began, p);
    ++queued_;
    fingers_.push_back({id, p, between(1, 60)});
    return fmt::format("finger {} down on {} at {}", id, what, at(p));
}

void MonkeyHands::afterFrame() {
    // The countdown happens inside this condition, so the branches below see left_ already
    // reduced.
    if (hold_ != Hold::None && --left_ <= 0) {
        // The last move brings the finger to its target before it lifts, so a drop is preceded by
        // a move to the same place.
        if (hold_ == Hold::Drag) primary(TouchPhase::Moved, to_);
        primary(TouchPhase::Ended, hold_ == Hold::Drag ? to_ : at_);
        hold_ = Hold::None;
    } else if (hold_ == Hold::Drag) {
        // With a length of 4, left_ is 3, 2, 1 on successive frames, giving t = 0.25, 0.5, 0.75;
        // the branch above then finishes at to_.
        const float t = 1.0f - static_cast<float>(left_) / static_cast<float>(length_);
        primary(TouchPhase::Moved, from_ + (to_ - from_) * t);
    } else if (hold_ == Hold::Press && unit() < 0.3f) {
        primary(TouchPhase::Moved, at_ + Vec2(between(-6, 6), between(-6, 6)));
    }
    for (Held& h : held_)
        if (--h.left <= 0) {
            if (h.key != Key::Unknown) Input::queueKey(h.key, false);
            else Input::queueGamepadButton(h.button, false);
            ++queued_;
        }
    // Removed after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(held_, [](const Held& h) { return h.left <= 0; });
    for (Finger& f : fingers_) {
        if (f.left <= 0) continue; // lifted by an event
        if (--f.left <= 0) {
            Input::queueTouch(f.id, TouchPhase::Ended, f.at);
        } else {
            f.at += Vec2(between(-10, 10), between(-10, 10));
            Input::queueTouch(f.id, TouchPhase::Moved, f.at);
        }
        ++queued_;
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.left <= 0; });
    if (stickLeft_ > 0 && --stickLeft_ == 0) {
        stick_ = {0, 0};
        Input::setGamepadStick(stick_);
        ++queued_;
    }
}

// Releases whatever is still held and forgets the countdowns. A drag ends where the finger is now,
// not at its target. A second call straight after queues nothing.
void MonkeyHands::letGo() {
    if (hold_ != Hold::None) primary(TouchPhase::Ended, at_);
    hold_ = Hold::None;
    for (const Held& h : held_) {
        if (h.key != Key::Unknown) Input::queueKey(h.key, false);
        else Input::queueGamepadButton(h.button, false);
        ++queued_;
    }
    held_.clear();
    for (const Finger& f : fingers_) {
        Input::queueTouch(f.id, TouchPhase::Ended, f.at);
        ++queued_;
    }
    fingers_.clear();
    if (stick_ != Vec2(0, 0)) {
        stick_ = {0, 0};
        Input::setGamepadStick(stick_);
        ++queued_;
    }
    stickLeft_ = 0;
}

} // namespace zk
