/*
 * Drives an animator component through a real world stepped at 0.01 s and checks its state clock,
 * transitions, clip poses, enabling, cloning and error reports. The fixture writes controller JSON
 * into a temporary directory, points the animation system at it and builds the child objects that
 * the clip's path names. Tests change the component, step the world, then read back the current
 * state or the arm's transform. Two tests use the controller class directly, with no world. The
 * animator directory is static and shared by the whole process, so teardown points it back at the
 * data directory.
 */
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

// A fighter: idle <-> walk on a bool, any -> hurt on a bool, a one-shot punch that returns to
// idle when it has played out, and an arm moved by the idle clip.
constexpr const char* kFighter = R"({
  "defaultState": "idle",
  "parameters": { "walking": false, "hurt": false },
  "states": [
    { "name": "idle", "tag": "Calm", "length": 1.0, "loop": true,
      "clip": { "Body/Arm": [
        { "time": 0.0, "position": [0, 0, 0], "rotation": [0, 0, 0] },
        { "time": 1.0, "position": [0, 2, 0], "rotation": [0, 360, 0] } ] } },
    { "name": "walk", "tag": "Move", "length": 0.5, "loop": true },
    { "name": "hurt", "tag": "Hit", "length": 0.5, "loop": true },
    { "name": "Punch2", "tag": "Attack", "length": 0.5, "loop": false,
      "clip": { "Body/Arm": [ { "time": 0.0, "scale": [1, 1, 1] }, { "time": 0.5, "scale": [3, 3, 3] } ] } }
  ],
  "transitions": [
    { "from": "idle", "to": "walk", "conditions": { "walking": true } },
    { "from": "walk", "to": "idle", "conditions": { "walking": false } },
    { "from": "any", "to": "hurt", "conditions": { "hurt": true } },
    { "from": "Punch2", "to": "idle", "exitTime": 1.0 }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is static, so without this the clock of an earlier test in the same process would
        // carry over.
        Time::reset();
        // The process id keeps test programs running side by side out of each other's files. Tests
        // within one process share the path one after another, and teardown empties it.
        dir_ = fs::temp_directory_path() / ("zk-anim-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        write("fighter", kFighter);
        // File and directory are in place before the controller is named below, because a test may
        // ask for the current state before the first step.
        AnimationSystem::setAnimatorDir(dir_.string());
        world.addSystem(&anim);
        robot = &world.createObject("robot");
        // The object names matter: the clip addresses its target as "Body/Arm", a path that starts
        // below the object carrying the animator.
        GameObject& body = world.createObject("Body", &robot->transform());
        arm = &world.createObject("Arm", &body.transform());
        animator = robot->addComponent<Animator>();
        animator->controller = "fighter";
    }
    void TearDown() override {
        AnimationSystem::setAnimatorDir(std::string(ZK_DATA_DIR) + "/animators");
        fs::remove_all(dir_);
    }
    void write(const std::string& name, std::string_view text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be read straight after.
        std::ofstream(dir_ / (name + ".json")) << text;
    }
    // Whole hundredths of a second, so that the expected times are exact to float precision.
    void run(int hundredths) {
        for (int i = 0; i < hundredths; ++i) world.step(0.01);
    }

    fs::path dir_;
    // Declared before the world and so destroyed after it, which keeps the address given to
    // addSystem valid for the world's whole life.
    AnimationSystem anim;
    World world;
    GameObject* robot = nullptr;
    GameObject* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalisedTimeCountsOnPastOneAndReportsTheTag) {
    AnimatorStateInfo s = animator->currentState();
    EXPECT_TRUE(s.isName("idle"));
    EXPECT_TRUE(s.isTag("Calm"));
    EXPECT_FALSE(s.isTag("Move"));
    EXPECT_FLOAT_EQ(s.normalizedTime, 0);

    run(396); // a looping state, 1 s long
    s = animator->currentState();
    // 396 steps of 0.01 s over a length of 1 s give 3.96: three whole loops and 0.96 of the
    // fourth, with the whole part kept.
    EXPECT_NEAR(s.normalizedTime, 3.96f, 1e-3f);
    EXPECT_TRUE(s.loop);
    EXPECT_FLOAT_EQ(s.length, 1.0f);

    // Non-looping states count past 1 too (here one with no transition out).
    write("still", R"({"states": [{"name": "pose", "tag": "Pose", "length": 0.5}]})");
    // The new name takes effect while stepping and starts a fresh clock: 100 steps are 1 s, and
    // over a length of 0.5 s that is 2.0, with nothing left of the 3.96.
    animator->controller = "still";
    run(100);
    s = animator->currentState();
    EXPECT_TRUE(s.isName("pose"));
    EXPECT_TRUE(s.isTag("Pose"));
    // The JSON leaves out "loop" and "defaultState": a state does not loop unless told to, and the
    // only state is the one entered.
    EXPECT_FALSE(s.loop);
    EXPECT_NEAR(s.normalizedTime, 2.0f, 1e-3f);

    // Speed scales the time added from here on: 10 steps add 0.1 s * 2 = 0.2 s, which is 0.4 of
    // the 0.5 s length, so 2.0 becomes 2.4.
    animator->speed = 2;
    run(10);
    EXPECT_NEAR(animator->currentState().normalizedTime, 2.4f, 1e-3f);
}

