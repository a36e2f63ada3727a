#pragma once
// The monkey's hands: random input events, each queued through Input as the window and a
// gamepad queue theirs (the mouse's button 0 and finger 0 together, other fingers as touches,
// keys, gamepad buttons, the left stick). An event is aimed at random: at a pressable control
// of the screen, at any element of a canvas, at a 3D object the main camera shows (the menu's
// buttons are colliders), or at any point of the screen, a few of them just off its edge as a
// drag can be. Some take several frames: a tap lifts in the next frame, a hold or a drag lasts
// a while, keys and the stick are held for a time.
//
// Lifetime: one per monkey, on the engine's world. Each frame, afterFrame() first (carries on
// what is under way), then act() for the next event; letGo() lifts and lets go of everything.
#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/ui/Rect.h"

#include <random>
#include <string>
#include <vector>

namespace zk {

class GameObject;
class World;

class MonkeyHands {
public:
    MonkeyHands(World& world, std::mt19937_64& rng) : world_(world), rng_(rng) {}

    // Queues one event for the next frame; what it was, for the trace.
    std::string act();
    void afterFrame();
    void letGo();
    // Input events queued so far.
    long long queued() const { return queued_; }

private:
    enum class Hold { None, Tap, Press, Drag };

    std::string pointerEvent(int kind);
    std::string keyEvent();
    std::string gamepadEvent();
    std::string stickEvent();
    std::string fingerEvent();

    // Where to aim: a control that a finger could press now, any canvas element, a 3D object.
    bool pressableSpot(Vec2& at, std::string& what);
    bool elementSpot(Vec2& at, std::string& what);
    bool objectSpot(Vec2& at, std::string& what);
    Vec2 anyPoint();
    Vec2 pointIn(const Rect& r);

    void primary(TouchPhase phase, Vec2 at);
    int between(int lo, int hi); // both ends included
    float unit();

    World& world_;
    std::mt19937_64& rng_;
    long long queued_ = 0;

    Hold hold_ = Hold::None;
    Vec2 at_{0, 0}, from_{0, 0}, to_{0, 0};
    int left_ = 0, length_ = 0; // frames: still to go, and in all
    struct Held {
        Key key = Key::Unknown;
        GamepadButton button = GamepadButton::Count;
        int left = 0;
    };
    std::vector<Held> held_;
    struct Finger {
        int id = 1;
        Vec2 at{0, 0};
        int left = 0;
    };
    std::vector<Finger> fingers_;
    Vec2 stick_{0, 0};
    int stickLeft_ = 0; // < 0: held until the next stick event
    std::vector<GameObject*> scan_;
};

} // namespace zk
