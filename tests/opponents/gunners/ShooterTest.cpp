/*
 * Checks how a Shooter chooses its target, moves, strikes and dies, and then the key-fired gun,
 * the flying bullet and the hit detector. The fixture supplies what a gunner deals with: a game
 * manager with score and player health, a camera and a death effect. Tests place gunners, rivals
 * and a player by tag and position, run frames of 0.02 s and read the target, animator flags,
 * lives and global counters. Many tables call world.clear() and then SetUp() for each case, which
 * rebuilds the scene and resets the counters. Where a drain is measured, a first frame lets the
 * gunner settle on its target before the baseline is read.
 */
#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "game/GameStatics.h"
#include "mission/CustomContoller.h"
#include "mission/ScoreMeter.h"
#include "opponents/projectiles/Bullet.h"
#include "opponents/projectiles/CollisionDetection.h"
#include "opponents/gunners/EnemybulletShooter.h"
#include "opponents/gunners/FireController.h"
#include "opponents/gunners/Shooter.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double kDt = 0.02;

// Both parameters start false, so reading true proves that the gunner set it.
constexpr const char* kCharacter = R"({
  "defaultState": "Idle",
  "parameters": { "Attacking": false, "canidle": false },
  "states": [ { "name": "Idle", "tag": "idle", "length": 1.0, "loop": true } ]
})";

// Settings for one gunner, written with designated initialisers. Those must follow the order of
// the fields, so a new field has to fit the order used at the calls.
struct GunnerSpec {
    Vec3 at{0, 0, 0};
    float lives = 100;
    float damage = 10;
    float minAttackDistance = 10;
    float castleStoppingDistance = 10;
    // Goes to the NavMeshAgent, not the Shooter. The fighting cases place the opponent at 1.5,
    // inside this 2, to have it attacked rather than approached.
    float stoppingDistance = 2;
    bool helper = false;
    bool police = false;
    bool tank = false;
};

class ShooterTest : public ::testing::Test {
protected:
    // Runs again in the middle of many tests, right after world.clear(). It must therefore rebuild
    // everything the fixture points to and bring the static counters back to their start.
    void SetUp() override {
        Time::reset();
        resetGameStatics();
        AnimationSystem::addController("test-character", AnimatorController::parse(kCharacter, "test-character"));

        gameManager = &world.createObject("GameManager");
        gameManager->addComponent<ScoreMeter>();
        // Only its Life is of interest; its bars are not in these scenes.
        playerHealth = gameManager->addComponent<PlayerHealthSystem>();
        // Switched off, the component still holds Life and armour, which the tests read and set
        // directly.
        playerHealth->setEnabled(false);
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 10, -20});
        cam.addComponent<Camera>();
        dieEffect.root = &world.createTemplateObject("Blood");
    }
    void TearDown() override {
        // Both flags are static, so a test that fails part way must not leave them set for the
        // next one.
        CustomContoller::isGamePaused = false;
        FireController::behiendTheHouse = false;
    }

    // Builds a complete gunner that hunts objects tagged "Rival" and besieges those tagged
    // "Player". Its agent, animator and health bar exist before the Shooter is added, and the
    // settings are filled in before its first frame.
    Shooter& gunner(const GunnerSpec& s, const char* name = "Gunner") {
        GameObject& o = world.createObject(name);
        o.setTag("Enemy");
        o.transform().setPosition(s.at);
        o.addComponent<NavMeshAgent>()->setStoppingDistance(s.stoppingDistance);
        o.addComponent<Animator>()->controller = "test-character";
        // The health bar test finds these two children by name, so the names have to stay as they
        // are.
        GameObject& h = world.createObject("Health", &o.transform());
        world.createObject("Healthbar", &h.transform()).addComponent<Slider>();
        auto* g = o.addComponent<Shooter>();
        g->dieEffect = dieEffect;
        g->attackTag = "Rival";
        g->attackCastleTag = "Player";
        g->lives = s.lives;
        g->damage = s.damage;
        g->minAttackDistance = s.minAttackDistance;
        g->castleStoppingDistance = s.castleStoppingDistance;
        g->amIPlayerHelper = s.helper;
        g->amIPolice = s.police;
        g->isMayPlayerisTank = s.tank;
        return *g;
    }
    GameObject& tagged(const char* tag, const Vec3& at, const std::string& name = "Thing") {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    static Animator& animator(Shooter& s) { return *s.getComponent<Animator>(); }
    static NavMeshAgent& agent(Shooter& s) { return *s.getComponent<NavMeshAgent>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input is advanced before the step, so a key queued just before frames(1) is seen in
            // that same frame.
            Input::beginFrame();
            world.step(kDt);
        }
    }

    // Declared before the world, it is built earlier and destroyed later, and so spans the world's
    // whole life.
    LogCapture log;
    World world;
    GameObject* gameManager = nullptr;
    PlayerHealthSystem* playerHealth = nullptr;
    Template dieEffect;
};

