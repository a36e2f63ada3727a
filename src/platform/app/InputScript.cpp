/*
 * Reads input scripts, one JSON object a line, and writes such lines for the recorder.
 * ScriptParser splits the text and sends each line to a handler by its kind, while a LineParser
 * checks the values and adds problems to a list shared by the whole script. A line with a problem
 * stores nothing but parsing goes on, so one run can report several; a script with any problem is
 * not returned at all. The format functions at the end build the lines that the parser takes.
 */
#include "platform/app/InputScript.h"

#include "platform/core/DataFile.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonReader.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace zk {
namespace {

// Tested between lines, so a last line with several problems can take the list past this.
constexpr int kMaxIssues = 20;
constexpr double kMaxSeconds = 1e9;
// Small enough for a double to hold every whole number up to it exactly, and for long long to take
// it.
constexpr double kMaxFrame = 1e12;
constexpr double kMaxPixel = 1e6;
constexpr double kMaxSeed = 9007199254740992.0; // 2^53: larger seeds are written as strings

// Exactly one of these keys must appear in a line, and it names the line's kind. A kind added here
// needs its own branch in parseLine(), whose last else takes whatever is left as "screen".
const char* const kKinds[] = {"pointer", "touch", "click", "key", "gamepad", "joystick",
                              "screen",  "dt",    "check", "recording"};

// A value as a message shows it: short, and still valid UTF-8.
std::string shown(const JsonValue& v) {
    switch (v.kind) {
    case JsonValue::Kind::Number: return fmt::format("{}", v.number);
    case JsonValue::Kind::Bool: return v.boolean ? "true" : "false";
    case JsonValue::Kind::String: {
        std::string s = v.string;
        if (s.size() > 40) {
            // Moves back over UTF-8 continuation bytes (10xxxxxx) so as not to split a character.
            // If a three-byte character fills bytes 39 to 41, byte 40 is a continuation and byte
            // 39 its lead, so the text is cut to 39 bytes.
            std::size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            s = s.substr(0, cut) + "...";
        }
        return "\"" + s + "\"";
    }
    default: return v.typeName();
    }
}

// A key or a value in a message may hold any character; escaped, each problem stays one line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7f) out += fmt::format("\\u{:04x}", u);
        else out += c;
    }
    return out;
}

// Checks the values of one line. The methods add an issue and return an empty or default value
// instead of throwing, so the caller can go on to the line's other keys and must ask failed()
// before it stores anything. The issue list belongs to the ScriptParser and must outlive this
// object.
class LineParser {
public:
    LineParser(std::string fileName, int line, std::vector<DataIssue>& issues)
        : file_(std::move(fileName)), line_(line), issues_(issues) {}

    bool failed() const { return failed_; }

    // The line number is the script's own, given to the constructor; only the column comes from
    // the JSON value, or is 1 without one.
    void issue(const JsonValue* at, std::string key, std::string message) {
        failed_ = true;
        issues_.push_back({file_, line_, at ? at->pos.column : 1, std::move(key), std::move(message)});
    }

    // The line's kind, or nullptr after an issue.
    const char* kindOf(const JsonValue& obj) {
        // The pointer returned is into kKinds, so it outlives the parsed object.
        const char* kind = nullptr;
        for (const JsonMember& m : obj.members)
            for (const char* k : kKinds)
                if (m.key == k) {
                    if (kind) {
                        issue(&m.value, "", fmt::format("one event a line, got both \"{}\" and \"{}\"", kind, k));
                        return nullptr;
                    }
                    kind = k;
                }
        if (!kind)
            issue(&obj, "",
                  "expected one of \"pointer\", \"touch\", \"click\", \"key\", \"gamepad\", \"joystick\", "
                  "\"screen\", \"dt\", \"check\" or \"recording\"");
        return kind;
    }

    void allowOnly(const JsonValue& obj, const char* kind, std::initializer_list<const char*> keys) {
        for (const JsonMember& m : obj.members) {
            bool known = false;
            for (const char* k : keys) known = known || m.key == k;
            if (!known) {
                // An empty value that carries only the key's position, so that the message points
                // at the key and not at what follows it.
                JsonValue at;
                at.pos = m.keyPos;
                issue(&at, m.key, fmt::format("unknown key in a \"{}\" line", kind));
            }
        }
    }

