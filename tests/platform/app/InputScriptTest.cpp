/*
 * Checks the line-based JSON format of input scripts by feeding text to parseInputScript and
 * comparing the parsed script, or the error, with what is expected. Good lines land in three
 * places: input events in a list in file order, frame times and state checks in containers looked
 * up by frame number. Broken lines must give exact messages with file, line and column. The format
 * functions are tested against the parser: their output is joined into one script, parsed and
 * compared with the source values. Last, damaged text goes through the parser, which must return
 * whatever it is given.
 */
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {

TEST(InputScript, GoodLinesBecomeEvents) {
    const auto r = parseInputScript(R"(# comments and blank lines are skipped

{"t": 1.5, "pointer": "down", "x": 640, "y": 360}
{"frame": 7, "t": 9, "pointer": "move", "x": -3.5, "y": 1e3, "button": 1}
{"t": 0, "touch": "up", "finger": 2, "x": 1, "y": 2}
{"t": 3, "click": "Canvas/Briefing/Play"}
{"frame": 4, "key": "W", "down": true}
{"t": 6, "gamepad": "dpad_left", "down": false}
{"t": 5, "joystick": [0, -1], "for": 2.0}
{"t": 5, "joystick": [0.25, 1]}
{"frame": 1, "screen": [800, 600]}
{"frame": 3, "dt": 0.02}
{"frame": 4, "dt": 0.1, "real": 0.5}
{"frame": 4, "check": "0123456789abcdef"}
)",
                                    "s.jsonl");
    ASSERT_TRUE(r.ok()) << r.error;
    const InputScript& s = *r.script;
    EXPECT_FALSE(s.header);
    // Twelve JSON lines give nine events, because the two dt lines and the check are stored
    // elsewhere. A wrong count must stop the test here: the code below reads e[0] to e[8] through
    // a raw pointer that has no bounds check.
    ASSERT_EQ(s.events.size(), 9u);
    using K = ScriptEvent::Kind;
    using P = ScriptEvent::Phase;
    const ScriptEvent* e = s.events.data();
    EXPECT_EQ(e[0].kind, K::Pointer);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(*e[0].t, 1.5);
    // Frame 0 means the line gave no frame. The parser accepts frame numbers from 1 up, so 0
    // cannot be confused with a real one.
    EXPECT_EQ(e[0].frame, 0);
    EXPECT_EQ(e[0].phase, P::Down);
    EXPECT_EQ(e[0].position, Vec2(640, 360));
    // A line may give both a frame and a time: this one has frame 7 and t 9 and is accepted.
    EXPECT_EQ(e[1].frame, 7);
    EXPECT_EQ(e[1].phase, P::Move);
    EXPECT_EQ(e[1].button, 1);
    // Exponent notation is read as a plain number, so 1e3 becomes 1000, and a negative x is not
    // refused: positions are not held to the screen.
    EXPECT_EQ(e[1].position, Vec2(-3.5f, 1000));
    EXPECT_EQ(e[2].kind, K::Touch);
    EXPECT_EQ(e[2].finger, 2);
    EXPECT_EQ(e[2].phase, P::Up);
    EXPECT_EQ(e[3].target, "Canvas/Briefing/Play");
    EXPECT_EQ(e[4].key, Key::W);
    EXPECT_TRUE(e[4].down);
    EXPECT_EQ(e[5].pad, GamepadButton::DpadLeft);
    EXPECT_FALSE(e[5].down);
    EXPECT_EQ(e[6].axes, Vec2(0, -1));
    EXPECT_EQ(*e[6].holdFor, 2.0);
    // Without "for" the hold time stays empty rather than becoming 0, which the parser refuses as
    // a hold time.
    EXPECT_FALSE(e[7].holdFor);
    EXPECT_EQ(e[8].width, 800);
    EXPECT_EQ(e[8].height, 600);
    ASSERT_EQ(s.frameTimes.size(), 2u);
    EXPECT_EQ(s.frameTimes.at(3).real, 0.02) << "the wall time is the frame time unless given";
    EXPECT_EQ(s.frameTimes.at(4).real, 0.5);
    // Only dt lines count here: they end at frame 4, and the pointer event on frame 7 does not
    // raise the result.
    EXPECT_EQ(s.lastTimedFrame(), 4);
    EXPECT_EQ(s.checks.at(4), "0123456789abcdef");

    // Text without a single line is a valid script with nothing in it, not an error.
    EXPECT_TRUE(parseInputScript("", "empty").ok());
    // With CRLF endings the first line is a lone carriage return, which must pass as blank, and
    // the one after the closing brace must not make the JSON malformed.
    EXPECT_TRUE(parseInputScript("\r\n{\"t\": 1, \"key\": \"a\", \"down\": true}\r\n", "crlf").ok());
}

