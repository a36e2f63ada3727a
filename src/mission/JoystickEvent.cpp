/*
 * Turns movement-stick events into Animator flags on `person` and, for a tank, into the enabled
 * state of its engine audio source. The move and release handlers share one filter, then read
 * PlayerDeath's isPickedKid afresh to pick the flags they write. Registration ids tie both
 * handlers to the enabled period.
 */
#include "mission/JoystickEvent.h"

#include "combat/PlayerDeath.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {
namespace {

constexpr const char* kMoveJoystick = "Move_Turn_Joystick";

// Fails with a message naming the object and the component, so callers can use the reference
// without a null check.
template <class T> T& need(GameObject& o, const char* what) {
    T* c = o.getComponent<T>();
    if (!c) throw MissingReference(fmt::format("'{}' has no {}", o.name(), what).c_str());
    return *c;
}

} // namespace

ZK_DEFINE_TYPE(JoystickEvent, "JoystickEvent")

void JoystickEvent::describe(TypeBuilder<JoystickEvent>& t) {
    t.field("person", &JoystickEvent::person);
    t.field("isTank", &JoystickEvent::isTank);
}

void JoystickEvent::onEnable() {
    // The kit calls from its own update; run our part under our own guard, so a scene mistake
    // is reported against this listener.
    moved_ = Joystick::addMovedHandler([this](const JoystickMove& m) {
        world().guarded(*this, "JoystickMoved", [&] { JoystickMoved(m); });
    });
    released_ = Joystick::addReleasedHandler([this](const JoystickMove& m) {
        world().guarded(*this, "JoystickReleased", [&] { JoystickReleased(m); });
    });
}

// Both handlers capture `this`, so they must be gone before this object is. Zeroing the ids drops
// the stale registrations.
void JoystickEvent::onDisable() {
    Joystick::removeHandler(moved_);
    Joystick::removeHandler(released_);
    moved_ = released_ = 0;
}

void JoystickEvent::start() {
    // The engine stays silent until the stick is first moved.
    if (isTank && person) setEngineSound(false);
}

// Also guards against an unset `person`: both handlers dereference it straight after this test.
bool JoystickEvent::isMine(const JoystickMove& move) const { return move.joystickName == kMoveJoystick && person; }

void JoystickEvent::JoystickMoved(const JoystickMove& move) {
    if (!isMine(move)) return;
    GameObject& who = *person;
    Animator& anim = need<Animator>(who, "Animator");
    if (need<PlayerDeath>(who, "PlayerDeath").isPickedKid) anim.setBool("isPicked", true);
    else anim.setBool("Attacking", true);
    if (isTank) setEngineSound(true);
}

void JoystickEvent::JoystickReleased(const JoystickMove& move) {
    if (!isMine(move)) return;
    GameObject& who = *person;
    Animator& anim = need<Animator>(who, "Animator");
    // Attacking is cleared in both branches, so a kid picked up between move and release doesn't
    // leave it set.
    if (need<PlayerDeath>(who, "PlayerDeath").isPickedKid) {
        anim.setBool("isPicked", false);
        anim.setBool("Attacking", false);
    } else {
        anim.setBool("isFlying", false);
        anim.setBool("Attacking", false);
    }
    if (isTank) setEngineSound(false);
}

// Requires `person` to be set, as callers check first. Indices count from 0, so child 2 is the
// third child.
void JoystickEvent::setEngineSound(bool on) {
    Transform* engine = person->transform().child(2);
    if (!engine) throw MissingReference(fmt::format("child 2 of '{}' is missing", person->name()).c_str());
    need<AudioSource>(engine->gameObject(), "AudioSource").setEnabled(on);
}

} // namespace zk
