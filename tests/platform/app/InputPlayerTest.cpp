/*
 * Drives a headless engine with scripted input and checks what reaches the controls, then records
 * a run and replays it. Each test builds its scene in a fresh engine, hands a script to the player
 * and steps frames by hand; the frame hooks let the player feed its input before the frame and do
 * its checks after it, with the recorder called after the player both times. Input, the clock, the
 * screen size and the prefs are global, so the fixture sets them before an engine is made and puts
 * them back at the end.
 */
#include "platform/app/Engine.h"
#include "platform/app/InputPlayer.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/Options.h"
#include "platform/app/StateHash.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/kits/joystick/Joystick.h"
#include "platform/kits/joystick/JoystickDirectControl.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <memory>
#include <optional>

namespace zk {

// A button's bound operation: notes the frame it ran in and steps its object aside, so that the
// press shows in the state hash.
class ScriptProbe : public Behaviour {
    // The type is described by name because a button's binding finds its operation through the
    // string "press".
    ZK_TYPE(ScriptProbe)
    static void describe(TypeBuilder<ScriptProbe>& t) { t.op("press", &ScriptProbe::press); }
    void press() {
        frames.push_back(Time::frameCount());
        transform().translate({1, 0, 0});
    }
    // Frame numbers in the order of the presses, so a press that comes twice or a frame late shows
    // up in a comparison.
    std::vector<long long> frames;
};
ZK_DEFINE_TYPE(ScriptProbe, "ScriptProbe")

namespace {

// The hooks capture the fixture and look at its player on each frame, so a test may put in a
// player after the engine has been made, or replace it.
class InputPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::openInMemory();
        // Gives the saved progress a value, so that the header of a recording has something to
        // carry.
        Prefs::setInt("LevelOpen", 2);
        restart();
    }
    void TearDown() override {
        // The engine goes first: its hooks use the player and the recorder, which are declared
        // after it and would otherwise be destroyed before it.
        engine.reset();
        // The input queue outlives the fixture, so an observer must not stay on it when a test
        // stops early.
        Input::setQueueObserver(nullptr);
        Input::reset();
        Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        Prefs::close();
    }

    // A fresh engine at frame 0, with the player and recorder hooked in as the app does.
    void restart() {
        // The old engine goes before the clock and the input are reset, and the new one is made
        // after, so it starts from frame 0 with nothing queued. Pointers into the old world are
        // dead from here on.
        engine.reset();
        player.reset();
        Time::reset();
        Input::reset();
        Screen::setSize(1280, 720);
        Options o;
        o.headless = true;
        engine = std::make_unique<Engine>(o);
        engine->addFrameHooks({[this](double dt, double realDt) {
                                   if (player) player->beforeFrame(world(), dt);
                                   recorder.beforeFrame(dt, realDt);
                               },
                               [this] {
                                   if (player) player->afterFrame(world());
                                   recorder.afterFrame(world());
                               }});
    }
    World& world() { return engine->world(); }
    // A failed ASSERT returns from this helper only; the test goes on with the player as it was.
    void play(const std::string& text) {
        auto r = parseInputScript(text, "s.jsonl");
        ASSERT_TRUE(r.ok()) << r.error;
        player.emplace(std::move(*r.script));
    }
    // Scaled and real time are the same here; 0.02 s a frame puts time t at the start of frame t /
    // 0.02 + 1.
    void frame(double dt = 0.02) { engine->frame(dt, dt); }

    // The canvas with the joystick (centre 200, 200) and a button (centre 1050, 150) that calls
    // the probe; a robot the joystick walks, a ball rolling down a tilted floor.
    ScriptProbe& buildScene() {
        GameObject& canvas = world().createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Anchors and pivot at the lower left make "at" the corner of the box, so its centre is at
        // + size / 2: for the button 1000 + 50 and 100 + 50, which is (1050, 150).
        auto box = [&](const char* name, Vec2 at, Vec2 size) -> GameObject& {
            GameObject& o = world().createObject(name, &canvas.transform());
            auto* rt = o.addComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
            rt->sizeDelta = size;
            rt->setAnchoredPosition(at);
            o.addComponent<Image>();
            return o;
        };
        Joystick* stick = box("Move_Turn_Joystick", {100, 100}, {200, 200}).addComponent<Joystick>();
        Button* button = box("Play", {1000, 100}, {100, 100}).addComponent<Button>();
        GameObject& probe = world().createObject("Probe");
        // The binding holds the object and the operation's name. The probe component is added only
        // at the end of buildScene, so it has to be found when the button is clicked.
        ButtonBinding b;
        b.target = &probe;
        b.op = "press";
        button->onClick.bindings.push_back(b);

        GameObject& robot = world().createObject("Robot");
        auto* drive = world().createObject("Drive").addComponent<JoystickDirectControl>();
        drive->joystick = stick;
        drive->character = &robot.transform();

        GameObject& floor = world().createObject("Floor");
        floor.transform().setLocalEulerAngles({0, 0, 12});
        floor.addComponent<BoxCollider>()->setSize({20, 1, 20});
        GameObject& ball = world().createObject("Ball");
        // Off the middle and above a floor tilted by 12 degrees, so the ball falls and then rolls.
        // Its path depends on the frame times, which the replay test needs.
        ball.transform().setLocalPosition({0.3f, 4, 0.2f});
        ball.addComponent<SphereCollider>();
        ball.addComponent<Rigidbody>();
        return *probe.addComponent<ScriptProbe>();
    }