TEST(InputScript, BrokenLinesNameFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The column tells which part is at fault. A bad value is reported where the value starts, an
    // unknown key where its name starts, and a missing field at column 1, where the object starts.
    // For example, the misspelt "fro" opens at the 30th character of its line, hence s:1:30. Two
    // events on one line are reported at the value of the second, and text that ends too soon one
    // past its last character: 33 characters give column 34.
    const Case cases[] = {
        {"not json", "s:1:1: malformed JSON: unexpected character 'n'"},
        {"{\"t\": 1, \"key\": \"w\", \"down\": true", "s:1:34: malformed JSON: unexpected end of file"},
        {"\n\n[1, 2]", "s:3:1: a line is one JSON object, got array"},
        {"{\"t\": 1}",
         "s:1:1: expected one of \"pointer\", \"touch\", \"click\", \"key\", \"gamepad\", \"joystick\", \"screen\", "
         "\"dt\", \"check\" or \"recording\""},
        {"{\"t\": 1, \"pointer\": \"down\", \"key\": \"w\"}", "s:1:36: one event a line, got both \"pointer\" and \"key\""},
        {"{\"key\": \"w\", \"down\": true}", "s:1:1: a \"key\" event needs \"t\" or \"frame\""},
        {"{\"t\": -1, \"key\": \"w\", \"down\": true}", "s:1:7: t: expected seconds (a number, 0 or more), got -1"},
        {"{\"t\": \"1\", \"key\": \"w\", \"down\": true}", "s:1:7: t: expected seconds (a number, 0 or more), got \"1\""},
        {"{\"frame\": 0, \"key\": \"w\", \"down\": true}",
         "s:1:11: frame: expected a frame number (1 or more, whole), got 0"},
        {"{\"frame\": 2.5, \"key\": \"w\", \"down\": true}",
         "s:1:11: frame: expected a frame number (1 or more, whole), got 2.5"},
        {"{\"t\": 1, \"pointer\": \"press\", \"x\": 1, \"y\": 2}",
         "s:1:21: pointer: expected \"down\", \"up\" or \"move\", got \"press\""},
        {"{\"t\": 1, \"pointer\": \"down\", \"x\": 1}", "s:1:1: a \"pointer\" event needs \"x\" and \"y\""},
        {"{\"t\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": true}", "s:1:42: y: expected pixels (a number), got true"},
        {"{\"t\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 2, \"button\": 3}",
         "s:1:55: button: expected a button: 0 primary, 1 right, 2 middle, got 3"},
        {"{\"t\": 1, \"touch\": \"down\", \"x\": 1, \"y\": 2}", "s:1:1: a \"touch\" event needs \"finger\""},
        {"{\"t\": 1, \"touch\": \"down\", \"finger\": 0, \"x\": 1, \"y\": 2}",
         "s:1:37: finger: expected a finger, 1 to 1000 (0 is the mouse's), got 0"},
        {"{\"t\": 1, \"click\": \"\"}", "s:1:19: click: expected the name or path of an object, got \"\""},
        {"{\"t\": 1, \"key\": \"ctrl\", \"down\": true}", "s:1:17: key: unknown key \"ctrl\""},
        {"{\"t\": 1, \"key\": \"x\\ny\\u0001\", \"down\": true}", "s:1:17: key: unknown key \"x\\ny\\u0001\""},
        {"{\"t\": 1, \"a\\tb\": 0, \"key\": \"w\", \"down\": true}", "s:1:10: a\\tb: unknown key in a \"key\" line"},
        {"{\"t\": 1, \"key\": \"w\"}", "s:1:1: a \"key\" event needs \"down\": true or false"},
        {"{\"t\": 1, \"key\": \"w\", \"down\": 1}", "s:1:30: down: expected true or false, got 1"},
        {"{\"t\": 1, \"gamepad\": \"x\", \"down\": true}",
         "s:1:21: gamepad: unknown button \"x\" (a, b, start, back, dpad_up, dpad_down, dpad_left, dpad_right)"},
        {"{\"t\": 1, \"joystick\": [2, 0]}", "s:1:22: joystick: expected [x, y] with each in -1..1"},
        {"{\"t\": 1, \"joystick\": [0]}", "s:1:22: joystick: expected [x, y] with each in -1..1"},
        {"{\"t\": 1, \"joystick\": [0, 1], \"for\": 0}", "s:1:37: for: expected seconds (more than 0), got 0"},
        {"{\"t\": 1, \"joystick\": [0, 1], \"fro\": 1}", "s:1:30: fro: unknown key in a \"joystick\" line"},
        {"{\"t\": 1, \"screen\": [0, 600]}", "s:1:20: screen: expected [width, height] in pixels, 1 to 16384"},
        {"{\"dt\": 0.02}", "s:1:1: a \"dt\" line needs \"frame\""},
        {"{\"frame\": 1, \"dt\": 2}", "s:1:20: dt: expected a frame time in seconds, 0 to 1, got 2"},
        {"{\"frame\": 1, \"dt\": 0.02, \"t\": 0}", "s:1:26: t: unknown key in a \"dt\" line"},
        {"{\"frame\": 1, \"dt\": 0.02}\n{\"frame\": 1, \"dt\": 0.03}",
         "s:2:11: frame: frame 1 already has a frame time (line 1)"},
        {"{\"frame\": 1, \"check\": \"ABC\"}", "s:1:23: check: expected a state hash of 16 hex digits, got \"ABC\""},
        {"{\"recording\": 2}", "s:1:15: recording: expected 1 (the version of this format), got 2"},
        {"{\"t\": 1, \"key\": \"w\", \"down\": true}\n{\"recording\": 1}",
         "s:2:1: \"recording\" comes first, before any other line"},
        {"{\"recording\": 1, \"seed\": -4}", "s:1:26: seed: expected a whole number, 0 or more, got -4"},
        {"{\"recording\": 1, \"seed\": \"12x\"}", "s:1:26: seed: expected a whole number, 0 or more, got \"12x\""},
        {"{\"recording\": 1, \"level\": 3}", "s:1:1: \"level\" and \"robot\" go together"},
        {"{\"recording\": 1, \"level\": 3, \"robot\": 7}", "s:1:39: robot: expected a robot, 1 to 6, got 7"},
        {"{\"recording\": 1, \"platform\": \"ios\"}", "s:1:30: platform: expected \"desktop\" or \"android\", got \"ios\""},
        {"{\"recording\": 1, \"prefs\": {\"myCash\": 3000000000}}",
         "s:1:38: prefs.myCash: expected a 32-bit whole number, got 3000000000"},
    };
    for (const Case& c : cases) {
        const auto r = parseInputScript(c.text, "s");
        EXPECT_FALSE(r.ok()) << c.text;
        // The whole error is compared, not searched, so each text must yield this one message with
        // no trailing newline and no follow-up complaint about the same line.
        EXPECT_EQ(r.error, c.error) << c.text;
    }

    // Every problem is listed, up to a bound.
    std::string many;
    // Thirty bad lines go past the limit of twenty. The list is twenty problems, each ended by a
    // newline, then a closing notice without one, which makes the 20 newlines counted below. The
    // search then proves that the twentieth problem is the last one before the notice.
    for (int i = 0; i < 30; ++i) many += "{\"t\": 1, \"key\": \"nope\", \"down\": true}\n";
    const auto r = parseInputScript(many, "many.jsonl");
    EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 20);
    EXPECT_NE(r.error.find("many.jsonl:20:17: key: unknown key \"nope\"\n(further problems are not listed)"),
              std::string::npos)
        << r.error;
}