TEST_F(AnimatorTest, TransitionsOnBools) {
    EXPECT_FALSE(animator->getBool("walking"));
    animator->setBool("walking", true);
    EXPECT_TRUE(animator->getBool("walking"));
    // Setting the bool changes no state by itself here; the next step tests the conditions and
    // switches.
    run(1);
    EXPECT_EQ(animator->currentState().name, "walk");
    // 0.7 s runs past the 0.5 s length, so reaching the end of a loop does not leave the state
    // while its condition is unmet.
    run(70);
    EXPECT_EQ(animator->currentState().name, "walk") << "a state with no transition out stays";

    animator->setBool("walking", false);
    run(1);
    EXPECT_EQ(animator->currentState().name, "idle");

    // An any-state transition whose condition stays true enters once, it does not restart.
    animator->setBool("hurt", true);
    run(1);
    EXPECT_EQ(animator->currentState().name, "hurt");
    run(30);
    // The state was entered on the step before these 30, and 0.3 s over 0.5 s is 0.6. Entering
    // again on each step would keep this near 0.
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.6f, 1e-3f);
}

TEST_F(AnimatorTest, ExitTimeReturnsToIdleWhenTheStateHasPlayed) {
    // Moves idle's clock to 0.2 first, so that the 0 read after play is a real restart and not a
    // clock that never ran.
    run(20);
    animator->play("Punch2");
    EXPECT_EQ(animator->currentState().name, "Punch2");
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0) << "play restarts at time 0";
    // 0.45 s of 0.5 s is 0.9, still short of the exit time of 1.0. The five steps after it reach
    // 1.0, and the transition fires on that very step.
    run(45);
    EXPECT_EQ(animator->currentState().name, "Punch2");
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.9f, 1e-3f);
    run(5);
    EXPECT_EQ(animator->currentState().name, "idle");
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0);

    animator->play("Punch2");
    run(10);
    animator->play("Punch2"); // playing the current state again restarts it
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0);
}

