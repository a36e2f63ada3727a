/*
 * Checks how GameDialogs swaps the player between three bodies, by buttons that go straight to one
 * and by a cycle that steps through all three. The tests start play in scene 3, park the active
 * body at a known place with Forms, trigger a switch, and compare bodies, panels, portrait, camera
 * target and spawners with what is expected. The two ways of switching keep separate state: the
 * direct buttons leave transfarmCount alone, while the cycle leaves the spawners' targets and the
 * button colours alone. moveActive() has to come before the switch it measures.
 */
#include "camera/SmoothFollow.h"
#include "controllers/GameDialogs.h"
#include "mission/JoystickEvent.h"
#include "opponents/spawners/AnimalSpawner.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PoliceSpawner.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "support/TimedFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zk {
using test::TimedFixture;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Vec3 kPlace{4, 7, -3};

enum Form { Boy, WolfBoy, Wolf };
// The tables from here down are indexed by Form, so their entries must keep the enum's order:
// index 1 gives WolfBoy, its panel, its portrait and its buttons.
const char* const kBodies[] = {"SimpleBoy", "WolfBoy", "Wolf"};
const char* const kPanels[] = {"Canvas/SimpleBoyControls", "Canvas/WolfBoyControls", "Canvas/WolfControls"};
const char* const kFaces[] = {"boy-face", "wolf-boy-face", "wolf-face"};
// The button each direct switch greys: the wolf boy's is the fire button.
const char* const kButtons[] = {"Canvas/SimpleButton", "Canvas/ShootButton", "Canvas/WolfButton"};
const char* const kSwitches[] = {"Canvas/SimpleButton", "Canvas/WolfBoyButton", "Canvas/WolfButton"};

class Forms {
public:
    explicit Forms(TimedFixture& t) : t_(t) {}
    GameObject& body(int f) const { return t_.object(kBodies[f]); }
    Color colour(const char* button) const { return t_.object(button).getComponent<Image>()->color; }
    // Puts the active form somewhere of its own, turned, so that placements can be seen.
    void moveActive() const {
        // Inactive bodies stay where they are, so it is the outgoing form that brings the known
        // place and turn into the switch.
        for (int f : {Boy, WolfBoy, Wolf})
            if (body(f).activeSelf()) body(f).transform().setPositionAndRotation(kPlace, quatFromEuler({0, 60, 0}));
    }
    // Only `f` is active, it is the fighter everyone follows, its panel and portrait show.
    void expectActive(int f, bool spawnersFollow) const {
        // Looping over all three forms also catches a body or panel left on beside the right one.
        for (int g : {Boy, WolfBoy, Wolf}) {
            EXPECT_EQ(body(g).activeSelf(), g == f) << kBodies[g];
            EXPECT_EQ(t_.active(kPanels[g]), g == f) << kPanels[g];
        }
        GameObject* fighter = &body(f);
        EXPECT_EQ(t_.dialogs->fighter.get(), fighter);
        EXPECT_EQ(t_.camera->getComponent<JoystickEvent>()->person.get(), fighter);
        // The camera follows the form's third child, not its root, so that child has to stay at
        // index 2 in the test scene.
        EXPECT_EQ(t_.camera->getComponent<SmoothFollow>()->target.get(), fighter->transform().child(2));
        EXPECT_EQ(t_.object("Canvas/Face").getComponent<Image>()->sprite.name, kFaces[f]);
        // The cycle does not touch the spawners' Player, so its test passes false and stops here.
        if (!spawnersFollow) return;
        GameObject& manager = t_.object("GameManager");
        EXPECT_EQ(manager.getComponent<EnemySpawner>()->Player.get(), fighter);
        EXPECT_EQ(manager.getComponent<PoliceSpawner>()->Player.get(), fighter);
        EXPECT_EQ(manager.getComponent<AnimalSpawner>()->Player.get(), fighter);
    }
    // `drop` is measured down the y axis from kPlace: a drop of 5 expects y = 7 - 5 = 2, with x
    // and z unchanged.
    void expectPlacedAt(int f, float drop) const {
        const Transform& placed = body(f).transform();
        EXPECT_NEAR(glm::distance(placed.position(), kPlace - Vec3(0, drop, 0)), 0, 1e-4f);
        // A quaternion and its negation are the same turn, so the dot product may be 1 or -1; abs
        // accepts both.
        EXPECT_NEAR(std::abs(glm::dot(placed.rotation(), quatFromEuler({0, 60, 0}))), 1, 1e-5f);
    }

private:
    TimedFixture& t_;
};

// Takes the scene to running play. The first frame lets the components start before the button is
// clicked, and the second lets the effects of the click settle.
void play(TimedFixture& t) {
    t.open(3);
    t.frame();
    t.click("Canvas/MissionPanel/Play");
    t.frame();
}

} // namespace

class GameDialogsFormsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error || l.level == LogLevel::Warning) ADD_FAILURE() << "unexpected: " << l.text;
    }
    // The fixture is constructed before the test body, so TearDown sees the messages of the whole
    // test.
    LogCapture log;
};