// Builds a header and one event of each of seven kinds, writes them with the format functions,
// parses the text and compares field by field. A change to either the writer or the parser that
// the other does not follow shows up here.
TEST(InputScript, WrittenLinesReadBackAsWritten) {
    InputScript::Header h;
    h.seed = 18446744073709551615ull; // beyond a double's whole numbers: written as a string
    h.scene = "Gameplay \"x\"";
    h.level = 3;
    h.robot = 2;
    h.platform = "android";
    h.prefs = std::map<std::string, int>{{"LevelOpen", 2}, {"myCash", -7}};

    std::vector<ScriptEvent> events(7);
    events[0].kind = ScriptEvent::Kind::Pointer;
    events[0].phase = ScriptEvent::Phase::Move;
    events[0].position = {0.1f, 719.99994f}; // floats come back bit for bit
    events[0].button = 2;
    events[1].kind = ScriptEvent::Kind::Touch;
    events[1].finger = 3;
    events[1].phase = ScriptEvent::Phase::Up;
    events[2].kind = ScriptEvent::Kind::Click;
    // The backslash here and the quotes in the scene name have to be escaped in JSON; written raw,
    // they would break the line or change the name.
    events[2].target = "Canvas/Odd \\ name";
    events[3].kind = ScriptEvent::Kind::Key;
    events[3].key = Key::F11;
    events[3].down = true;
    events[4].kind = ScriptEvent::Kind::Gamepad;
    events[4].pad = GamepadButton::Back;
    events[5].kind = ScriptEvent::Kind::Joystick;
    events[5].axes = {-0.70710677f, 0.3f};
    events[5].holdFor = 0.25;
    events[6].kind = ScriptEvent::Kind::Screen;
    events[6].width = 1920;
    events[6].height = 1080;

    std::string text = formatScriptHeader(h) + "\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Frames run from 1 to 7, since the parser refuses frame 0.
        events[i].frame = static_cast<long long>(i) + 1;
        // Only the events at 1, 3 and 5 get a time, so both forms are written: frame alone, and
        // frame with time. The value for 3 is 0.1 * 3, which is not exactly 0.3 in binary, so a
        // writer that rounds to a few digits would fail the comparison.
        if (i % 2) events[i].t = 0.1 * static_cast<double>(i);
        text += formatScriptEvent(events[i]) + "\n";
    }
    // Frame 5 has a wall time equal to its frame time and frame 6 has a different one, so the pair
    // has to survive in both situations.
    text += formatFrameTime(5, {1.0 / 60, 1.0 / 60}) + "\n" + formatFrameTime(6, {0.1, 0.37}) + "\n";
    text += formatCheck(6, "00000000deadbeef") + "\n";

    const auto r = parseInputScript(text, "w");
    // The script exists only when parsing succeeded, so a failure must end the test before it is
    // dereferenced. The written text is printed to show which line was refused.
    ASSERT_TRUE(r.ok()) << r.error << "\n" << text;
    const InputScript& s = *r.script;
    ASSERT_TRUE(s.header);
    EXPECT_EQ(*s.header->seed, *h.seed);
    EXPECT_EQ(*s.header->scene, *h.scene);
    EXPECT_EQ(*s.header->level, 3);
    EXPECT_EQ(*s.header->robot, 2);
    EXPECT_EQ(*s.header->platform, "android");
    EXPECT_EQ(*s.header->prefs, *h.prefs);
    ASSERT_EQ(s.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Fields that a kind does not use are compared too. They hold their defaults in the source
        // event, so a parser that filled in, say, a finger for a key event would fail.
        const ScriptEvent& a = events[i];
        const ScriptEvent& b = s.events[i];
        EXPECT_EQ(b.kind, a.kind) << i;
        EXPECT_EQ(b.frame, a.frame) << i;
        // Both sides are optional, so this also fails when a time appears where none was written.
        EXPECT_EQ(b.t, a.t) << i;
        EXPECT_EQ(b.phase, a.phase) << i;
        EXPECT_EQ(b.position, a.position) << i;
        EXPECT_EQ(b.button, a.button) << i;
        EXPECT_EQ(b.finger, a.finger) << i;
        EXPECT_EQ(b.target, a.target) << i;
        EXPECT_EQ(b.key, a.key) << i;
        EXPECT_EQ(b.pad, a.pad) << i;
        EXPECT_EQ(b.down, a.down) << i;
        EXPECT_EQ(b.axes, a.axes) << i;
        EXPECT_EQ(b.holdFor, a.holdFor) << i;
        EXPECT_EQ(b.width, a.width) << i;
    }
    // Equality without tolerance is intended: a double such as 1/60 needs up to 17 significant
    // digits in the text to come back as the same value.
    EXPECT_EQ(s.frameTimes.at(5).dt, 1.0 / 60) << "frame times come back exactly";
    EXPECT_EQ(s.frameTimes.at(6).real, 0.37);
    EXPECT_EQ(s.checks.at(6), "00000000deadbeef");
}

