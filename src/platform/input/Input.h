#pragma once
// Input state for the frame: keys held, pressed and released this frame, the primary pointer
// (the mouse on the desktop, the first finger on a phone) and touches, and the platform the game
// believes it runs on. Back ends (the desktop window, scripted input, tests) queue events
// between frames; beginFrame() applies them at the start of the next frame, so a press and a
// release within one frame are both seen.
#include "platform/core/Math.h"

#include <functional>
#include <string_view>
#include <vector>

namespace zk {

enum class Key {
    Unknown, Escape, Return, Space, Backspace, Tab,
    W, A, S, D, Q, E, F, R, G, M, P,
    Up, Down, Left, Right,
    LeftShift, LeftControl,
    F1, F2, F3, F11,
    B, C, H, I, J, K, L, N, O, T, U, V, X, Y, Z,
    Count
};
// Names as written in scripts and settings: "escape", "return", "w", "up", "f3" ...
Key keyFromName(std::string_view name);
const char* keyName(Key k);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0}; // pixels, origin at the bottom left
    TouchPhase phase = TouchPhase::Began;
};

enum class Platform { Desktop, Android };

// A press or a release of a pointer in the frame: pointer 0 is the primary one (mouse button 0),
// k > 0 finger k of a touch screen. Finger 0, the mouse's own touch, is pointer 0 already.
struct PointerEdge {
    int pointer = 0;
    bool down = false;
    Vec2 position{0, 0}; // where it went down or up
};

// The gamepad's buttons that the game answers to, each standing for a key: A and Start confirm
// (Return), B and Back go back (Escape), the D-pad walks the UI focus (Tab).
enum class GamepadButton { A, B, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
// "a", "b", "start", "back", "dpad_up", "dpad_down", "dpad_left", "dpad_right"; Count when unknown.
GamepadButton gamepadButtonFromName(std::string_view name);
const char* gamepadButtonName(GamepadButton b);
Key keyForGamepadButton(GamepadButton b);

// One thing a back end handed to Input, as the queue observer sees it (recording).
struct InputEvent {
    enum class Kind { Key, Pointer, PointerMove, Touch, GamepadButton, GamepadStick };
    Kind kind = Kind::Key;
    Key key = Key::Unknown;                     // Key
    GamepadButton button = GamepadButton::Count; // GamepadButton
    int code = 0;                               // Pointer: the button; Touch: the finger
    bool down = false;                          // Key, Pointer, GamepadButton
    Vec2 position{0, 0};                        // Pointer, PointerMove, Touch; GamepadStick: the axes
    TouchPhase phase = TouchPhase::Began;       // Touch
};

class Input {
public:
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    // Escape doubles as the phone's back key.
    static bool backPressed() { return getKeyDown(Key::Escape); }

    // Button 0 is the primary pointer.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();

    static int touchCount();
    static const Touch& touch(int index);

    // This frame's presses and releases of every pointer, in the order they came: two taps on
    // two controls in consecutive frames (or two fingers) each go down and up where they were.
    static const std::vector<PointerEdge>& pointerEdges();
    // Where pointer `pointer` (see PointerEdge) is now; false when it is not down.
    static bool pointerHeld(int pointer, Vec2& position);

    // The gamepad's left stick, x right and y up, each in -1..1 (dead zone applied).
    static Vec2 gamepadStick();
    static void setGamepadStick(Vec2 v);

    static Platform platform();
    static void setPlatform(Platform p);

    // --- back ends -----------------------------------------------------------------------
    static void queueKey(Key k, bool down);
    static void queuePointer(int button, bool down, Vec2 position);
    static void queuePointerMove(Vec2 position);
    static void queueTouch(int fingerId, TouchPhase phase, Vec2 position);
    // Queues the button's key (keyForGamepadButton); observers see the button.
    static void queueGamepadButton(GamepadButton button, bool down);
    // Sees every event queued above as it is queued (ignored ones too: an unknown key is not
    // passed on), and each change of the gamepad stick. One observer at a time; an empty
    // function removes it. It survives reset(). Main thread only.
    static void setQueueObserver(std::function<void(const InputEvent&)> observer);
    // Applies queued events; called by the app at the start of every frame.
    static void beginFrame();
    // Forgets everything held and queued (scene tests, focus loss).
    static void reset();
};

} // namespace zk