TEST_F(AnimatorTest, ClipMovesTheChildAndWrapsWhenLooping) {
    run(25);
    // 0.25 s into a 1 s clip, y is a quarter of the way from 0 to 2. The yaw is likewise 90
    // degrees, which needs the angles themselves to be interpolated: as orientations 0 and 360 are
    // equal and the arm would not turn.
    EXPECT_NEAR(arm->transform().localPosition().y, 0.5f, 1e-3f);
    // A quarter of the 0..360 yaw: the arm's forward has turned onto +X.
    const Vec3 fwd = arm->transform().forward();
    EXPECT_NEAR(fwd.x, 1, 1e-3f);
    EXPECT_NEAR(fwd.z, 0, 1e-3f);

    run(100); // one more cycle lands on the same pose
    EXPECT_NEAR(arm->transform().localPosition().y, 0.5f, 1e-3f);

    // A non-looping clip holds its last key once the state has run past its end.
    write("pose", R"({"states": [{"name": "grow", "length": 0.5,
        "clip": {"Body/Arm": [{"time": 0, "scale": [1, 1, 1]}, {"time": 0.5, "scale": [3, 1, 1]}]}}]})");
    animator->controller = "pose";
    // 0.25 s is halfway between the keys at 0 and 0.5 s, so x is halfway from 1 to 3.
    run(25);
    EXPECT_NEAR(arm->transform().localScale().x, 2.0f, 1e-3f);
    run(100);
    // After 1.25 s a wrapping clip would be back at 0.25 s and read 2.0, so 3.0 tells holding from
    // looping.
    EXPECT_NEAR(arm->transform().localScale().x, 3.0f, 1e-3f);
}

// A held pose is not written again, so the limb does not count as moved; whatever else moves the
// limb meanwhile is put back on the next frame.
TEST_F(AnimatorTest, AHeldPoseLeavesTheLimbAloneUntilSomethingElseMovesIt) {
    write("held", R"({"states": [{"name": "aim", "length": 1, "loop": true,
        "clip": {"Body/Arm": [{"time": 0, "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]}]}}]})");
    animator->controller = "held";
    // The pose has to be written before the version is noted; otherwise that first write would
    // count as a change below.
    run(2);
    Transform& a = arm->transform();
    const Quat posed = a.localRotation();
    const std::uint32_t version = a.version();
    run(10);
    EXPECT_EQ(a.version(), version) << "nothing new was written";
    EXPECT_EQ(a.localPosition(), Vec3(0, 1, 0));
    // The unary plus turns each lambda into a plain function pointer. The lambdas have distinct
    // types, and the braced list needs one common type. Each one disturbs a single channel:
    // position, rotation or scale.
    for (auto move : {+[](Transform& t) { t.setLocalPosition(Vec3(5, 0, 0)); },
                      +[](Transform& t) { t.setLocalRotation(Quat(1, 0, 0, 0)); },
                      +[](Transform& t) { t.setLocalScale(Vec3(1)); }}) {
        move(a);
        run(1);
        EXPECT_EQ(a.localPosition(), Vec3(0, 1, 0));
        EXPECT_EQ(a.localRotation(), posed);
        EXPECT_EQ(a.localScale(), Vec3(2));
    }
}

TEST_F(AnimatorTest, OnlyEnabledAnimatorsOnActiveObjectsMove) {
    animator->setEnabled(false);
    run(10);
    // The clock stands still while the component is off, and again below while its object is
    // inactive, so only the final ten steps count: 0.1 s of 1 s.
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0);
    animator->setEnabled(true);
    robot->setActive(false);
    run(10);
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0);
    robot->setActive(true);
    run(10);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.1f, 1e-3f);

    // A clone runs its own clock.
    GameObject* copy = world.instantiate(*robot, Vec3(0), Quat(1, 0, 0, 0));
    auto* other = copy->getComponent<Animator>();
    ASSERT_NE(other, nullptr);
    // The clone takes over the controller's name but not the clock: after ten shared steps the
    // original is at 0.2 and the copy at 0.1.
    EXPECT_EQ(other->controller, "fighter");
    run(10);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.2f, 1e-3f);
    EXPECT_NEAR(other->currentState().normalizedTime, 0.1f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    LogCapture log;
    animator->play("Dance");
    animator->play("Dance");
    animator->setBool("flying", true);
    EXPECT_FALSE(animator->getBool("flying"));
    EXPECT_EQ(animator->currentState().name, "idle");
    // Two calls with the same unknown state give one warning, and so do a set and a get of the
    // same unknown parameter.
    EXPECT_EQ(log.count("\"Dance\""), 1);
    EXPECT_EQ(log.count("\"flying\""), 1);
}

