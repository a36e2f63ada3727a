/*
 * Buffers input between frames and turns it into the per-frame state that the getters read. The
 * queue functions append an Event and tell the observer at once, but a getter shows nothing of it
 * until beginFrame() replays the queue, in arrival order, on the one shared State. The gamepad
 * stick and the platform bypass the queue and change immediately. The shared state has no lock, so
 * all calls belong on one thread.
 */
#include "platform/input/Input.h"

#include <array>
#include <cctype>
#include <string>

namespace zk {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 3;

// One queued input. Depending on kind, code is a key index, a button number or a finger id; Move
// leaves it 0. Only Touch gives phase a meaning.
struct Event {
    enum class Kind { Key, Button, Move, Touch } kind;
    int code = 0;
    bool down = false;
    Vec2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// The held arrays, mouse and touches carry over from frame to frame; the pressed and released
// arrays and edges cover only the latest beginFrame().
struct State {
    std::array<bool, kKeys> held{}, pressed{}, released{};
    std::array<bool, kButtons> buttonHeld{}, buttonPressed{}, buttonReleased{};
    Vec2 mouse{0, 0};
    std::vector<Touch> touches;
    std::vector<PointerEdge> edges;
    std::vector<Event> queue;
    Platform platform = Platform::Desktop;
    Vec2 stick{0, 0};
};

State& state() {
    static State s;
    return s;
}

// Indexed by Key, so the order must follow the enum exactly. One name too few would leave a null
// pointer at the end, which the comparison in keyFromName() cannot take.
const char* const kNames[kKeys] = {"unknown", "escape", "return", "space", "backspace", "tab", "w", "a", "s", "d",
                                   "q", "e", "f", "r", "g", "m", "p", "up", "down", "left", "right", "shift",
                                   "control", "f1", "f2", "f3", "f11", "b", "c", "h", "i", "j", "k",
                                   "l", "n", "o", "t", "u", "v", "x", "y", "z"};

int idx(Key k) { return static_cast<int>(k); }

// Kept outside State so that reset(), which replaces the whole State, leaves the observer in
// place.
std::function<void(const InputEvent&)>& observer() {
    static std::function<void(const InputEvent&)> f;
    return f;
}

void notify(const InputEvent& e) {
    if (observer()) observer()(e);
}

constexpr int kPadButtons = static_cast<int>(GamepadButton::Count);
const char* const kPadNames[kPadButtons] = {"a",       "b",         "start",     "back",
                                            "dpad_up", "dpad_down", "dpad_left", "dpad_right"};
} // namespace

GamepadButton gamepadButtonFromName(std::string_view name) {
    for (int i = 0; i < kPadButtons; ++i)
        if (name == kPadNames[i]) return static_cast<GamepadButton>(i);
    return GamepadButton::Count;
}

const char* gamepadButtonName(GamepadButton b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtons ? kPadNames[i] : "unknown";
}

Key keyForGamepadButton(GamepadButton b) {
    switch (b) {
    case GamepadButton::A: case GamepadButton::Start: return Key::Return;
    case GamepadButton::B: case GamepadButton::Back: return Key::Escape;
    // All four directions become Tab, so the direction itself reaches only the observer, through
    // InputEvent::button.
    case GamepadButton::DpadUp: case GamepadButton::DpadDown:
    case GamepadButton::DpadLeft: case GamepadButton::DpadRight: return Key::Tab;
    case GamepadButton::Count: break;
    }
    return Key::Unknown;
}

Key keyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 1; i < kKeys; ++i)
        if (lower == kNames[i]) return static_cast<Key>(i);
    if (lower == "enter") return Key::Return;
    if (lower == "back") return Key::Escape;
    return Key::Unknown;
}

const char* keyName(Key k) {
    const int i = idx(k);
    return i >= 0 && i < kKeys ? kNames[i] : "unknown";
}

bool Input::getKey(Key k) { return state().held[static_cast<std::size_t>(idx(k))]; }
bool Input::getKeyDown(Key k) { return state().pressed[static_cast<std::size_t>(idx(k))]; }
bool Input::getKeyUp(Key k) { return state().released[static_cast<std::size_t>(idx(k))]; }

