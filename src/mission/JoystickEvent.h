#pragma once
// Keeps the driven character's animation and engine sound in step with the movement joystick:
// the moving animation (armed or unarmed) plays while the stick is held, standing returns when
// it is released. It listens to the joystick kit's process-wide events from onEnable to
// onDisable, so a reloaded scene never reaches the listener of the scene before it.
//
// `person` is written by the mission set-up and by the form and character switches; the next
// event acts on whoever it is then.
#include "platform/core/Behaviour.h"
#include "platform/kits/joystick/Joystick.h"

namespace zk {

template <class T> class TypeBuilder;

class JoystickEvent : public Behaviour {
    ZK_TYPE(JoystickEvent)

    Ref<GameObject> person;
    // The driven character has an engine sound (the audio source on its child 2).
    bool isTank = false;

    static void describe(TypeBuilder<JoystickEvent>& t);

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void JoystickMoved(const JoystickMove& move);
    void JoystickReleased(const JoystickMove& move);

private:
    bool isMine(const JoystickMove& move) const;
    void setEngineSound(bool on);

    Joystick::HandlerId moved_ = 0;
    Joystick::HandlerId released_ = 0;
};

} // namespace zk