    std::unique_ptr<Engine> engine;
    std::optional<InputPlayer> player;
    InputRecorder recorder;
    LogCapture log;
};

TEST_F(InputPlayerTest, ClickPressesTheCentreAndTheControlActsOnRelease) {
    ScriptProbe& probe = buildScene();
    play(R"({"frame": 3, "click": "Canvas/Play"}
{"t": 0.1, "click": "Play"}
{"frame": 9, "click": "Canvas/Gone"})");
    // Collected after each frame: the press is seen in frames 3 and 6, while the button acts on
    // the release one frame later, in 4 and 7.
    std::vector<Vec2> pressedAt;
    for (int i = 0; i < 12; ++i) {
        frame();
        if (Input::getMouseButtonDown(0)) pressedAt.push_back(Input::mousePosition());
    }
    // 0.1 s at 0.02 s a frame is the start of frame 6.
    EXPECT_EQ(probe.frames, (std::vector<long long>{4, 7}));
    EXPECT_EQ(pressedAt, (std::vector<Vec2>{{1050, 150}, {1050, 150}}));
    EXPECT_TRUE(log.contains("s.jsonl:3: click: there is no active object 'Canvas/Gone'"));
    EXPECT_TRUE(player->finished());
}

TEST_F(InputPlayerTest, ClickOnA3DObjectPressesWhereTheCameraSeesIt) {
    GameObject& cam = world().createObject("Main Camera");
    cam.setTag("MainCamera");
    const Camera* camera = cam.addComponent<Camera>();
    world().createObject("Crate").transform().setLocalPosition({2, 1, 10});
    world().createObject("Behind").transform().setLocalPosition({0, 0, -5});
    play(R"({"frame": 1, "click": "Crate"}
{"frame": 3, "click": "Behind"})");
    frame();
    // The expected point comes from the camera itself, so this checks that the click agrees with
    // it. The test against 640, the middle of the 1280 wide screen, adds that the crate lies to
    // the right.
    const Vec3 seen = camera->worldToScreenPoint({2, 1, 10});
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(seen.x, seen.y));
    EXPECT_GT(seen.x, 640);
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(log.contains("s.jsonl:2: click: 'Behind' is behind the main camera"));
}

TEST_F(InputPlayerTest, KeysButtonsAndTheHeldStickReachInputAndTheJoystick) {
    buildScene();
    const Joystick* stick = world().find("Canvas/Move_Turn_Joystick")->getComponent<Joystick>();
    // The lines need not be in the order of their frames: the one for frame 5 stands before the
    // one for frame 3. A time of 0 means frame 1.
    play(R"({"frame": 2, "key": "space", "down": true}
{"frame": 5, "key": "space", "down": false}
{"frame": 3, "gamepad": "b", "down": true}
{"t": 0, "joystick": [0, 1], "for": 0.1}
{"t": 0.04, "joystick": [1, 0], "for": 0.2})");
    struct Seen {
        bool held, pressed, released, back;
        Vec2 stick;
    };
    // Down and up last for one frame only, so everything is noted after each frame and compared
    // afterwards.
    std::vector<Seen> seen;
    for (int i = 0; i < 14; ++i) {
        frame();
        seen.push_back({Input::getKey(Key::Space), Input::getKeyDown(Key::Space), Input::getKeyUp(Key::Space),
                        Input::getKey(Key::Escape), stick->axis()});
    }
    for (int f = 1; f <= 14; ++f) {
        const Seen& s = seen[static_cast<std::size_t>(f - 1)];
        EXPECT_EQ(s.held, f >= 2 && f < 5) << f;
        EXPECT_EQ(s.pressed, f == 2) << f;
        EXPECT_EQ(s.released, f == 5) << f;
        EXPECT_EQ(s.back, f >= 3) << "gamepad B is the back key, frame " << f;
        // The second hold began at 0.04 s (frame 3), so the first one's end leaves it alone; it
        // ends at 0.24 s, the start of frame 13.
        const Vec2 want = f < 3 ? Vec2(0, 1) : f < 13 ? Vec2(1, 0) : Vec2(0, 0);
        EXPECT_EQ(s.stick, want) << f;
    }
}