// The parser is a fuzz target: cut a good script anywhere, or flip its bytes, and it answers.
TEST(InputScript, DamagedTextNeverCrashesTheParser) {
    // One line of several different forms each, so that the damage below reaches the header, frame
    // time, event and check paths.
    const std::string good =
        "{\"recording\": 1, \"seed\": 3, \"prefs\": {\"a\": 1}}\n"
        "{\"frame\": 1, \"dt\": 0.016}\n"
        "{\"frame\": 2, \"t\": 0.5, \"pointer\": \"down\", \"x\": 640, \"y\": 360}\n"
        "{\"t\": 5, \"joystick\": [0, 1], \"for\": 2.0}\n"
        "{\"frame\": 9, \"check\": \"0123456789abcdef\"}\n";
    // Runs up to and including the full size, so it covers the empty text, a cut inside every
    // token and the whole script. The results are discarded: returning at all is the test.
    for (std::size_t n = 0; n <= good.size(); ++n) (void)parseInputScript(good.substr(0, n), "cut");
    for (std::size_t i = 0; i < good.size(); ++i)
        for (const char c : {'\0', '\n', '"', '{', ']', '\xff', '9', '-'}) {
            // A fresh copy for each replacement keeps the damage to one byte at a time. The bytes
            // tried include a NUL, a newline that splits a line in two, and 0xff, which is never
            // valid in UTF-8.
            std::string bad = good;
            bad[i] = c;
            (void)parseInputScript(bad, "flip");
        }
    const auto deep = parseInputScript(std::string(100000, '['), "deep");
    EXPECT_NE(deep.error.find("deep:1:"), std::string::npos) << deep.error;
}

} // namespace zk