    // A missing key gives an empty result without an issue; required() or the caller deals with
    // that. Both limits are allowed values, and `what` completes the sentence "expected ...".
    std::optional<double> number(const JsonValue& obj, const char* key, double min, double max, const char* what,
                                 bool whole = false) {
        const JsonValue* v = obj.get(key);
        if (!v) return std::nullopt;
        // The finite test is needed apart from the range: NaN compares false with both limits and
        // would pass them.
        if (!v->isNumber() || !std::isfinite(v->number) || v->number < min || v->number > max ||
            (whole && v->number != std::floor(v->number))) {
            issue(v, key, fmt::format("expected {}, got {}", what, shown(*v)));
            return std::nullopt;
        }
        return v->number;
    }

    // Only absence is handled here. A key that is present but wrong gets its single issue from
    // number().
    std::optional<double> required(const JsonValue& obj, const char* key, const char* kind, double min, double max,
                                   const char* what, bool whole = false) {
        if (!obj.get(key)) {
            issue(&obj, "", fmt::format("a \"{}\" line needs \"{}\"", kind, key));
            return std::nullopt;
        }
        return number(obj, key, min, max, what, whole);
    }

    // An empty string is refused like a value of another type; a missing key is left to the
    // caller.
    std::optional<std::string> string(const JsonValue& obj, const char* key, const char* what) {
        const JsonValue* v = obj.get(key);
        if (!v) return std::nullopt;
        if (!v->isString() || v->string.empty()) {
            issue(v, key, fmt::format("expected {}, got {}", what, shown(*v)));
            return std::nullopt;
        }
        return v->string;
    }

    // The false returned for a missing or wrong value is not an answer: the issue has marked the
    // line as failed, so the event is dropped.
    bool flag(const JsonValue& obj, const char* key, const char* kind) {
        const JsonValue* v = obj.get(key);
        if (!v)
            issue(&obj, "", fmt::format("a \"{}\" event needs \"{}\": true or false", kind, key));
        else if (!v->isBool())
            issue(v, key, fmt::format("expected true or false, got {}", shown(*v)));
        return v && v->isBool() && v->boolean;
    }

    // [a, b] of numbers within [min, max].
    std::optional<Vec2> pair(const JsonValue& obj, const char* key, double min, double max, const char* what,
                             bool whole = false) {
        const JsonValue* v = obj.get(key);
        if (!v) return std::nullopt;
        // Once false, this ends the loop before it touches an element, so items is never indexed
        // unless it has exactly two.
        bool good = v->isArray() && v->items.size() == 2;
        for (std::size_t i = 0; good && i < 2; ++i) {
            const JsonValue& x = v->items[i];
            good = x.isNumber() && std::isfinite(x.number) && x.number >= min && x.number <= max &&
                   (!whole || x.number == std::floor(x.number));
        }
        if (!good) {
            issue(v, key, fmt::format("expected {}", what));
            return std::nullopt;
        }
        return Vec2(static_cast<float>(v->items[0].number), static_cast<float>(v->items[1].number));
    }

private:
    std::string file_;
    int line_;
    std::vector<DataIssue>& issues_;
    bool failed_ = false;
};

// Exact lower-case words only; "Down" gives no phase.
std::optional<ScriptEvent::Phase> phaseFrom(std::string_view s) {
    if (s == "down") return ScriptEvent::Phase::Down;
    if (s == "up") return ScriptEvent::Phase::Up;
    if (s == "move") return ScriptEvent::Phase::Move;
    return std::nullopt;
}

// The words are those phaseFrom() reads, so the two must change together.
const char* phaseName(ScriptEvent::Phase p) {
    switch (p) {
    case ScriptEvent::Phase::Down: return "down";
    case ScriptEvent::Phase::Up: return "up";
    case ScriptEvent::Phase::Move: return "move";
    }
    return "move";
}

// Parses one script and is then spent, as run() moves script_ out. eventLines_ counts the lines
// that are neither blank nor comments, and dtLines_ remembers which line gave each frame its time.
class ScriptParser {
public:
    explicit ScriptParser(std::string_view fileName) : file_(fileName) { script_.fileName = file_; }

