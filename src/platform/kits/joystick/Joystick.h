#pragma once
// The touch joystick kit's stick: a UI element with a name that the pointer drags within its
// rectangle (a touch that begins inside it, or the mouse) and that WASD, the arrow keys or a
// gamepad's left stick push (`keys` allows all three).
// Its two axes are in -1..1 (x: right, y: up/forward); the stick sits at rest at (0, 0).
//
// Events are process-wide, as listeners live on other objects and scenes: while the stick is
// held away from rest, every frame raises "moved"; when it comes back to rest (pointer up,
// keys up, the joystick disabled) it raises "released" once. Handlers run on the main thread
// during the joystick's update, in the order they were added; a handler may remove itself or
// others (removal takes effect at once; handlers added during a raise wait for the next one).
// Remove your handlers when your behaviour is disabled: a reloaded scene must not call the
// listener of the scene before it.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;
class Joystick;

// Valid during the handler call only (the name is the joystick's own).
struct JoystickMove {
    std::string_view joystickName;
    Vec2 axis{0, 0};
    int fingerIndex = -1; // the touch holding the stick; 0 for the mouse, -1 for keys
    Joystick* joystick = nullptr;
};

class Joystick final : public Behaviour {
    ZK_TYPE(Joystick)

    std::string joystickName = "Move_Turn_Joystick";
    // Pointer travel, in canvas units from the rectangle's centre, for a full deflection.
    float radius = 60;
    // Deflections shorter than this count as rest.
    float deadZone = 0.05f;
    bool keys = true;
    // Shown at the stick's position (optional): a child image moved by radius * axis.
    Ref<Transform> knob;

    using Handler = std::function<void(const JoystickMove&)>;
    using HandlerId = std::uint64_t;

    static void describe(TypeBuilder<Joystick>& t);

    static HandlerId addMovedHandler(Handler h);
    static HandlerId addReleasedHandler(Handler h);
    static void removeHandler(HandlerId id);
    static std::size_t handlerCount();

    Vec2 axis() const { return axis_; }
    bool isHeld() const { return held_; }

    void update() override;
    void onDisable() override;

private:
    Vec2 readPointer();
    Vec2 readKeys() const;
    void raise(bool moved);
    void placeKnob();

    std::vector<std::shared_ptr<const void>> raising_; // snapshot of the handlers, reused
    Vec2 axis_{0, 0};
    bool held_ = false;
    int finger_ = -1; // captured touch, 0 for the mouse; -1 when nothing holds it
};

} // namespace zk
