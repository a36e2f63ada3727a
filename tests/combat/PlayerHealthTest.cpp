/*
 * Runs the player's health system in a hand-built scene and checks the two bars, repair, the
 * player's death and what the end of life sets off. Tests write Life or the static bloodLife
 * directly and step the world; the health system then updates the bars, and once Life is gone the
 * player object removes itself and leaves its effects. Half a second of game time later the game
 * freezes and the ending is called. The health system starts on the first step, not when it is
 * added, so several tests step once before setting values.
 */
#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "mission/CustomContoller.h"
#include "mission/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace zk {
namespace {

// Seconds per step, coarse enough that the half second between death and the ending is 5 steps.
constexpr double kDt = 0.1;

// The game manager with its health system, and the parts of the mission controller that the
// failure path touches.
class PlayerHealthTest : public ::testing::Test {
protected:
    // Builds only the objects the failure path reaches. The controller is added and disabled
    // before its fields are filled in, and the health system comes last, with its bars assigned
    // before the first step starts it.
    void SetUp() override {
        Time::reset();
        LevelManager::choose(LevelManager{}, 5);
        camera = &world.createObject("Main Camera");
        camera->setTag("MainCamera");
        healtbar = &world.createObject("HealthBar");
        controlls = &world.createObject("Controls");
        GameObject& map = world.createObject("MiniMap");
        GameObject& frame = world.createObject("Frame", &map.transform());
        GameObject& view = world.createObject("View", &map.transform());
        // Takes the place of child 0, so that Marker is child 1 of Frame, which is itself child 0
        // of the map. The failure path finds the needle by these positions, so the order of
        // creation matters.
        world.createObject("Back", &frame.transform());
        GameObject& marker = world.createObject("Marker", &frame.transform());
        for (GameObject* o : {&map, &frame, &view, &marker}) {
            auto* image = o->addComponent<Image>();
            image->setEnabled(false);
            mapImages.push_back(image);
        }
        GameObject& lose = world.createObject("LoseDialog");
        // The message is the dialog's first child, which is where the lose text is written.
        loseText = world.createObject("Message", &lose.transform()).addComponent<Text>();
        lose.setActive(false);
        {
            // Only the fields the failure path uses are set; the controller's own set-up has
            // nothing to work with here and is not under test.
            LogCapture quiet;
            controller = camera->addComponent<CustomContoller>();
            controller->setEnabled(false);
        }
        controller->healtbar = healtbar;
        controller->controlls = controlls;
        controller->miniMap = &map;
        controller->loseDialog = &lose;

        GameObject& gm = world.createObject("GameManager");
        greenBar = world.createObject("Green").addComponent<Image>();
        bloodBar = world.createObject("Blood").addComponent<Image>();
        // Neither empty nor full, so a bar found at 1 after the first step was filled by the
        // start.
        greenBar->setFillAmount(0.3f);
        bloodBar->setFillAmount(0.3f);
        health = gm.addComponent<PlayerHealthSystem>();
        health->greenBar = greenBar;
        health->bloodBar = bloodBar;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

    World world;
    GameObject* camera = nullptr;
    GameObject* healtbar = nullptr;
    GameObject* controlls = nullptr;
    std::vector<Image*> mapImages;
    Text* loseText = nullptr;
    CustomContoller* controller = nullptr;
    Image* greenBar = nullptr;
    Image* bloodBar = nullptr;
    PlayerHealthSystem* health = nullptr;
};

TEST_F(PlayerHealthTest, StartFillsBothBarsAndTheBarFollowsLifeBelowFull) {
    // bloodLife is static and survives a change of scene, so the start has to overwrite it.
    PlayerHealthSystem::bloodLife = 0.2f; // left over from an earlier scene
    world.step(kDt);
    EXPECT_EQ(greenBar->fillAmount(), 1.0f);
    // One step drains 0.005 * 0.1 = 0.0005, leaving 0.9995: the reset and the first drain happen
    // in the same step.
    EXPECT_NEAR(PlayerHealthSystem::bloodLife, 1.0f - 0.005f * kDt, 1e-6f) << "reset at start, then drained";
    EXPECT_NEAR(bloodBar->fillAmount(), PlayerHealthSystem::bloodLife, 1e-6f);

    struct Case {
        float life, bar, lifeAfter;
    };
    // 0.25 stands for "not written".
    const Case cases[] = {{1.0f, 0.25f, 1.0f}, {0.999f, 0.999f, 0.999f}, {0.4f, 0.4f, 0.4f}, {-3.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        greenBar->setFillAmount(0.25f);
        health->Life = c.life;
        world.step(kDt);
        EXPECT_FLOAT_EQ(greenBar->fillAmount(), c.bar);
        EXPECT_FLOAT_EQ(health->Life, c.lifeAfter);
    }
}

// The bar follows the level, within empty and full.
// A robot that repairs mends its Life in game time up to full (the bar then full too), and
// never once it is down.
TEST_F(PlayerHealthTest, RepairMendsLifeUpToFullButNotTheDead) {
    struct Case {
        float life, repair, after; // Life after three steps of 0.1 s
    };
    // Three steps are 0.3 s, so a repair of 0.1 adds 0.03: 0.5 becomes 0.53, and 0.99 stops at 1
    // instead of 1.02. The dead case is last, and 0.3 s ends before the freeze at half a second.
    for (const Case& c : {Case{0.5f, 0, 0.5f}, Case{0.5f, 0.1f, 0.53f}, Case{0.99f, 0.1f, 1}, Case{0, 0.1f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.life << " mending " << c.repair);
        health->Life = c.life;
        health->repair = c.repair;
        steps(3);
        EXPECT_NEAR(health->Life, c.after, 1e-5f);
        // For the case that reaches full, the bar must be written on the step that gets there,
        // since a Life already at full does not update it.
        EXPECT_NEAR(greenBar->fillAmount(), c.after, 1e-5f);
    }
}

TEST_F(PlayerHealthTest, BloodDrainsInGameTimeWithoutBounds) {
    // Lets the start run first; otherwise it would reset the value set on the next line.
    world.step(kDt);
    PlayerHealthSystem::bloodLife = 1;
    for (int i = 0; i < 1000; ++i) world.step(kDt); // 100 s
    // 1000 steps are 100 s, and 100 * 0.005 is half the bar.
    EXPECT_NEAR(PlayerHealthSystem::bloodLife, 0.5f, 1e-3f);
    EXPECT_NEAR(bloodBar->fillAmount(), 0.5f, 1e-3f);
    for (int i = 0; i < 1000; ++i) world.step(kDt);
    EXPECT_NEAR(PlayerHealthSystem::bloodLife, 0.0f, 1e-3f);
    Time::setTimeScale(0);
    steps(100);
    EXPECT_NEAR(PlayerHealthSystem::bloodLife, 0.0f, 1e-3f) << "held while frozen";
    Time::setTimeScale(1);
    steps(100);
    // Another 10 s takes 0.05 more. The value itself goes below 0 and above 1; only the bar's fill
    // is held between them.
    EXPECT_NEAR(PlayerHealthSystem::bloodLife, -0.05f, 1e-3f);
    EXPECT_EQ(bloodBar->fillAmount(), 0.0f);
    PlayerHealthSystem::bloodLife = 1.6f; // animals killed
    world.step(kDt);
    EXPECT_EQ(bloodBar->fillAmount(), 1.0f);
}

TEST_F(PlayerHealthTest, PlayerDeathLeavesItsEffectsUnderTheGameManager) {
    GameObject& effect = world.createTemplateObject("Explosion");
    GameObject& splash = world.createTemplateObject("BloodSplash");
    GameObject& player = world.createObject("Robot");
    player.setTag("Player");
    player.transform().setPosition({4, 1, -2});
    player.transform().setEulerAngles({0, 90, 0});
    auto* death = player.addComponent<PlayerDeath>();
    death->dieEffect = Template{&effect};
    death->blood = Template{&splash};
    // Set before the first step so that the start has something to clear.
    death->isPickedKid = true;
    Ref<GameObject> alive(&player);
    steps(3);
    EXPECT_FALSE(death->isPickedKid) << "cleared at start";
    EXPECT_TRUE(alive);

    health->Life = 0;
    // A single step is enough: the player notices Life at 0, leaves its effects and is destroyed
    // within it.
    world.step(kDt);
    EXPECT_FALSE(alive);
    GameObject* gm = world.find("GameManager");
    GameObject* boom = world.find("Explosion(Clone)");
    GameObject* blood = world.find("BloodSplash(Clone)");
    ASSERT_TRUE(boom && blood);
    EXPECT_EQ(boom->transform().parent(), &gm->transform());
    // Under the game manager the effects outlive the player that made them.
    EXPECT_EQ(blood->transform().parent(), &gm->transform());
    EXPECT_LT(glm::distance(boom->transform().position(), Vec3(4, 1, -2)), 1e-4f);
    // The splash appears 3 units above the player, at y = 4, while the explosion is at the
    // player's own position.
    EXPECT_LT(glm::distance(blood->transform().position(), Vec3(4, 4, -2)), 1e-4f);
    // A yaw of 90 degrees turns forward from +Z to +X.
    EXPECT_NEAR(blood->transform().forward().x, 1.0f, 1e-4f) << "with the player's rotation";
}

TEST_F(PlayerHealthTest, CarPickButtonWhileInACarsTrigger) {
    // Only this test needs trigger contacts, so the physics world is created here and not in the
    // fixture.
    PhysicsWorld physics{world};
    GameObject& button = world.createObject("CarPick");
    button.setActive(false);
    GameObject& player = world.createObject("Robot");
    player.addComponent<SphereCollider>()->setTrigger(true);
    player.addComponent<PlayerDeath>()->carPickButton = &button;
    struct Case {
        const char* tag;
        bool shown;
    };
    const Case cases[] = {{"car", true}, {"Enemy", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& other = world.createObject("Other");
        other.setTag(c.tag);
        // Starts out of reach, so that moving it to the player is a real entry into the trigger,
        // and moving it back a real exit.
        other.transform().setPosition({10, 0, 0});
        other.addComponent<BoxCollider>()->setSize(Vec3(2));
        steps(2);
        other.transform().setPosition({0, 0, 0}); // drives up to the player
        steps(2);
        EXPECT_EQ(button.activeSelf(), c.shown);
        other.transform().setPosition({10, 0, 0}); // and away
        steps(2);
        EXPECT_FALSE(button.activeSelf());
        // Removed, with a step for it to take effect, so that the next case has only its own
        // object near the player.
        world.destroy(other);
        steps(1);
    }
}

} // namespace
} // namespace zk

namespace zk {

// Stands in for another scene's controller: it counts the calls and records the time scale at the
// moment of the call, which shows whether the freeze came first.
class PlayerHealthTestEnding : public Behaviour {
    ZK_TYPE(PlayerHealthTestEnding)
public:
    int calls = 0;
    // A value the clock does not take, so a call that never came cannot pass for a frozen game.
    float timeScaleThen = -1;
    void GameOver() {
        ++calls;
        timeScaleThen = Time::timeScale();
    }
    static void describe(TypeBuilder<PlayerHealthTestEnding>& t) {
        // The binding finds the method by this name, so it must match the op string set in the
        // test.
        t.op("GameOver", &PlayerHealthTestEnding::GameOver);
    }
};
ZK_DEFINE_TYPE(PlayerHealthTestEnding, "PlayerHealthTestEnding")

namespace {

// A scene run by another controller says what the end of life calls: the robot mission's lose
// dialog stays shut, the game freezes after the same half second, and the binding is called once.
TEST_F(PlayerHealthTest, TheEndOfLifeCallsTheScenesOwnBindings) {
    auto* ending = world.createObject("Dialogs").addComponent<PlayerHealthTestEnding>();
    ButtonBinding call;
    call.target = &ending->gameObject();
    call.op = "GameOver";
    health->onLifeOut.bindings.push_back(call);
    // Starts the health system while Life is still full.
    steps(1);
    health->Life = 0;
    // Five steps bring the time to the edge of the half second with no call yet; the two after
    // them carry it past.
    steps(5);
    EXPECT_EQ(ending->calls, 0) << "half a second later";
    steps(2);
    EXPECT_EQ(ending->calls, 1);
    EXPECT_EQ(ending->timeScaleThen, 0);
    EXPECT_TRUE(healtbar->activeSelf()) << "the robot mission's path is not taken";
    // With the clock running again Life is still 0, and 2 more seconds must not bring a second
    // call.
    Time::setTimeScale(1);
    steps(20);
    EXPECT_EQ(ending->calls, 1);
}

} // namespace
} // namespace zk