// What a desktop player did, recorded, replays headless to the same state, frame for frame.
TEST_F(InputPlayerTest, RecordedRunReplaysToTheSameState) {
    // The process id keeps test programs running side by side from writing the same file.
    const std::string path = ::testing::TempDir() + "zk-replay-" + std::to_string(::getpid()) + ".jsonl";
    ScriptProbe* probe = &buildScene();
    InputScript::Header header;
    header.seed = 5;
    header.prefs = Prefs::all();
    std::string error;
    // Opened after the scene is built and before the first frame, so the recording covers all 160
    // frames from the state that buildScene leaves.
    ASSERT_TRUE(recorder.open(path, header, error)) << error;

    // Uneven frame times, input queued between frames as the window does it: the mouse as button
    // 0 and finger 0, a real finger, keys, the gamepad's stick and buttons.
    auto mouse = [](bool down, Vec2 p) {
        Input::queuePointer(0, down, p);
        Input::queueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
    };
    for (int i = 1; i <= 160; ++i) {
        if (i == 5) mouse(true, {200, 200});
        if (i > 5 && i < 30)
            for (int k = 0; k < 2; ++k) { // more moves than frames
                // Two moves are queued within one frame: in frame 6 to x 215 and then 217.5, both
                // at y 209.
                const Vec2 p(200 + 2.5f * static_cast<float>(i + k), 200 + 1.5f * static_cast<float>(i));
                Input::queuePointerMove(p);
                Input::queueTouch(0, TouchPhase::Moved, p);
            }
        if (i == 30) mouse(false, {260, 245});
        if (i == 40) Input::queueKey(Key::D, true);
        if (i == 60) Input::queueKey(Key::D, false);
        if (i == 70) Input::setGamepadStick({0.5f, 0.5f});
        if (i == 90) Input::setGamepadStick({0, 0});
        if (i == 100) mouse(true, {1050, 150});
        if (i == 102) mouse(false, {1050, 150});
        if (i == 110) Input::queueGamepadButton(GamepadButton::A, true); // the focused button
        if (i == 111) Input::queueGamepadButton(GamepadButton::A, false);
        if (i == 120) Input::queueTouch(3, TouchPhase::Began, {600, 300});
        if (i == 125) Input::queueTouch(3, TouchPhase::Ended, {610, 300});
        // The remainder runs through 0 to 10, so a frame lasts from 0.7 / 60 to 1.3 / 60 s, about
        // 11.7 to 21.7 ms. The mean is close to 1 / 60, which makes 160 frames about 2.7 s: two
        // whole seconds and a rest.
        const double dt = (0.7 + 0.06 * ((i * 37) % 11)) / 60;
        // In every third frame the real time is half as long again, so a recording that kept just
        // one of the two times would not replay the run.
        engine->frame(dt, i % 3 ? dt : dt * 1.5);
    }
    // Everything to compare is copied now, because the world is cleared below and the probe goes
    // with it.
    const std::uint64_t recordedState = StateHash::of(world());
    const Vec3 robot = world().find("Robot")->transform().position();
    const Vec3 ball = world().find("Ball")->transform().position();
    const std::vector<long long> presses = probe->frames;
    // As a system of the world the recorder is present when the world is cleared. The last check
    // has to hold the state from before that, since the replay meets it with its scene still
    // standing.
    world().addSystem(&recorder);
    world().clear(); // as the window does when it closes, before the recording ends
    recorder.finish(&world());
    // The recorder outlives this world, which restart() destroys, so it is taken out first.
    world().removeSystem(&recorder);
    ASSERT_EQ(presses.size(), 2u) << "the pointer click and the gamepad's A";
    EXPECT_GT(glm::length(robot), 1) << "the joystick walked the robot";
    EXPECT_LT(ball.y, 3) << "the ball fell";

    auto loaded = loadInputScript(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const InputScript recording = *loaded.script;
    EXPECT_EQ(recording.lastTimedFrame(), 160);
    EXPECT_GE(recording.checks.size(), 3u) << "two whole seconds and the end";
    EXPECT_EQ(*recording.header->seed, 5u);

    // Replayed: same frame times, same input, same state at every check.
    restart();
    // The earlier probe went with the old engine. The scene must be built in the same way, or the
    // state would differ from the first frame.
    probe = &buildScene();
    player.emplace(recording);
    // The player hands back both recorded times for each frame, and the engine must be stepped
    // with exactly these.
    for (long long f = 1; f <= recording.lastTimedFrame(); ++f) {
        const InputScript::FrameTime t = player->frameTime(f, 1.0 / 60);
        engine->frame(t.dt, t.real);
    }
    EXPECT_EQ(player->checksFailed(), 0);
    // Counting the checks met as well shows that none was passed over; zero failures alone would
    // also be true of a replay that checked nothing.
    EXPECT_EQ(player->checksMet(), static_cast<int>(recording.checks.size()));
    EXPECT_EQ(StateHash::of(world()), recordedState);
    EXPECT_EQ(world().find("Robot")->transform().position(), robot);
    EXPECT_EQ(world().find("Ball")->transform().position(), ball);
    EXPECT_EQ(probe->frames, presses);
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    // The same input at even frame times goes elsewhere, and the checks say where.
    restart();
    buildScene();
    player.emplace(recording);
    // The input still comes at the same frame numbers, but frame 1 now lasts 16.7 ms where the
    // recording had 0.94 / 60, or 15.7 ms, so the motion drifts apart.
    for (int f = 1; f <= 160; ++f) frame(1.0 / 60);
    EXPECT_GT(player->firstMismatch(), 0);
    EXPECT_TRUE(log.contains("the replay left the recording at frame"));
    std::remove(path.c_str());
}

} // namespace
} // namespace zk