    InputScript::Result run(std::string_view text) {
        int lineNo = 0;
        std::size_t at = 0;
        // The <= lets an empty text through as one blank line, which yields an empty script
        // without problems. Text that ends in a newline likewise gets one last blank line.
        while (at <= text.size() && issues_.size() < kMaxIssues) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(at, end - at);
            ++lineNo;
            // Accepts files with Windows line ends, where the \r is left over from the split.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            parseLine(line, lineNo);
            if (end == text.size()) break;
            at = end + 1;
        }
        InputScript::Result r;
        // The script is handed over only if every line was good; otherwise the result holds just
        // the messages, one to a line.
        if (issues_.empty()) {
            r.script = std::move(script_);
            return r;
        }
        for (const DataIssue& i : issues_) {
            if (!r.error.empty()) r.error += '\n';
            r.error += oneLine(i.text());
        }
        if (issues_.size() >= kMaxIssues) r.error += "\n(further problems are not listed)";
        return r;
    }

private:
    void parseLine(std::string_view text, int lineNo) {
        const std::size_t first = text.find_first_not_of(" \t");
        // A # starts a comment only as the first character after blanks; later in a line it is
        // part of the JSON text.
        if (first == std::string_view::npos || text[first] == '#') return; // blank lines and comments
        // Counted before parsing, so a broken line ahead of the header still counts as coming
        // before it.
        ++eventLines_;
        JsonValue obj;
        try {
            obj = JsonReader::parse(text, file_);
        } catch (const DataError& e) {
            DataIssue i = e.issues().front();
            // The reader was given this line as a document of its own, so its line number is
            // replaced by the script's.
            i.line = lineNo;
            issues_.push_back(std::move(i));
            return;
        }
        LineParser p(file_, lineNo, issues_);
        if (!obj.isObject()) {
            p.issue(&obj, "", fmt::format("a line is one JSON object, got {}", obj.typeName()));
            return;
        }
        const char* kind = p.kindOf(obj);
        if (!kind) return;
        // As a string_view the comparisons below go by content; on the plain pointers, == would
        // compare addresses.
        const std::string_view k = kind;
        // These three kinds keep their own stores in the script and are not events, so they return
        // before "t" is looked at.
        if (k == "recording") return header(obj, p);
        if (k == "dt") return frameTime(obj, p, lineNo);
        if (k == "check") return check(obj, p);

        ScriptEvent e;
        e.line = lineNo;
        e.t = p.number(obj, "t", 0, kMaxSeconds, "seconds (a number, 0 or more)");
        if (auto f = p.number(obj, "frame", 1, kMaxFrame, "a frame number (1 or more, whole)", true))
            e.frame = static_cast<long long>(*f);
        // Asks whether the keys are there, not whether their values were good, so a bad "t" is not
        // reported a second time as missing. Both may be given.
        if (!obj.get("t") && !obj.get("frame")) p.issue(&obj, "", fmt::format("a \"{}\" event needs \"t\" or \"frame\"", kind));

        if (k == "pointer" || k == "touch") {
            e.kind = k == "pointer" ? ScriptEvent::Kind::Pointer : ScriptEvent::Kind::Touch;
            if (k == "pointer") {
                p.allowOnly(obj, kind, {"t", "frame", "pointer", "x", "y", "button"});
                if (auto b = p.number(obj, "button", 0, 2, "a button: 0 primary, 1 right, 2 middle", true))
                    e.button = static_cast<int>(*b);
            } else {
                p.allowOnly(obj, kind, {"t", "frame", "touch", "x", "y", "finger"});
                if (!obj.get("finger")) p.issue(&obj, "", "a \"touch\" event needs \"finger\"");
                if (auto f = p.number(obj, "finger", 1, 1000, "a finger, 1 to 1000 (0 is the mouse's)", true))
                    e.finger = static_cast<int>(*f);
            }
            // Never null, as kindOf() chose the kind by finding this key. A value that is not a
            // string is passed on as "?", which matches no phase and so ends in the issue below.
            const JsonValue* ph = obj.get(kind);
            if (auto s = phaseFrom(ph->isString() ? std::string_view(ph->string) : std::string_view("?")))
                e.phase = *s;
            else
                p.issue(ph, kind, fmt::format("expected \"down\", \"up\" or \"move\", got {}", shown(*ph)));
            if (!obj.get("x") || !obj.get("y")) p.issue(&obj, "", fmt::format("a \"{}\" event needs \"x\" and \"y\"", kind));
            const auto x = p.number(obj, "x", -kMaxPixel, kMaxPixel, "pixels (a number)");
            const auto y = p.number(obj, "y", -kMaxPixel, kMaxPixel, "pixels (a number)");
            // The zeros only fill in for a missing or bad coordinate; such a line has failed and
            // is not stored.
            e.position = Vec2(static_cast<float>(x.value_or(0)), static_cast<float>(y.value_or(0)));
        } else if (k == "click") {
            e.kind = ScriptEvent::Kind::Click;
            p.allowOnly(obj, kind, {"t", "frame", "click"});
            e.target = p.string(obj, "click", "the name or path of an object").value_or("");
        } else if (k == "key" || k == "gamepad") {
            p.allowOnly(obj, kind, {"t", "frame", kind, "down"});
            const JsonValue* v = obj.get(kind);
            const std::string name = v->isString() ? v->string : std::string();
            if (k == "key") {
                e.kind = ScriptEvent::Kind::Key;
                // Key::Unknown stands for both a name not known and a value that is not a string;
                // GamepadButton::Count does the same below.
                e.key = v->isString() ? keyFromName(name) : Key::Unknown;
                if (e.key == Key::Unknown) p.issue(v, kind, fmt::format("unknown key {}", shown(*v)));
            } else {
                e.kind = ScriptEvent::Kind::Gamepad;
                const GamepadButton b = v->isString() ? gamepadButtonFromName(name) : GamepadButton::Count;
                if (b == GamepadButton::Count)
                    p.issue(v, kind,
                            fmt::format("unknown button {} (a, b, start, back, dpad_up, dpad_down, dpad_left, "
                                        "dpad_right)",
                                        shown(*v)));
                else
                    e.pad = b;
            }
            e.down = p.flag(obj, "down", kind);
        } else if (k == "joystick") {
            e.kind = ScriptEvent::Kind::Joystick;
            p.allowOnly(obj, kind, {"t", "frame", "joystick", "for"});
            e.axes = p.pair(obj, "joystick", -1, 1, "[x, y] with each in -1..1").value_or(Vec2(0, 0));
            // number() includes its limits, so a tiny minimum is what refuses 0. Without "for" the
            // hold stays unset.
            e.holdFor = p.number(obj, "for", 1e-9, kMaxSeconds, "seconds (more than 0)");
        } else { // screen
            e.kind = ScriptEvent::Kind::Screen;
            p.allowOnly(obj, kind, {"t", "frame", "screen"});
            // Whole numbers up to 16384 are exact in a float, so going through Vec2 and back to
            // int loses nothing.
            const Vec2 s = p.pair(obj, "screen", 1, 16384, "[width, height] in pixels, 1 to 16384", true).value_or(Vec2(1, 1));
            e.width = static_cast<int>(s.x);
            e.height = static_cast<int>(s.y);
        }
        // Events are kept in the order of the file; they are not sorted by frame or time here.
        if (!p.failed()) script_.events.push_back(std::move(e));
    }

    void header(const JsonValue& obj, LineParser& p) {
        p.allowOnly(obj, "recording", {"recording", "seed", "scene", "level", "robot", "platform", "prefs"});
        const JsonValue* version = obj.get("recording");
        if (!version->isNumber() || version->number != 1)
            p.issue(version, "recording", fmt::format("expected 1 (the version of this format), got {}", shown(*version)));
        // The count is 1 only if this is the first line that is not blank or a comment, which also
        // refuses a second header.
        if (eventLines_ != 1) p.issue(&obj, "", "\"recording\" comes first, before any other line");
        InputScript::Header h;
        if (const JsonValue* s = obj.get("seed")) {
            std::uint64_t seed = 0;
            bool good = false;
            if (s->isNumber()) {
                good = s->number >= 0 && s->number <= kMaxSeed && s->number == std::floor(s->number);
                // Cast only after the range test, as converting a double that does not fit the
                // integer type is undefined.
                seed = good ? static_cast<std::uint64_t>(s->number) : 0;
            } else if (s->isString()) {
                const char* b = s->string.data();
                const char* end = b + s->string.size();
                const auto [ptr, ec] = std::from_chars(b, end, seed);
                // The whole string must be consumed without overflow: "18446744073709551615", the
                // largest 64-bit value, is taken, while "12x" and "-1" are not.
                good = !s->string.empty() && ec == std::errc() && ptr == end;
            }
            if (good)
                h.seed = seed;
            else
                p.issue(s, "seed", fmt::format("expected a whole number, 0 or more, got {}", shown(*s)));
        }
        h.scene = p.string(obj, "scene", "a scene name or build index");
        if (auto l = p.number(obj, "level", 1, 1000000, "a level, 1 or more", true)) h.level = static_cast<int>(*l);
        if (auto r = p.number(obj, "robot", 1, 6, "a robot, 1 to 6", true)) h.robot = static_cast<int>(*r);
        // Asked only while the line is good, as a level refused above is unset too and would bring
        // a second, misleading message.
        if (h.level.has_value() != h.robot.has_value() && !p.failed())
            p.issue(&obj, "", "\"level\" and \"robot\" go together");
        if (auto pl = p.string(obj, "platform", "\"desktop\" or \"android\"")) {
            if (*pl == "desktop" || *pl == "android")
                h.platform = *pl;
            else
                p.issue(obj.get("platform"), "platform",
                        fmt::format("expected \"desktop\" or \"android\", got {}", shown(*obj.get("platform"))));
        }
        if (const JsonValue* prefs = obj.get("prefs")) {
            if (!prefs->isObject()) {
                p.issue(prefs, "prefs", fmt::format("expected an object of whole numbers, got {}", prefs->typeName()));
            } else {
                std::map<std::string, int> values;
                for (const JsonMember& m : prefs->members) {
                    const double v = m.value.number;
                    // Both int limits are exact in a double, so the comparison is exact and the
                    // cast below cannot overflow.
                    if (!m.value.isNumber() || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
                        v > std::numeric_limits<int>::max())
                        p.issue(&m.value, "prefs." + m.key,
                                fmt::format("expected a 32-bit whole number, got {}", shown(m.value)));
                    else
                        values[m.key] = static_cast<int>(v);
                }
                // Set even if the object is empty, so "prefs": {} gives an empty map, which
                // differs from having no prefs at all.
                h.prefs = std::move(values);
            }
        }
        // All or nothing: one bad field keeps the whole header out.
        if (!p.failed()) script_.header = std::move(h);
    }

    void frameTime(const JsonValue& obj, LineParser& p, int lineNo) {
        p.allowOnly(obj, "dt", {"frame", "dt", "real"});
        const auto frame = p.required(obj, "frame", "dt", 1, kMaxFrame, "a frame number (1 or more, whole)", true);
        // number() is enough here, as the line is of this kind only because it has "dt". After the
        // failed() test below, both frame and dt therefore hold a value.
        const auto dt = p.number(obj, "dt", 0, 1, "a frame time in seconds, 0 to 1");
        const auto real = p.number(obj, "real", 0, 3600, "wall seconds, 0 to 3600");
        if (p.failed()) return;
        const auto f = static_cast<long long>(*frame);
        // A frame has one time, so a repeat is refused, and the message names the line that gave
        // the first.
        if (const auto it = dtLines_.find(f); it != dtLines_.end()) {
            p.issue(obj.get("frame"), "frame", fmt::format("frame {} already has a frame time (line {})", f, it->second));
            return;
        }
        dtLines_[f] = lineNo;
        // Without "real" the wall time is taken to equal dt, which is why formatFrameTime() may
        // leave it out.
        script_.frameTimes[f] = {*dt, real.value_or(*dt)};
    }

    void check(const JsonValue& obj, LineParser& p) {
        p.allowOnly(obj, "check", {"frame", "check"});
        const auto frame = p.required(obj, "frame", "check", 1, kMaxFrame, "a frame number (1 or more, whole)", true);
        const JsonValue* h = obj.get("check");
        bool good = h->isString() && h->string.size() == 16;
        // Exactly 16 digits, lower case only: the hash is kept as text, so "AB" and "ab" would not
        // be the same.
        for (std::size_t i = 0; good && i < 16; ++i) {
            const char c = h->string[i];
            good = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }
        if (!good) p.issue(h, "check", fmt::format("expected a state hash of 16 hex digits, got {}", shown(*h)));
        if (p.failed()) return;
        script_.checks[static_cast<long long>(*frame)] = h->string;
    }

    std::string file_;
    InputScript script_;
    std::vector<DataIssue> issues_;
    std::map<long long, int> dtLines_;
    int eventLines_ = 0;
};