TEST_F(ShooterTest, ARivalIsKeptWithin52UnitsAndOnlyThenReplacedByANearerOne) {
    struct Case {
        float first, second;
        bool switches;
    };
    // The limit includes 52 itself: a rival held at 52 is kept although another stands at 10. At
    // 60 the held one gives way to the newcomer at 30.
    const Case cases[] = {{40, 10, false}, {52, 10, false}, {60, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "held at " << c.first << ", newcomer at " << c.second);
        world.clear();
        SetUp();
        // Out of attack range, so that only the choice is seen.
        Shooter& s = gunner({.minAttackDistance = 1});
        GameObject& held = tagged("Rival", {c.first, 0, 0}, "Held");
        frames(1);
        // Confirms that the first rival is held before the second exists; otherwise the next frame
        // would test a fresh choice, not a switch.
        ASSERT_EQ(s.currentTarget.get(), &held.transform());
        GameObject& newcomer = tagged("Rival", {0, 0, c.second}, "Newcomer");
        frames(1);
        EXPECT_EQ(s.currentTarget.get(), c.switches ? &newcomer.transform() : &held.transform());
    }
}

TEST_F(ShooterTest, AScanTakesTheFirstNearerRivalWithin52UnitsInCreationOrder) {
    struct Case {
        std::vector<float> rivals; // distances, in creation order
        std::size_t chosen;
    };
    // Once one within 52 units is taken it is kept, however near a later one stands; beyond it
    // each nearer one takes its place, and a farther one never does.
    const Case cases[] = {{{50, 10}, 0}, {{60, 30, 10}, 1}, {{80, 60, 70, 55}, 3}, {{90, 100}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rivals.size() << " rivals, the first at " << c.rivals[0]);
        world.clear();
        SetUp();
        Shooter& s = gunner({.minAttackDistance = 1});
        std::vector<GameObject*> rivals;
        for (float d : c.rivals) rivals.push_back(&tagged("Rival", {d, 0, 0}, "Rival"));
        frames(1);
        EXPECT_EQ(s.currentTarget.get(), &rivals[c.chosen]->transform());
    }
}

// A spawned officer is passed over as a target, yet its distance still counts as the one to beat
// for rivals met later in the scan.
TEST_F(ShooterTest, SpawnedPoliceAreNeverChosenYetHideFartherRivals) {
    for (const char* police : {"Police(Clone)", "Police1(Clone)", "Police2(Clone)"}) {
        SCOPED_TRACE(police);
        world.clear();
        SetUp();
        Shooter& s = gunner({.minAttackDistance = 1});
        tagged("Rival", {5, 0, 0}, police);
        // Created after the officer and 20 away against its 5, the robber is not nearer, so the
        // gunner ends up with no target.
        GameObject& farther = tagged("Rival", {20, 0, 0}, "Robber");
        frames(1);
        EXPECT_FALSE(s.currentTarget) << "the officer nearer in the scan blocks the robber";
        world.destroy(farther);
        // This robber also comes after the officer in the scan, but 3 beats 5, so it is chosen.
        // The first of the two frames may still contain the destroyed one.
        tagged("Rival", {3, 0, 0}, "Robber");
        frames(2);
        ASSERT_TRUE(s.currentTarget);
        EXPECT_EQ(s.currentTarget->gameObject().name(), "Robber");
    }
    world.clear();
    SetUp();
    Shooter& s = gunner({.minAttackDistance = 1});
    GameObject& officer = tagged("Rival", {5, 0, 0}, "Police");
    frames(1);
    EXPECT_EQ(s.currentTarget.get(), &officer.transform()) << "only the spawned copies are spared";
}

