#pragma once
// A scripted input file (JSON lines, docs/input-scripts.md): timed events that a player would
// make, and, in recordings, the header (how the run started), each frame's times and the state
// hashes the replay must meet. Parsing is a pure function from text to a script or a message;
// it never throws and never crashes, whatever the bytes (it is a fuzz target).
//
// An event is due either at a time ("t": seconds of unscaled time since the start; it is seen by
// the first frame that starts at or after it) or at a frame ("frame": N, seen by the frame during
// which Time::frameCount() is N; frames count from 1). When a line has both, the frame decides.
#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct ScriptEvent {
    enum class Kind { Pointer, Touch, Click, Key, Gamepad, Joystick, Screen };
    enum class Phase { Down, Up, Move };

    Kind kind = Kind::Pointer;
    int line = 0;             // in the file: messages, and the order of events due together
    std::optional<double> t;  // seconds of unscaled time
    long long frame = 0;      // 0: due by time

    Phase phase = Phase::Down;  // Pointer, Touch
    Vec2 position{0, 0};        // Pointer, Touch: pixels, origin at the bottom left
    int button = 0;             // Pointer: 0 primary, 1 right, 2 middle
    int finger = 1;             // Touch: 1 and up (0 is the mouse's own touch)
    std::string target;         // Click: a UI element's or a 3D object's name or path
    Key key = Key::Unknown;     // Key
    GamepadButton pad = GamepadButton::A; // Gamepad
    bool down = false;          // Key, Gamepad
    Vec2 axes{0, 0};            // Joystick: held until changed, or for `holdFor` seconds
    std::optional<double> holdFor;
    int width = 0, height = 0;  // Screen: the window's size in pixels from then on
};

class InputScript {
public:
    // An hour of play in a window records some 10 MiB (a line a frame): a dozen hours fit, and
    // what the parsed lines take stays within a few times that.
    static constexpr std::size_t kMaxFileBytes = 128u << 20;

    // How a recorded run started; a replay starts the same way.
    struct Header {
        std::optional<std::uint64_t> seed;
        std::optional<std::string> scene;
        std::optional<int> level, robot;
        std::optional<std::string> platform;
        std::optional<std::map<std::string, int>> prefs;
    };
    struct FrameTime {
        double dt = 0;   // unscaled seconds
        double real = 0; // wall seconds
    };
    struct Result;

    std::string fileName;
    std::optional<Header> header;
    std::vector<ScriptEvent> events; // file order
    std::map<long long, FrameTime> frameTimes;
    std::map<long long, std::string> checks; // frame -> state hash after it (StateHash::hex)

    // The last frame with a recorded frame time, 0 without any.
    long long lastTimedFrame() const { return frameTimes.empty() ? 0 : frameTimes.rbegin()->first; }
};

struct InputScript::Result {
    std::optional<InputScript> script;
    std::string error; // every problem found, one "file:line:column: key: message" a line
    bool ok() const { return script.has_value(); }
};

InputScript::Result parseInputScript(std::string_view text, std::string_view fileName);
// Reads the file and parses it; a file that cannot be read is an error too.
InputScript::Result loadInputScript(const std::string& path);

// One line of the format (no newline), as recordings write them; parsing it gives the event back.
std::string formatScriptEvent(const ScriptEvent& e);
std::string formatScriptHeader(const InputScript::Header& h);
std::string formatFrameTime(long long frame, const InputScript::FrameTime& t);
std::string formatCheck(long long frame, std::string_view hash);

} // namespace zk