// Quotes s for JSON, escaping the quote, the backslash and control bytes, so a"b is written as
// "a\"b". Other bytes, UTF-8 included, go out as they are.
std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += fmt::format("\\u{:04x}", u);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Frame 0 means none was given, as frames count from 1. With frame 12 and t 0.2 this gives
// "frame": 12, "t": 0.2.
std::string timing(const ScriptEvent& e) {
    std::string s;
    if (e.frame > 0) s += fmt::format("\"frame\": {}", e.frame);
    if (e.t) s += fmt::format("{}\"t\": {}", s.empty() ? "" : ", ", *e.t);
    return s;
}

} // namespace

InputScript::Result parseInputScript(std::string_view text, std::string_view fileName) {
    return ScriptParser(fileName).run(text);
}

// A file that cannot be read, or is over the size limit, comes back as an error in the Result,
// just as a parse problem does, so callers have one thing to test.
InputScript::Result loadInputScript(const std::string& path) {
    const DataFile::Result file = DataFile::read(path, InputScript::kMaxFileBytes);
    if (!file.ok()) {
        InputScript::Result r;
        r.error = fmt::format("{}: cannot read the input script ({})", path, file.error);
        return r;
    }
    return parseInputScript(file.bytes, path);
}

// The event needs a frame or a t: the separator after the timing is written in any case, and
// without either the line would not be JSON.
std::string formatScriptEvent(const ScriptEvent& e) {
    std::string s = "{";
    s += timing(e);
    s += ", ";
    switch (e.kind) {
    case ScriptEvent::Kind::Pointer:
        s += fmt::format("\"pointer\": \"{}\", \"x\": {}, \"y\": {}", phaseName(e.phase), e.position.x, e.position.y);
        // Button 0, the primary, is the usual one and is left out.
        if (e.button != 0) s += fmt::format(", \"button\": {}", e.button);
        break;
    case ScriptEvent::Kind::Touch:
        s += fmt::format("\"touch\": \"{}\", \"finger\": {}, \"x\": {}, \"y\": {}", phaseName(e.phase), e.finger,
                         e.position.x, e.position.y);
        break;
    case ScriptEvent::Kind::Click: s += "\"click\": " + jsonString(e.target); break;
    // fmt writes a bool as true or false, which is also how JSON spells it.
    case ScriptEvent::Kind::Key: s += fmt::format("\"key\": \"{}\", \"down\": {}", keyName(e.key), e.down); break;
    case ScriptEvent::Kind::Gamepad:
        s += fmt::format("\"gamepad\": \"{}\", \"down\": {}", gamepadButtonName(e.pad), e.down);
        break;
    case ScriptEvent::Kind::Joystick:
        s += fmt::format("\"joystick\": [{}, {}]", e.axes.x, e.axes.y);
        if (e.holdFor) s += fmt::format(", \"for\": {}", *e.holdFor);
        break;
    case ScriptEvent::Kind::Screen: s += fmt::format("\"screen\": [{}, {}]", e.width, e.height); break;
    }
    return s + "}";
}