TEST(AnimatorControllerTest, ErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The expected text is searched for within the message, so an entry may leave out the file
    // name. The first JSON is split over lines to pin the reported position: the missing comma is
    // on the third.
    const Case cases[] = {
        {"{\n  \"states\": [\n    {\"name\": \"a\" \"length\": 1}]}", "bad.json: not valid JSON: parse error at line 3"},
        {R"({"states": [{"name": "a", "length": 1e999}]})", "bad.json: not valid JSON: number overflow"},
        {R"([])", "bad.json: expected an object"},
        {R"({"states": []})", "bad.json: states: expected a non-empty array"},
        {R"({"states": [{"name": "a"}]})", "bad.json: states[0].length: missing"},
        {R"({"states": [{"name": "a", "length": 0}]})", "states[0].length: must be a positive"},
        {R"({"states": [{"name": "a", "length": "1"}]})", "states[0].length: expected a number"},
        {R"({"states": [{"name": "a", "length": 1, "lopo": true}]})", "states[0].lopo: unknown key"},
        {R"({"states": [{"name": "a", "length": 1}, {"name": "a", "length": 1}]})", "states[1].name: duplicate state"},
        {R"({"states": [{"name": "a", "length": 1, "clip": {"Arm": [{"time": 0, "position": [1, 2]}]}}]})",
         "states[0].clip.Arm[0].position: expected an array of three numbers"},
        {R"({"states": [{"name": "a", "length": 1, "clip": {"Arm": [{"time": 2, "scale": [1, 1, 1]}]}}]})",
         "states[0].clip.Arm[0].time: must lie within"},
        {R"({"states": [{"name": "a", "length": 1, "clip": {"Arm": [{"time": 0.5, "scale": [1, 1, 1]},
                                                                   {"time": 0.2, "scale": [1, 1, 1]}]}}]})",
         "states[0].clip.Arm[1].time: keyframes must be in time order"},
        {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
         "transitions[0].to: no state named \"b\""},
        {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "any", "to": "a", "conditions": {"x": true}}]})",
         "transitions[0].conditions.x: not a declared parameter"},
        {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "a"}]})",
         "transitions[0]: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "a", "length": 1}], "defaultState": "z"})", "defaultState: no state named \"z\""},
        {R"({"states": [{"name": "a", "length": 1}], "parameters": {"p": 1}})", "parameters.p: expected true or false"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::parse(c.json, "bad.json");
            // Reached only if parse returned, which means it took the faulty input.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimatorControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, ABadOrMissingControllerIsLoggedOnceAndTheAnimatorStaysStill) {
    write("broken", R"({"states": [{"name": "a", "length": -1}]})");
    LogCapture log;
    animator->controller = "broken";
    // Three steps but one log line: a controller that failed to load is not reported again on
    // later steps.
    run(3);
    // The broken file does name a state "a", but one bad value rejects the whole controller, so
    // there is nothing to play and the state name stays empty.
    animator->play("a");
    EXPECT_EQ(animator->currentState().name, "");
    EXPECT_EQ(log.count("broken.json: states[0].length"), 1);

    // A different name is a fresh attempt with its own message, even after the earlier failure.
    animator->controller = "nowhere";
    run(3);
    EXPECT_EQ(log.count("nowhere.json: cannot be read"), 1);
    animator->controller = "../fighter";
    run(1);
    EXPECT_EQ(animator->currentState().name, "") << "names never reach outside the animator directory";
}

TEST(AnimatorExampleTest, TheShippedExampleLoads) {
    auto c = AnimatorController::load(std::string(ZK_DATA_DIR) + "/animators/example.json");
    EXPECT_EQ(c->name(), "example");
    // defaultState() is an index into states(), cast because the subscript is unsigned.
    EXPECT_EQ(c->states()[static_cast<std::size_t>(c->defaultState())].name, "idle");
}

} // namespace
} // namespace zk