TEST_F(ShooterTest, ADeathIsCountedOnceForItsSideAndCreditsTheKiller) {
    struct Case {
        const char* what;
        bool helper, police, tank;
        int enemies, police_, scored;
        float effectRise;
    };
    // An officer adds to the police count and not to the enemy counts, but still scores for the
    // killer. A helper's death counts nowhere, though its effect is still spawned.
    const Case cases[] = {
        {"criminal", false, false, false, 1, 0, 1, 0},
        {"tank", false, false, true, 1, 0, 1, 2},
        {"police officer", false, true, false, 0, 1, 1, 0},
        {"player helper", true, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        SetUp();
        // The castle carries a country's name, so the score meter shows whether it was called.
        tagged("Player", {0, 0, 30}, "India(Clone)");
        Shooter& s = gunner({.at = {1, 0, 0}, .lives = 20, .helper = c.helper, .police = c.police, .tank = c.tank});
        frames(1);
        // Taken as a baseline, because only the rise in this country's score matters.
        const int indiaBefore = ScoreMeter::India;
        // The reference turns false once the object is destroyed, which lets the test ask about a
        // gunner that no longer exists.
        Ref<GameObject> body(&s.gameObject());
        // 25 damage against 20 lives overshoots to -5, so death must not depend on reaching an
        // exact value.
        s.ApplyDamage(25);
        EXPECT_EQ(s.targetName, "India(Clone)");
        frames(1);
        EXPECT_FALSE(body) << "gone at the end of the frame of death";
        // Extra frames would reveal a death counted, or an effect spawned, a second time.
        frames(3);
        EXPECT_EQ(CustomContoller::enemyCounter, c.enemies);
        EXPECT_EQ(TimeController::enemyCounter, c.enemies) << "the timed missions count the same kills";
        EXPECT_EQ(TimeController::policeCounter, c.police_);
        EXPECT_EQ(ScoreMeter::India - indiaBefore, c.scored);
        ASSERT_EQ(gameManager->transform().childCount(), 1) << "one death effect, under the game manager";
        const Transform& effect = *gameManager->transform().child(0);
        EXPECT_EQ(effect.gameObject().name(), "Blood(Clone)");
        // The effect stands at the gunner's position plus the rise: the tank's appears at (1, 2,
        // 0), the others' at (1, 0, 0).
        EXPECT_NEAR(glm::distance(effect.position(), Vec3(1, c.effectRise, 0)), 0, 1e-5f);
    }
}

TEST_F(ShooterTest, ADyingGunnerStillStrikesItsCastleInItsLastFrame) {
    GameObject& player = tagged("Player", {1, 0, 0}, "Robot");
    Shooter& s = gunner({.lives = 1.5f, .damage = 10});
    frames(1);
    const float before = playerHealth->Life;
    // Below one life the gunner dies in the next frame. The baseline was read after the first
    // strike, so the loss measured is that of the last frame alone: 10 * 0.005 * 0.02 = 0.001.
    s.lives = 0.5f;
    frames(1);
    EXPECT_EQ(CustomContoller::enemyCounter, 1);
    EXPECT_NEAR(before - playerHealth->Life, 10 * 0.005f * kDt, 1e-7f);
    EXPECT_TRUE(player.activeSelf());
}

TEST_F(ShooterTest, NoStepsAreTakenAtOneLifeOrLess) {
    NavSystem nav;
    world.addSystem(&nav);
    // Agents need a navigation mesh to move on; this flat one is centred on the origin and holds
    // both the gunner at -5 and the rival at 5.
    nav.setGeometryCollector([](World&, NavGeometry& g) { g.addPlane(Vec3(0), Vec2(20, 20)); });
    ASSERT_TRUE(nav.buildForScene(world, ""));
    struct Case {
        float lives;
        bool walks, dies;
    };
    // One life is the dividing value: at exactly 1 the gunner lives but stands still, at 0.99 it
    // dies, and at 2 it walks.
    const Case cases[] = {{2, true, false}, {1, false, false}, {0.99f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lives << " lives");
        Shooter& s = gunner({.at = {-5, 0, 0}, .lives = c.lives, .minAttackDistance = 15, .stoppingDistance = 1});
        Ref<GameObject> still(&s.gameObject());
        GameObject& rival = tagged("Rival", {5, 0, 0});
        // 30 frames are 0.6 s, enough at the agent's default speed of 3.5 to cover more than the
        // one unit asked for below, even with some time spent speeding up.
        frames(30);
        EXPECT_EQ(!still, c.dies);
        if (still) {
            const float moved = glm::distance(still->transform().position(), Vec3(-5, 0, 0));
            EXPECT_EQ(moved > 1, c.walks) << "moved " << moved;
            world.destroy(*still);
        }
        world.destroy(rival);
        frames(1);
    }
    // SetUp is not repeated between these cases, so the counter covers all three, and only the
    // gunner with 0.99 lives has died.
    EXPECT_EQ(CustomContoller::enemyCounter, 1);
    // The navigation system is local to this test while the world outlives it. The agents go
    // first, then the system is removed before it goes out of scope.
    world.clear();
    world.removeSystem(&nav);
}

TEST_F(ShooterTest, AGunnerHurtDownToOneLifeStopsWhereItIs) {
    NavSystem nav;
    world.addSystem(&nav);
    nav.setGeometryCollector([](World&, NavGeometry& g) { g.addPlane(Vec3(0), Vec2(20, 20)); });
    ASSERT_TRUE(nav.buildForScene(world, ""));
    Shooter& s = gunner({.at = {-5, 0, 0}, .lives = 2, .minAttackDistance = 15, .stoppingDistance = 1});
    tagged("Rival", {5, 0, 0});
    frames(10);
    // Read while the gunner is still walking, so the distance measured later is what it covered
    // after being hurt.
    const Vec3 walking = s.transform().position();
    ASSERT_GT(glm::distance(walking, Vec3(-5, 0, 0)), 0.1f) << "on its way to the rival";
    s.lives = 1;
    // A full second would carry a walking agent several units, so staying under 0.5 separates
    // braking from going on.
    frames(50);
    EXPECT_LT(glm::distance(s.transform().position(), walking), 0.5f) << "only its braking";
    world.clear();
    world.removeSystem(&nav);
}

TEST_F(ShooterTest, AtItsCastleAGunnerStrikesAndDrainsThePlayerUnlessShielded) {
    struct Case {
        const char* what;
        float distance;
        bool shielded, castleActive;
        bool hitting, attacking, canIdle;
        float lifeLost; // per frame
        float armour = 1; // the robot's
    };
    // The player's loss per frame: 10 * 0.005 * 0.02 = 0.001.
    const float strike = 10 * 0.005f * kDt;
    // The shield stops only the drain; the gunner goes on striking and attacking. Armour divides
    // the loss, so 2.5 turns 0.001 into 0.0004, and an armour of 0 counts as 1 and not as a
    // division by zero.
    const Case cases[] = {
        {"within the stopping distance", 1.5f, false, true, true, true, false, strike},
        {"behind the house", 1.5f, true, true, true, true, false, 0},
        {"on its way", 5, false, true, false, false, false, 0},
        {"player form switched off", 1.5f, false, false, false, false, true, 0},
        {"out of range", 12, false, true, false, false, true, 0},
        {"an armoured robot", 1.5f, false, true, true, true, false, strike / 2.5f, 2.5f},
        {"no armour set", 1.5f, false, true, true, true, false, strike, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        SetUp();
        GameObject& player = tagged("Player", {0, 1, c.distance}, "Robot");
        Shooter& s = gunner({.damage = 10, .castleStoppingDistance = 10, .stoppingDistance = 2});
        // The gunner finds its castle in this frame, while the player is still active and
        // unshielded. The case's conditions are applied afterwards, and Life is read last so that
        // this frame's strike is left out.
        frames(1);
        ASSERT_EQ(s.castleAttackPosition.get(), &player.transform());
        FireController::behiendTheHouse = c.shielded;
        player.setActive(c.castleActive);
        playerHealth->armour = c.armour;
        const float before = playerHealth->Life;
        frames(1);
        EXPECT_EQ(s.isPlayerHitted, c.hitting);
        EXPECT_EQ(animator(s).getBool("Attacking"), c.attacking);
        EXPECT_EQ(animator(s).getBool("canidle"), c.canIdle);
        EXPECT_NEAR(before - playerHealth->Life, c.lifeLost, 1e-7f);
        if (c.hitting) {
            // Turned about the vertical only, though the player stands higher.
            EXPECT_NEAR(glm::distance(s.transform().forward(), Vec3(0, 0, 1)), 0, 1e-5f);
            // Facing it already, it is not turned to it again: nothing marks it moved.
            const std::uint32_t version = s.transform().version();
            frames(1);
            EXPECT_EQ(s.transform().version(), version);
        }
    }
}

TEST_F(ShooterTest, ARivalInRangeIsFoughtAndDrainedAtDamagePerSecond) {
    struct Case {
        float distance;
        bool attacking;
        float livesLost;
    };
    // A rival loses the full damage per second, 10 * 0.02 = 0.2 in a frame, without the 0.005
    // factor used on the player. At 6 it is in range but beyond the stopping distance, so it is
    // approached and not hurt.
    const Case cases[] = {{1.5f, true, 10 * static_cast<float>(kDt)}, {6, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rival at " << c.distance);
        world.clear();
        SetUp();
        Shooter& s = gunner({.damage = 10, .minAttackDistance = 10, .stoppingDistance = 2});
        Shooter& rival = gunner({.at = {c.distance, 1, 0}, .lives = 50, .minAttackDistance = 0}, "Cop");
        rival.gameObject().setTag("Rival");
        // No object carries this tag, so the rival finds nobody to fight and cannot hurt the
        // gunner under test.
        rival.attackTag = "Nobody";
        frames(1);
        const float before = rival.lives;
        frames(1);
        EXPECT_EQ(s.currentTarget.get(), &rival.transform());
        EXPECT_EQ(animator(s).getBool("Attacking"), c.attacking);
        EXPECT_FALSE(animator(s).getBool("canidle"));
        EXPECT_NEAR(before - rival.lives, c.livesLost, 1e-6f);
        EXPECT_EQ(s.targetName, c.attacking ? "Cop" : "");
        if (c.attacking) {
            EXPECT_NEAR(glm::distance(s.transform().forward(), Vec3(1, 0, 0)), 0, 1e-5f);
        }
    }
}

TEST_F(ShooterTest, AHelperWithoutARivalFollowsThePlayerRunningWhenFarBehind) {
    struct Case {
        float distance;
        bool paused;
        float speed;
        bool canIdle;
    };
    // From 100 on the helper runs at 20 and at 50 it goes at 10. At 2, inside its stopping
    // distance of 3, it idles with its speed untouched, and a pause also leaves the speed alone.
    const Case cases[] = {{150, false, 20, false}, {100, false, 20, false}, {50, false, 10, false},
                          {2, false, 3.5f, true}, {150, true, 3.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.distance << " away" << (c.paused ? ", paused" : ""));
        world.clear();
        SetUp();
        tagged("Player", {0, 0, c.distance}, "Robot");
        Shooter& s = gunner({.stoppingDistance = 3, .helper = true});
        // Fixes the agent's speed before any frame, so that 3.5 in the table means the helper did
        // not change it.
        ASSERT_EQ(agent(s).speed(), 3.5f);
        CustomContoller::isGamePaused = c.paused;
        frames(1);
        EXPECT_EQ(agent(s).speed(), c.speed);
        EXPECT_EQ(animator(s).getBool("canidle"), c.canIdle);
        EXPECT_FALSE(s.isPlayerHitted) << "a helper besieges no castle";
    }
}

TEST_F(ShooterTest, TheHealthBarShowsOnceHurtFacingTheWayTheCameraLooks) {
    Shooter& s = gunner({.at = {0, 0, 5}, .lives = 40});
    GameObject& health = s.transform().find("Health")->gameObject();
    const Slider& bar = *health.transform().find("Healthbar")->gameObject().getComponent<Slider>();
    frames(2);
    EXPECT_FALSE(health.activeSelf());
    // The bar's full length is the lives the gunner started with, not a fixed number.
    EXPECT_EQ(bar.maxValue, 40);
    s.lives = 25;
    frames(1);
    EXPECT_TRUE(health.activeSelf());
    EXPECT_EQ(bar.value(), 25);
    // The direction from the camera to the bar, (0, -10, 25) made unit length. The bar's forward
    // points away from the camera, tilt included.
    const Vec3 view = glm::normalize(Vec3(0, 0, 5) - Vec3(0, 10, -20));
    EXPECT_NEAR(glm::distance(health.transform().forward(), view), 0, 1e-5f);
    s.lives = 40;
    frames(1);
    EXPECT_TRUE(health.activeSelf()) << "once shown it stays";
}

// Keeps a gun running for 60 frames, 1.2 s, with a press every 15 frames, and records the frames
// in which a new round appears.
TEST_F(ShooterTest, TheKeyGunFiresAtMostEveryHalfSecondOfGameTime) {
    GameObject& gun = world.createObject("Gun");
    GameObject& muzzle = world.createObject("Muzzle", &gun.transform());
    // The turn points the muzzle along +X while the gun still faces +Z, so the velocity check
    // shows that rounds follow the muzzle.
    muzzle.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& round = world.createTemplateObject("Round");
    // With gravity the first round would have gained a downward speed by the time velocities are
    // read.
    round.addComponent<Rigidbody>()->useGravity = false;
    auto* g = gun.addComponent<EnemybulletShooter>();
    g->spawner = &muzzle.transform();
    g->bullet.root = &round;
    // Presses at 0.3 s (too soon after enabling), 0.6 s, 0.9 s (0.3 s after a shot) and 1.2 s.
    std::vector<int> fired;
    int shots = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        if (frame % 15 == 0) Input::queueKey(Key::Return, true);
        // Releasing the key one frame later makes the next press a new one and not a key held
        // down.
        if (frame % 15 == 1) Input::queueKey(Key::Return, false);
        frames(1);
        int now = 0;
        for (GameObject* r : world.roots()) now += r->name() == "Round(Clone)";
        if (now > shots) fired.push_back(frame);
        shots = now;
    }
    // Frame 30 is 0.6 s. The press at frame 45 comes only 0.3 s after that shot and is lost; frame
    // 60 is 0.6 s after it and fires.
    EXPECT_EQ(fired, (std::vector<int>{30, 60}));
    for (GameObject* r : world.roots()) {
        if (r->name() == "Round(Clone)") {
            EXPECT_NEAR(glm::distance(r->getComponent<Rigidbody>()->velocity(), Vec3(100, 0, 0)), 0, 1e-3f);
        }
    }
}

TEST_F(ShooterTest, AFlyingBulletLastsTwoSecondsOfRealTimeEvenWhilePaused) {
    // At scale 0 game time stands still while real time goes on, which tells the two clocks apart.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << scale);
        GameObject& b = world.createObject("Bullet");
        b.addComponent<Bullet>();
        Time::setTimeScale(scale);
        Ref<GameObject> bullet(&b);
        // It takes the clock in its first frame and moves in each frame it is still there.
        for (int i = 0; i < 4; ++i) world.step(0.5);
        ASSERT_TRUE(bullet);
        // Four steps of 0.5 s at 0.8 units a second give 1.6 at normal speed and 0 while paused.
        EXPECT_NEAR(b.transform().position().z, 0.8f * 2.0f * scale, 1e-5f);
        // The clock was taken at 0.5 s, so after four steps the bullet is 1.5 s old. This fifth
        // step brings it to 2 s and removes it.
        world.step(0.5);
        EXPECT_FALSE(bullet);
    }
    // The time scale is global, and the last case leaves it at 0.
    Time::setTimeScale(1);
}

TEST_F(ShooterTest, ABulletHitFellsTheObjectAfterEightTenthsOfASecond) {
    for (const char* tag : {"Bullet", "Untagged"}) {
        SCOPED_TRACE(tag);
        GameObject& target = world.createObject("Crate");
        auto* c = target.addComponent<CollisionDetection>();
        GameObject& shot = tagged(tag, {0, 0, 0});
        Collision hit;
        hit.gameObject = &shot;
        // The hit is made up and handed over directly, so no physics is needed and the delay
        // starts at a known moment.
        c->onCollisionEnter(hit);
        Ref<GameObject> crate(&target);
        world.step(0.78);
        EXPECT_TRUE(crate);
        // 0.78 + 0.04 = 0.82 s, just past the 0.8 s delay. The crate hit by an untagged object
        // must still be there.
        world.step(0.04);
        EXPECT_EQ(!crate, std::string(tag) == "Bullet");
        world.clear();
    }
}

} // namespace
} // namespace zk