// A field that is unset is left out, not written as a default, so the reader can tell that the
// recording did not say.
std::string formatScriptHeader(const InputScript::Header& h) {
    std::string s = "{\"recording\": 1";
    if (h.seed) {
        if (static_cast<double>(*h.seed) <= kMaxSeed)
            s += fmt::format(", \"seed\": {}", *h.seed);
        else
            s += fmt::format(", \"seed\": \"{}\"", *h.seed);
    }
    if (h.scene) s += ", \"scene\": " + jsonString(*h.scene);
    if (h.level) s += fmt::format(", \"level\": {}", *h.level);
    if (h.robot) s += fmt::format(", \"robot\": {}", *h.robot);
    if (h.platform) s += ", \"platform\": " + jsonString(*h.platform);
    if (h.prefs) {
        s += ", \"prefs\": {";
        bool first = true;
        for (const auto& [k, v] : *h.prefs) {
            s += (first ? "" : ", ") + jsonString(k) + fmt::format(": {}", v);
            first = false;
        }
        s += "}";
    }
    return s + "}";
}

std::string formatFrameTime(long long frame, const InputScript::FrameTime& t) {
    // In a fmt string {{ and }} stand for single braces. Frame 5 with both times 0.016 gives
    // {"frame": 5, "dt": 0.016}; fmt prints the shortest digits that read back as the same double,
    // so no time is rounded.
    if (t.real == t.dt) return fmt::format("{{\"frame\": {}, \"dt\": {}}}", frame, t.dt);
    return fmt::format("{{\"frame\": {}, \"dt\": {}, \"real\": {}}}", frame, t.dt, t.real);
}

// The hash goes out unescaped and must be the 16 lower-case hex digits that check() accepts.
std::string formatCheck(long long frame, std::string_view hash) {
    return fmt::format("{{\"frame\": {}, \"check\": \"{}\"}}", frame, hash);
}

} // namespace zk
