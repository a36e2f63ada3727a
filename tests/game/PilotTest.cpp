// The autopilot's hands and its way-finding, on a small screen and a small map of their own.
#include "game/PilotControls.h"
#include "game/PilotRoute.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace zk {

// Counts the taps that reach it, by operation.
class PilotProbe : public Behaviour {
    ZK_TYPE(PilotProbe)
    static std::vector<std::string>& calls() {
        // This list is static and outlives each test's world, so SetUp has to clear it, or one
        // test's taps would count in the next.
        static std::vector<std::string> c;
        return c;
    }
    static void describe(TypeBuilder<PilotProbe>& t) {
        // These names are the strings that button() writes into a binding and that hands.find()
        // and hands.press() are asked for.
        t.op("Play", &PilotProbe::Play);
        t.op("OpenLevel", &PilotProbe::OpenLevel);
    }
    void Play() { calls().push_back("Play"); }
    // The argument becomes part of the entry, so a tap on the wrong level's button shows: 2 gives
    // "OpenLevel 2".
    void OpenLevel(int n) { calls().push_back("OpenLevel " + std::to_string(n)); }
};
ZK_DEFINE_TYPE(PilotProbe, "PilotProbe")

namespace {

class PilotControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time and Input are shared by the whole process, so a clock or a held finger left by an
        // earlier test has to go before the first frame.
        Time::reset();
        Input::reset();
        PilotProbe::calls().clear();
        probe = &world.createObject("Probe");
        probe->addComponent<PilotProbe>();
        root = &world.createObject("Canvas");
        root->addComponent<Canvas>();
    }
    void TearDown() override { Input::reset(); }

    // A button at `at` (pixels from the bottom left at 1280 x 720) whose click calls `op`.
    Button& button(const char* name, Vec2 at, const char* op, int number = 0) {
        GameObject& o = world.createObject(name, &root->transform());
        auto* rt = o.addComponent<RectTransform>();
        // With anchors and pivot in the bottom left corner, `at` is the button's own bottom left
        // corner: {300, 100} covers x 300 to 400 and y 100 to 160.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {100, 60};
        rt->setAnchoredPosition(at);
        o.addComponent<Image>();
        auto* b = o.addComponent<Button>();
        ButtonBinding binding;
        binding.target = probe;
        binding.op = op;
        // Zero stands for "no argument", so this helper cannot bind a call with the number 0.
        if (number) binding.argType = "int", binding.intArg = number;
        b->onClick.bindings.push_back(binding);
        return *b;
    }
    // One frame in the order the hands rely on: input is taken in, the world and its UI react to
    // it, and then the hands move on with their tap.
    void frame() {
        Input::beginFrame();
        world.step(1.0 / 60);
        hands.afterFrame();
    }

    // The UI and the hands are built on the world, so it is declared before them and destroyed
    // after them.
    World world;
    UiSystem ui{world};
    PilotControls hands{world};
    GameObject* probe = nullptr;
    GameObject* root = nullptr;
};

