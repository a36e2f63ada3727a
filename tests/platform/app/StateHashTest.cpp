// The state hash: what it sees, what it lets pass, and that its value stays put from build to
// build (recordings carry it).
#include "platform/app/StateHash.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zk {
namespace {

class StateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::openInMemory();
        Time::reset();
    }
    void TearDown() override { Prefs::close(); }

    // A robot with an arm (turned) and a head, and a lamp; names of several lengths, the
    // longest past two words.
    struct Scene {
        World world;
        GameObject* robot;
        GameObject* arm;
        GameObject* head;
        GameObject* lamp;
        Scene() {
            robot = &world.createObject("Robot");
            robot->transform().setLocalPosition(Vec3(2, 0, -3));
            arm = &world.createObject("Arm", &robot->transform());
            arm->transform().setLocalPosition(Vec3(0.5f, 1.25f, 0));
            arm->transform().setLocalRotation(Quat(Vec3(0, 0.5f, 0.25f)));
            head = &world.createObject("Head of the robot", &robot->transform());
            head->transform().setLocalScale(Vec3(1, 1.5f, 1));
            lamp = &world.createObject("L");
        }
    };
};

TEST_F(StateHashTest, SeesTheStateAndOnlyTheState) {
    const struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool differs;
    } cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"a move within the 1/1024 step", [](Scene& s) { s.robot->transform().setLocalPosition(Vec3(2.0002f, 0, -3)); }, false},
        {"-0 for 0", [](Scene& s) { s.robot->transform().setLocalPosition(Vec3(2, -0.0f, -3)); }, false},
        {"the rotation's negation", [](Scene& s) { s.arm->transform().setLocalRotation(-s.arm->transform().localRotation()); }, false},
        {"a move of 1 cm", [](Scene& s) { s.robot->transform().setLocalPosition(Vec3(2.01f, 0, -3)); }, true},
        {"a turn", [](Scene& s) { s.arm->transform().setLocalRotation(Quat(Vec3(0, 0.51f, 0.25f))); }, true},
        {"a scale", [](Scene& s) { s.head->transform().setLocalScale(Vec3(1, 1.51f, 1)); }, true},
        {"a name", [](Scene& s) { s.head->setName("Head of the robos"); }, true},
        {"a name one NUL longer", [](Scene& s) { s.lamp->setName(std::string("L\0", 2)); }, true},
        {"an object switched off", [](Scene& s) { s.head->setActive(false); }, true},
        {"a child under another parent, same world pose",
         [](Scene& s) { s.head->transform().setParent(&s.arm->transform()); }, true},
        {"a new object", [](Scene& s) { s.world.createObject("GameObject"); }, true},
        {"a saved preference", [](Scene&) { Prefs::setInt("LevelOpen", 2); }, true},
        {"one more frame", [](Scene& s) { s.world.step(1.0 / 60); }, true},
    };
    Scene reference;
    const std::uint64_t before = StateHash::of(reference.world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::deleteKey("LevelOpen");
        Time::reset();
        Scene s;
        ASSERT_EQ(StateHash::of(s.world), before) << "the same scene built again";
        c.change(s);
        EXPECT_EQ(StateHash::of(s.world) != before, c.differs);
    }
}

// The value itself: a change here breaks the checks of every recording made before it, so it
// must be meant (and docs/input-scripts.md say so).
TEST_F(StateHashTest, KeepsItsValueFromBuildToBuild) {
    Scene s;
    Prefs::setInt("LevelOpen", 3);
    EXPECT_EQ(StateHash::hex(StateHash::of(s.world)), "be2072722dc14120");
}

// A soak of 470,000 seconds kept every hash (3 MB, read as growth); now the last hour and a
// digest of all, so two long runs still compare.
TEST_F(StateHashTest, ALongRunKeepsTheLastHourAndADigestOfEverySecond) {
    Scene s;
    StateHash a, b;
    const long long seconds = StateHash::kKeptSeconds + 500;
    for (long long i = 1; i <= seconds; ++i) {
        Time::advance(1.0, 1.0);
        s.lamp->transform().setLocalPosition(Vec3(static_cast<float>(i % 7), 0, 0));
        ASSERT_TRUE(a.afterFrame(s.world));
        if (i == 200) s.lamp->transform().setLocalPosition(Vec3(0, 9, 0)); // b's second 200 differs
        ASSERT_TRUE(b.afterFrame(s.world));
    }
    EXPECT_EQ(a.seconds(), static_cast<std::uint64_t>(seconds));
    EXPECT_EQ(a.recent().size(), StateHash::kKeptSeconds);
    EXPECT_EQ(a.recent().back(), StateHash::of(s.world));
    EXPECT_EQ(a.recent().items(), b.recent().items()) << "the last hour is the same";
    EXPECT_NE(a.digest(), b.digest()) << "the digest still tells the runs apart";
}

TEST(Recent, KeepsTheLastOnesAndCountsAll) {
    Recent<int> r(3);
    for (int i = 1; i <= 10; ++i) r.push(i);
    EXPECT_EQ(r.count(), 10u);
    EXPECT_EQ(r.items(), (std::deque<int>{8, 9, 10}));
}

} // namespace
} // namespace zk