TEST_F(GameDialogsFormsTest, DirectSwitchesTakeThePlaceOfTheFormTheyReplaceDroppingOnlyFromTheWolf) {
    struct Case {
        int from, to;
        float drop;
    };
    // These are all six ordered pairs of different forms; the two that leave the wolf expect a
    // drop of 5, the others 0.
    const Case cases[] = {
        {Boy, Wolf, 0},   {Boy, WolfBoy, 0}, {WolfBoy, Wolf, 0},
        {WolfBoy, Boy, 0}, {Wolf, Boy, 5},    {Wolf, WolfBoy, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << kBodies[c.from] << " to " << kBodies[c.to]);
        // A new fixture per pair keeps the count at its starting 1 and the colours of one switch
        // out of the next.
        TimedFixture t;
        play(t);
        Forms forms(t);
        // Play begins with the boy, so only the other two need a click to become the form that is
        // replaced.
        if (c.from != Boy) t.click(kSwitches[c.from]);
        forms.moveActive();
        t.click(kSwitches[c.to]);
        forms.expectActive(c.to, true);
        forms.expectPlacedAt(c.to, c.drop);
        for (int b : {Boy, WolfBoy, Wolf}) {
            EXPECT_EQ(forms.colour(kButtons[b]), b == c.to ? kGrey : kWhite) << kButtons[b];
        }
        EXPECT_EQ(t.dialogs->transfarmCount, 1) << "the cycle keeps its own state";
    }
}

TEST_F(GameDialogsFormsTest, ADirectSwitchToTheActiveFormChangesNothing) {
    for (int f : {Boy, WolfBoy, Wolf}) {
        SCOPED_TRACE(kBodies[f]);
        TimedFixture t;
        play(t);
        Forms forms(t);
        if (f != Boy) t.click(kSwitches[f]);
        forms.moveActive();
        // A colour that is neither white nor grey, so that a repaint of either kind would show.
        const Color odd{0.1f, 0.2f, 0.3f, 1};
        for (const char* b : kButtons) t.object(b).getComponent<Image>()->color = odd;
        // The dog takes the fighter's place here; had the click gone through with a switch, the
        // field would point at a form again.
        t.dialogs->fighter = &t.object("Dog");
        t.click(kSwitches[f]);
        for (const char* b : kButtons) EXPECT_EQ(forms.colour(b), odd) << b;
        EXPECT_EQ(t.dialogs->fighter.get(), &t.object("Dog"));
        forms.expectPlacedAt(f, 0);
    }
}

TEST_F(GameDialogsFormsTest, TheCycleGoesBoyWolfBoyWolfAndBackAndFalseInTheWolfDoesNothing) {
    struct Step {
        bool isWolf;
        int count;   // transfarmCount after the step
        int active;  // the form then
        float drop;  // how much lower than the form before it stands; < 0: nothing happened
    };
    // Traced from count 1: true climbs to 2 and 3 and then wraps to 1, while false steps from 2 to
    // 1 and does nothing at 3. Leaving the wolf by the wrap is the one step that drops by 5.
    const Step steps[] = {
        {true, 2, WolfBoy, 0}, {true, 3, Wolf, 0}, {false, 3, Wolf, -1}, {true, 1, Boy, 5},
        {false, 2, WolfBoy, 0}, {false, 1, Boy, 0},
    };
    TimedFixture t;
    play(t);
    Forms forms(t);
    // Neither the spawners' aim nor the button colours belong to the cycle.
    GameObject& dog = t.object("Dog");
    t.object("GameManager").getComponent<EnemySpawner>()->Player = &dog;
    const Color simpleColour = forms.colour("Canvas/SimpleButton");
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << (s.isWolf ? "true" : "false") << " to " << s.count);
        forms.moveActive();
        if (s.isWolf) t.click("Canvas/CycleButton");
        else t.dialogs->Transfarm(false);
        EXPECT_EQ(t.dialogs->transfarmCount, s.count);
        forms.expectActive(s.active, false);
        // The -1 step still checks that the wolf stays active, but it has no new placement to
        // compare.
        if (s.drop >= 0) forms.expectPlacedAt(s.active, s.drop);
        EXPECT_EQ(t.object("GameManager").getComponent<EnemySpawner>()->Player.get(), &dog);
        EXPECT_EQ(forms.colour("Canvas/SimpleButton"), simpleColour);
    }
}

TEST_F(GameDialogsFormsTest, AfterADirectSwitchTheCycleGoesOnFromTheStateItLastReached) {
    TimedFixture t;
    play(t);
    Forms forms(t);
    t.dialogs->Transfarm(true); // state 2, the wolf boy
    t.click(kSwitches[Wolf]);
    // The wolf is the active form now, so this moves the wolf and leaves the wolf boy's position,
    // read below, as it was.
    forms.moveActive();
    // State 2 with false puts the boy where the wolf boy was left, and ends at state 1.
    const Vec3 wolfBoyLeftAt = forms.body(WolfBoy).transform().position();
    t.dialogs->Transfarm(false);
    EXPECT_EQ(t.dialogs->transfarmCount, 1);
    EXPECT_TRUE(forms.body(Boy).activeSelf());
    EXPECT_NEAR(glm::distance(forms.body(Boy).transform().position(), wolfBoyLeftAt), 0, 1e-4f);
    EXPECT_TRUE(forms.body(Wolf).activeSelf()) << "a step away from the wolf leaves the third form alone";
}

} // namespace zk