TEST_F(PilotControlsTest, FindsButtonsByWhatTheyCallAndOnlyWhileAFingerCouldPressThem) {
    Button& play = button("Play", {100, 100}, "Play");
    Button& two = button("Level2", {300, 100}, "OpenLevel", 2);
    Button& three = button("Level3", {500, 100}, "OpenLevel", 3);
    Button& hidden = button("Hidden", {700, 100}, "Play");
    hidden.gameObject().setActive(false);
    EXPECT_EQ(hands.find("Play"), &play);
    EXPECT_EQ(hands.find("OpenLevel", 3), &three);
    EXPECT_EQ(hands.find("OpenLevel", 2), &two);
    EXPECT_EQ(hands.find("OpenLevel", 4), nullptr);
    EXPECT_EQ(hands.find("Skip"), nullptr);

    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // Each case breaks just one condition for a press; the loop then undoes it and expects the
    // button to be found again, so no case hides behind the one before.
    const Case cases[] = {
        {"not interactable", [&] { play.interactable = false; }},
        {"disabled", [&] { play.setEnabled(false); }},
        {"folded to nothing", [&] { play.transform().setLocalScale({0, 0, 1}); }},
        {"off the screen", [&] { play.transform().setLocalPosition({-500, 100, 0}); }},
        {"under a panel", [&] {
             GameObject& cover = world.createObject("Cover", &root->transform());
             auto* rt = cover.addComponent<RectTransform>();
             // Anchors from {0, 0} to {1, 1} with no size of its own stretch the cover over the
             // whole canvas, and so over the button.
             rt->anchorMin = rt->pivot = {0, 0};
             rt->anchorMax = {1, 1};
             rt->sizeDelta = {0, 0};
             cover.addComponent<Image>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 where = play.transform().localPosition();
        c.spoil();
        EXPECT_EQ(hands.find("Play"), nullptr);
        // All four properties are put back whichever case ran, which changes nothing for those it
        // left alone.
        play.interactable = true;
        play.setEnabled(true);
        play.transform().setLocalScale({1, 1, 1});
        play.transform().setLocalPosition(where);
        if (GameObject* cover = world.find("Canvas/Cover")) {
            world.destroy(*cover);
            // No frame runs in this loop, so the end-of-frame work that follows a destroy is
            // called by hand before the next search.
            world.endFrame();
        }
        EXPECT_EQ(hands.find("Play"), &play);
    }
}

TEST_F(PilotControlsTest, ATapGoesThroughTheInputQueueAndTakesTwoFrames) {
    button("Level2", {300, 100}, "OpenLevel", 2);
    button("Play", {100, 100}, "Play");
    frame();
    ASSERT_TRUE(hands.press("OpenLevel", 2));
    EXPECT_TRUE(hands.tapping());
    EXPECT_FALSE(hands.press("Play")) << "one finger, one tap at a time";
    EXPECT_TRUE(PilotProbe::calls().empty()) << "nothing happens until the frames see the finger";
    frame(); // down
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_TRUE(PilotProbe::calls().empty());
    frame(); // up: the click
    EXPECT_EQ(PilotProbe::calls(), std::vector<std::string>{"OpenLevel 2"});
    EXPECT_FALSE(hands.tapping());
    ASSERT_TRUE(hands.press("Play"));
    frame();
    frame();
    EXPECT_EQ(PilotProbe::calls(), (std::vector<std::string>{"OpenLevel 2", "Play"}));
    // Three presses were tried, but the one refused during the first tap does not count as an
    // action.
    EXPECT_EQ(hands.actions(), 2);
}

TEST_F(PilotControlsTest, TheStickIsTheGamepadsAndAPushFromRestIsOneAction) {
    hands.hold({0.5f, 2.0f});
    frame();
    // Each axis is limited by itself: {0.5, 2} becomes {0.5, 1} and is not scaled down to length
    // 1.
    EXPECT_EQ(Input::gamepadStick(), Vec2(0.5f, 1.0f)) << "held within the stick's travel";
    hands.hold({-0.5f, 1.0f}); // steering while held
    hands.hold({0, 0});
    hands.hold({0, 1});
    // The first push from rest counts 1, steering to {-0.5, 1} adds nothing, {0, 0} is rest again,
    // and {0, 1} counts 2.
    EXPECT_EQ(hands.actions(), 2);
    hands.letGo();
    EXPECT_EQ(Input::gamepadStick(), Vec2(0, 0));
}

// A 40 x 40 floor with a wall across its middle (x = 0, z from -8 to 8).
NavMesh wallMap() {
    NavGeometry g;
    g.addPlane(Vec3(0), Vec2(20, 20));
    // The sizes are half extents, so the box is 1 thick, 3 high and 16 long, and its centre at y =
    // 1.5 stands it on the floor.
    g.addBox(Vec3(0, 1.5f, 0), Vec3(0.5f, 1.5f, 8));
    return NavMesh::build(g);
}

TEST(PilotRoute, GoesAroundWallsAndPlansAgainWhenTheGoalMoves) {
    const NavMesh mesh = wallMap();
    ASSERT_TRUE(mesh.isValid());
    PilotRoute route;
    const Vec3 from(-10, 0, 0), goal(10, 0, 0);
    route.update(&mesh, from, goal, 0);
    const Vec3 aim = route.aim(from, 0.8f);
    // The wall ends at z = 8 and z = -8 and both ways round are equally long, so only the distance
    // from the middle is checked.
    EXPECT_GT(std::abs(aim.z), 7.5f) << "the first corner is at an end of the wall";
    // The straight line is 20, while going by an end of the wall takes at least about 2 * sqrt(10²
    // + 8²) = 25.6, well past the 21 asked for here.
    EXPECT_GT(route.remaining(from), flatDistance(from, goal) + 1);

    // Walking on to that corner moves the aim to the goal side.
    const Vec3 atCorner(aim.x, 0, aim.z);
    const Vec3 next = route.aim(atCorner, 0.8f);
    EXPECT_GT(flatDistance(next, aim), 0.8f);
    // The next aim may be the wall's second corner and not yet the goal, so it only must not lie
    // back towards the start.
    EXPECT_GE(next.x, aim.x);

    // The goal walks off behind the walker's back: a new way to it.
    const Vec3 behind(-15, 0, 0);
    route.update(&mesh, atCorner, behind, 0.1f);
    // Nothing stands between the wall's end and the new goal, so the way left is about the
    // straight distance; a kept old route would still lead to x = 10.
    EXPECT_NEAR(route.remaining(atCorner), flatDistance(atCorner, behind), 0.5f);

    // No mesh: the straight line.
    PilotRoute straight;
    straight.update(nullptr, from, goal, 0);
    EXPECT_EQ(straight.aim(from, 0.8f), goal);
    EXPECT_FLOAT_EQ(straight.remaining(from), 20);
}

} // namespace
} // namespace zk