bool Input::getMouseButton(int b) { return b >= 0 && b < kButtons && state().buttonHeld[static_cast<std::size_t>(b)]; }
bool Input::getMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && state().buttonPressed[static_cast<std::size_t>(b)];
}
bool Input::getMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && state().buttonReleased[static_cast<std::size_t>(b)];
}
Vec2 Input::mousePosition() { return state().mouse; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
// at() throws std::out_of_range for an index outside 0 to touchCount() - 1. The reference lasts
// only until beginFrame() or reset() next changes the list.
const Touch& Input::touch(int i) { return state().touches.at(static_cast<std::size_t>(i)); }

const std::vector<PointerEdge>& Input::pointerEdges() { return state().edges; }

bool Input::pointerHeld(int pointer, Vec2& position) {
    const State& s = state();
    // The primary pointer's last position is written even when the answer is false; for the other
    // pointers, position is left alone on false.
    if (pointer == 0) {
        position = s.mouse;
        return s.buttonHeld[0];
    }
    for (const Touch& t : s.touches)
        if (t.fingerId == pointer && t.phase != TouchPhase::Ended) {
            position = t.position;
            return true;
        }
    return false;
}

Vec2 Input::gamepadStick() { return state().stick; }
void Input::setGamepadStick(Vec2 v) {
    // An unchanged stick is not reported, so a back end may call this every frame without flooding
    // the observer.
    if (v == state().stick) return;
    state().stick = v;
    InputEvent e;
    e.kind = InputEvent::Kind::GamepadStick;
    e.position = v;
    notify(e);
}

Platform Input::platform() { return state().platform; }
void Input::setPlatform(Platform p) { state().platform = p; }

void Input::queueKey(Key k, bool down) {
    // Count is turned away too, since its index would lie one past the end of the key arrays in
    // beginFrame().
    if (k == Key::Unknown || k == Key::Count) return;
    state().queue.push_back({Event::Kind::Key, idx(k), down, {}, {}});
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = k;
    e.down = down;
    notify(e);
}
void Input::queuePointer(int button, bool down, Vec2 p) {
    if (button < 0 || button >= kButtons) return;
    state().queue.push_back({Event::Kind::Button, button, down, p, {}});
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.code = button;
    e.down = down;
    e.position = p;
    notify(e);
}
void Input::queuePointerMove(Vec2 p) {
    state().queue.push_back({Event::Kind::Move, 0, false, p, {}});
    InputEvent e;
    e.kind = InputEvent::Kind::PointerMove;
    e.position = p;
    notify(e);
}
void Input::queueTouch(int finger, TouchPhase phase, Vec2 p) {
    state().queue.push_back({Event::Kind::Touch, finger, false, p, phase});
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.code = finger;
    e.position = p;
    e.phase = phase;
    notify(e);
}
void Input::queueGamepadButton(GamepadButton b, bool down) {
    const Key k = keyForGamepadButton(b);
    if (k == Key::Unknown) return;
    state().queue.push_back({Event::Kind::Key, idx(k), down, {}, {}});
    InputEvent e;
    e.kind = InputEvent::Kind::GamepadButton;
    e.button = b;
    e.key = k;
    e.down = down;
    notify(e);
}
void Input::setQueueObserver(std::function<void(const InputEvent&)> f) { observer() = std::move(f); }

void Input::beginFrame() {
    State& s = state();
    s.pressed.fill(false);
    s.released.fill(false);
    s.buttonPressed.fill(false);
    s.buttonReleased.fill(false);
    s.edges.clear();
    // Ended touches are gone a frame after they ended; the rest rest until they move.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Done before the replay, so that a phase of Began found below can only mean a touch that
    // began in this frame.
    for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;
    for (const Event& e : s.queue) {
        const auto i = static_cast<std::size_t>(e.code);
        switch (e.kind) {
        case Event::Kind::Key:
            // Only a change against held counts, so a repeated down is not a new press. Down then
            // up in one frame sets pressed, then released, and leaves held false.
            if (e.down && !s.held[i]) s.pressed[i] = true;
            if (!e.down && s.held[i]) s.released[i] = true;
            s.held[i] = e.down;
            break;
        case Event::Kind::Button:
            s.mouse = e.position;
            // Compared before buttonHeld is updated below, so repeats add no edge. Only button 0
            // makes edges here; fingers above 0 add theirs in the Touch case.
            if (i == 0 && e.down != s.buttonHeld[i]) s.edges.push_back({0, e.down, e.position});
            if (e.down && !s.buttonHeld[i]) s.buttonPressed[i] = true;
            if (!e.down && s.buttonHeld[i]) s.buttonReleased[i] = true;
            s.buttonHeld[i] = e.down;
            break;
        case Event::Kind::Move:
            s.mouse = e.position;
            break;
        case Event::Kind::Touch: {
            Touch* found = nullptr;
            for (Touch& t : s.touches)
                if (t.fingerId == e.code) found = &t;
            if (!found) {
                // An end for a finger that is not in the list has nothing to close. Any other
                // phase enters the finger as Began, even a Moved whose start was dropped by
                // reset().
                if (e.phase == TouchPhase::Ended) break;
                s.touches.push_back({e.code, e.position, TouchPhase::Began});
                if (e.code > 0) s.edges.push_back({e.code, true, e.position});
            } else {
                // A finger lifted, or one lifted and put down again within the frame.
                const bool lifted = e.phase == TouchPhase::Ended && found->phase != TouchPhase::Ended;
                const bool again = e.phase == TouchPhase::Began && found->phase == TouchPhase::Ended;
                // lifted and again cannot both be true, so again doubles as the edge's down flag.
                // Finger 2 going down, up and down in one frame gives the edges down, up, down,
                // the first of them from the branch above.
                if (e.code > 0 && (lifted || again)) s.edges.push_back({e.code, again, e.position});
                found->position = e.position;
                // A touch that began this frame stays Began until the next one.
                if (found->phase != TouchPhase::Began || e.phase == TouchPhase::Ended) found->phase = e.phase;
            }
            break;
        }
        }
    }
    s.queue.clear();
}

void Input::reset() {
    // The platform is a setting and not input, so it is carried across. Held keys vanish without a
    // released flag, and a release that arrives later finds held false and reports nothing.
    const Platform p = state().platform;
    state() = State{};
    state().platform = p;
}

} // namespace zk
