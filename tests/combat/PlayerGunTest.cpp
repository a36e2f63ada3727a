/*
 * Puts a gun on a bare robot in a small physics world and steps it frame by frame to check aiming,
 * firing, aim assist and the crosshair. A stepped frame casts the aim ray and stores the target
 * and hit point on the gun; Shoot then uses those stored values, so most tests aim, step once, and
 * only then shoot. Table-driven tests clear the world and build a new gun for each case, while the
 * effect templates and the log carry over. The aim assist setting and the level-done flag are
 * global, so tests that change them depend on the fixture or on their own last line to put them
 * back.
 */
#include "combat/AimAssist.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerFire.h"
#include "opponents/chasers/AnimalController.h"
#include "opponents/gunners/Shooter.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/kits/hud/Crosshair.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Game seconds per frame. The pull counts in the fire rate test are worked out from this step, so
// changing it changes how many shots they should give.
constexpr double kDt = 0.02;

// There are no transitions between the two states, so a target found in React was put there by a
// direct request and did not drift into it.
constexpr const char* kTarget = R"({
  "defaultState": "Idle",
  "parameters": {},
  "states": [ { "name": "Idle", "length": 1.0, "loop": true },
              { "name": "React", "length": 0.5, "loop": false } ]
})";

// Owns the world and the current gun. The physics world is built on the world, so it has to stay
// declared after it: members are constructed in order and destroyed in reverse.
class PlayerGunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Prefs::openInMemory();
        // Registered before any object is built, because the animators in the tests refer to this
        // controller by name.
        AnimationSystem::addController("test-target", AnimatorController::parse(kTarget, "test-target"));
        // The order matters: makeGun and the projectile tests pick these by index, 0 for the
        // round, 1 for the flash, 2 for the sparks and 3 for the dust.
        for (const char* name : {"Round", "Flash", "Sparks", "Dust"}) templates.push_back({&world.createTemplateObject(name)});
        makeGun();
    }
    // The player at the origin; its muzzle 1 unit up, aiming along +Z.
    void makeGun() {
        // Called again after each world.clear(), which leaves the muzzle and gun pointers stale
        // until this sets them anew. It reuses the templates made in SetUp.
        GameObject& player = world.createObject("Robot");
        player.setTag("Player");
        muzzle = &world.createObject("Muzzle", &player.transform());
        muzzle->transform().setLocalPosition({0, 1, 0});
        gun = player.addComponent<PLayerFireController>();
        gun->bullet = templates[0];
        gun->ignition = templates[1];
        gun->hitParticle = templates[2];
        gun->dustParticle = templates[3];
        gun->bulletSpawner = &muzzle->transform();
        // Raises the aim ray half a unit above the muzzle, to a height of 1.5. The bullet and
        // flash still appear at the muzzle's own height of 1.
        gun->frontoffSets = {0, 0.5f, 0};
        gun->damage = 12;
    }
    // A one-unit box whose near face is `distance` ahead of the muzzle, or off to the side.
    GameObject& box(const std::string& name, float distance, const char* tag = "Untagged", float x = 0) {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        // The centre lies half a unit behind the near face and at the height of the aim ray, so a
        // box at distance 30 is met at z = 30. A test that changes the box's depth moves that
        // face.
        o.transform().setPosition({x, 1.5f, distance + 0.5f});
        o.addComponent<BoxCollider>();
        return o;
    }
    // Makes the box something a shot can hurt. It starts with 50 lives, so the tests read the
    // damage as 50 minus what is left.
    Shooter& gunner(GameObject& o, bool helper) {
        o.addComponent<Animator>()->controller = "test-target";
        auto* s = o.addComponent<Shooter>();
        s->lives = 50;
        s->amIPlayerHelper = helper;
        s->castleAttackPosition = &gun->transform();
        // Not a live gunner here: only what the gun does to it counts.
        s->setEnabled(false);
        return *s;
    }
    // Turns only the muzzle, not the robot, so any yaw found on the robot afterwards comes from
    // aim assist.
    void aim(float yawDegrees) { muzzle->transform().setLocalEulerAngles({0, yawDegrees, 0}); }
    // Looks at root objects only; a clone placed under a parent would not be counted.
    std::vector<GameObject*> spawned(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* r : world.roots())
            if (r->name() == name + "(Clone)") out.push_back(r);
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

    // The aim assist setting is kept in the preferences, so closing the in-memory store here and
    // opening it again in SetUp separates one test's setting from the next.
    void TearDown() override { Prefs::close(); }

    LogCapture log;
    World world;
    PhysicsWorld physics{world};
    std::vector<Template> templates;
    GameObject* muzzle = nullptr;
    PLayerFireController* gun = nullptr;
};

TEST_F(PlayerGunTest, TheAimRayReaches250UnitsAndRemembersWhatItMetLast) {
    struct Case {
        float distance;
        bool reaches;
    };
    // One unit either side of the limit: the near face at 249 is within the 250 units and the one
    // at 251 is not.
    const Case cases[] = {{249, true}, {251, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "enemy at " << c.distance);
        world.clear();
        // The log outlives the world, so without this the second case would still find the first
        // case's "Gunner" line.
        log.clear();
        makeGun();
        GameObject& wall = box("Wall", 5, "Untagged", 20);
        wall.getComponent<BoxCollider>()->setSize({1, 10, 10});
        GameObject& enemy = box("Gunner", c.distance, "Enemy");
        // The wall's near side is at x = 19.5 and spans z from 0.5 to 10.5. At 76 degrees the ray
        // crosses it near z = 4.9, which gives the gun a first target to remember.
        aim(76); // at the wall, off to the right
        frames(1);
        ASSERT_EQ(gun->target.get(), &wall);
        aim(0);
        frames(1);
        // A ray that meets nothing leaves the old target in place, so with the enemy out of reach
        // the wall is still remembered.
        EXPECT_EQ(gun->target.get(), c.reaches ? &enemy : &wall);
        EXPECT_FALSE(log.contains("Gunner")) << "a target is logged from the frame after it was met";
        frames(1);
        EXPECT_EQ(log.contains("Gunner"), c.reaches);
        if (c.reaches) {
            EXPECT_NEAR(glm::distance(gun->hitPoint, Vec3(0, 1.5f, c.distance)), 0, 1e-3f);
        }
    }
}

// Without aim assist (which would turn the robot to an enemy ahead first).
TEST_F(PlayerGunTest, AShotLandsOnTheRememberedTarget) {
    AimAssist::setEnabled(false);
    struct Case {
        const char* what;
        const char* tag;
        bool gunner, helper;
        const char* effect;
        bool reacts;
        float livesLost;
    };
    // The tag alone picks sparks and a reaction over dust. Losing lives also takes a gunner that
    // is not a helper, and then it is the gun's damage of 12.
    const Case cases[] = {
        {"an enemy gunner", "Enemy", true, false, "Sparks", true, 12},
        {"a player helper", "Enemy", true, true, "Sparks", true, 0},
        {"an enemy without a gunner", "Enemy", false, false, "Sparks", true, 0},
        {"a wall", "Untagged", false, false, "Dust", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        makeGun();
        GameObject& target = box("Target", 30, c.tag);
        // An angle that neither the muzzle nor the robot has, so the effect's rotation can only
        // have come from the target.
        target.transform().setEulerAngles({0, 30, 0});
        Shooter* s = c.gunner ? &gunner(target, c.helper) : nullptr;
        // Targets without a gunner get an animator too, so the reaction can be checked in every
        // case, including the wall that must stay in Idle.
        if (!s) target.addComponent<Animator>()->controller = "test-target";
        frames(1);
        ASSERT_EQ(gun->target.get(), &target);
        const Vec3 hitAt = gun->hitPoint;
        // Stepping with the ray on nothing shows that both the target and the hit point are kept.
        // The effect must appear at the point saved above.
        aim(-90); // at the empty sky: the shot still goes to the target
        frames(1);
        gun->Shoot();
        const auto effects = spawned(c.effect);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(gun->hitClone.get(), effects[0]);
        EXPECT_NEAR(glm::distance(effects[0]->transform().position(), hitAt), 0, 1e-5f);
        EXPECT_NEAR(effects[0]->transform().eulerAngles().y, 30, 1e-3f) << "turned as the target is";
        EXPECT_EQ(target.getComponent<Animator>()->currentState().isName("React"), c.reacts);
        if (s) {
            EXPECT_FLOAT_EQ(50 - s->lives, c.livesLost);
            // The name recorded is that of the robot object; a helper that loses nothing records
            // no name.
            EXPECT_EQ(s->targetName, c.livesLost > 0 ? "Robot" : "") << "the player is credited";
        }
    }
}

TEST_F(PlayerGunTest, EveryShotSpawnsItsBulletAndFlashEvenWithoutATarget) {
    // With the muzzle turned to +X, "2 units ahead" means x = 2, which a bullet placed along a
    // fixed world axis would miss.
    aim(90);
    frames(1);
    ASSERT_FALSE(gun->target);
    gun->Shoot();
    const auto rounds = spawned("Round");
    const auto flashes = spawned("Flash");
    ASSERT_EQ(rounds.size(), 1u);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_NEAR(glm::distance(rounds[0]->transform().position(), Vec3(2, 1, 0)), 0, 1e-5f) << "2 units ahead";
    EXPECT_NEAR(glm::distance(flashes[0]->transform().position(), Vec3(0, 1, 0)), 0, 1e-5f) << "at the muzzle";
    EXPECT_NEAR(rounds[0]->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(gun->bulletClone.get(), rounds[0]);
    EXPECT_EQ(gun->ignitionClone.get(), flashes[0]);
    EXPECT_TRUE(spawned("Sparks").empty());
    EXPECT_TRUE(spawned("Dust").empty());
}

// The trigger pulled every frame fires at the gun's pace, in game time; 0 is no limit.
TEST_F(PlayerGunTest, ShotsComeNoFasterThanTheFireRate) {
    struct Case {
        float fireRate;
        int pulls; // one a frame
        std::size_t shots;
    };
    // At rate 2 shots are 0.5 s or 25 frames apart, so 70 pulls fire at frames 0, 25 and 50. At
    // rate 10 the gap is 5 frames and 19 pulls fire at 0, 5, 10 and 15. The counts stay the same
    // if rounding makes each gap one frame longer.
    for (const Case& c : {Case{0, 10, 10}, Case{2, 70, 3}, Case{10, 19, 4}}) {
        SCOPED_TRACE(c.fireRate);
        world.clear();
        makeGun();
        gun->fireRate = c.fireRate;
        for (int i = 0; i < c.pulls; ++i) {
            gun->Shoot();
            frames(1);
        }
        // Counts flashes because each shot leaves exactly one, with or without a target.
        EXPECT_EQ(spawned("Flash").size(), c.shots);
    }
}

TEST_F(PlayerGunTest, TouchingTheDestinationMarkerCompletesLevelOne) {
    // The flag is static and outlives a gun, so a value left over from an earlier level must not
    // finish the next one.
    PLayerFireController::isDone = true;
    frames(1);
    EXPECT_FALSE(PLayerFireController::isDone) << "cleared when the gun starts";
    // The plain marker has to go first: touching "des" sets the flag, and nothing clears it before
    // the loop ends.
    for (const char* tag : {"Untagged", "des"}) {
        GameObject& marker = box("Marker", 3, tag);
        gun->onTriggerEnter(*marker.getComponent<Collider>());
        // The Ref turns empty once the marker is destroyed, which has taken effect by the end of
        // the next frame.
        Ref<GameObject> stays(&marker);
        frames(1);
        EXPECT_EQ(PLayerFireController::isDone, std::string(tag) == "des");
        EXPECT_EQ(!stays, std::string(tag) == "des");
    }
    // Static state, put back so that later tests do not start with the level done.
    PLayerFireController::isDone = false;
}

TEST_F(PlayerGunTest, AProjectileHurtsAnimalsAndStopsOnlyAtAnimalsAndEne1) {
    struct Case {
        const char* tag;
        bool ends;
        int livesLost;
    };
    // Each of these objects carries an AnimalController, so the tag alone decides. "ene1" stops
    // the projectile yet loses no lives, and "Enemy" is flown through.
    const Case cases[] = {{"animal", true, 10}, {"ene1", true, 0}, {"Enemy", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        world.clear();
        log.clear();
        GameObject& shot = world.createObject("Shot");
        shot.transform().setPosition({0, 1, 0});
        auto* fire = shot.addComponent<PlayerFire>();
        fire->hitParticle = templates[2];
        frames(2);
        EXPECT_NEAR(shot.transform().position().z, 40, 1e-4f) << "20 units a frame";
        // The near face at 45 is still ahead of the projectile at 40. The touch is delivered by
        // hand below, so the result does not depend on physics catching a body that moves 20 units
        // a frame.
        GameObject& met = box("Met", 45, c.tag);
        auto* animal = met.addComponent<AnimalController>();
        animal->lives = 30;
        animal->setEnabled(false);
        fire->onTriggerEnter(*met.getComponent<Collider>());
        Ref<GameObject> flying(&shot);
        frames(1);
        EXPECT_EQ(!flying, c.ends);
        EXPECT_EQ(30 - animal->lives, c.livesLost);
        EXPECT_EQ(log.count("hurra!"), c.ends ? 1 : 0);
        const auto sparks = spawned("Sparks");
        ASSERT_EQ(sparks.size(), c.livesLost > 0 ? 1u : 0u);
        if (!sparks.empty()) {
            // The sparks belong where the projectile was at the touch, not at the animal.
            EXPECT_NEAR(glm::distance(sparks[0]->transform().position(), Vec3(0, 1, 40)), 0, 1e-4f);
        }
    }
}

TEST_F(PlayerGunTest, AnUntouchedProjectileIsGoneAfterFiveSecondsOfGameTime) {
    GameObject& shot = world.createObject("Shot");
    shot.addComponent<PlayerFire>()->hitParticle = templates[2];
    Ref<GameObject> flying(&shot);
    // 19 steps of 0.25 s make 4.75 s, just short of the limit. The two steps after them reach 5.25
    // s, past it.
    for (int i = 0; i < 19; ++i) world.step(0.25);
    EXPECT_TRUE(flying);
    world.step(0.25);
    world.step(0.25);
    EXPECT_FALSE(flying);
}

// The aim cone: in front, within 10 degrees either side in the ground plane (height does not
// count) and 40 units, nearest first.
TEST(AimCone, PicksThoseInANarrowConeInFrontNearestFirst) {
    struct Case {
        const char* what;
        Vec3 at;
        bool in;
    };
    // The angles follow from x over z: 1.584 / 10 is 9 degrees and 1.944 / 10 is 11. The raised
    // one is 8 degrees off in the ground plane, though its height of 6 would put it far outside a
    // cone measured in space.
    const Case cases[] = {
        {"straight ahead", {0, 0, 20}, true},      {"9 degrees off", {1.584f, 0, 10}, true},
        {"11 degrees off", {1.944f, 0, 10}, false}, {"above, 8 degrees off", {1.405f, 6, 10}, true},
        {"behind", {0, 0, -5}, false},             {"beyond reach", {0, 0, 41}, false},
        {"close by, 7 degrees off", {-1, 0, 8}, true},
    };
    std::vector<AimAssist::Candidate> all, out;
    for (const Case& c : cases) all.push_back({nullptr, c.at});
    AimAssist::pick({0, 0, 0}, {0, -0.2f, 1}, all, out); // a gun that looks a little down
    std::vector<std::string> picked;
    for (const auto& o : out)
        for (const Case& c : cases)
            if (c.at == o.position) picked.push_back(c.what);
    // Nearness ignores height as well: in the ground plane the raised one is 10.10 away and the
    // one at 9 degrees 10.12. Measured in space the raised one would be 11.7 away and the two
    // would swap.
    EXPECT_EQ(picked, (std::vector<std::string>{"close by, 7 degrees off", "above, 8 degrees off", "9 degrees off",
                                                "straight ahead"}));
    // Straight up leaves no direction in the ground plane. The list still holds the earlier picks,
    // so this also shows that pick empties it first.
    AimAssist::pick({0, 0, 0}, {0, 1, 0}, all, out);
    EXPECT_TRUE(out.empty()) << "a gun pointing at the sky has no cone";
}

// When it fires, the robot turns to the nearest enemy it can see in the cone and the shot lands
// there; a helper, an enemy behind a wall or out of the cone, or the setting turned off leave the
// shot to the aim ray, as before.
TEST_F(PlayerGunTest, AimAssistTurnsTheRobotToTheNearestEnemyItSeesWhenItFires) {
    struct Case {
        const char* what;
        float x;  // the gunner's offset to the side, 20 ahead
        bool helper, wall, off;
        bool turns;
    };
    // The box's centre is 20.5 ahead, so an offset of 2.8 is 7.8 degrees and 5.4 is 14.8, either
    // side of the 10-degree limit. Both offsets leave the box clear of the straight aim ray.
    const Case cases[] = {
        {"an enemy 8 degrees off", 2.8f, false, false, false, true},
        {"a helper there", 2.8f, true, false, false, false},
        {"an enemy behind a wall", 2.8f, false, true, false, false},
        {"an enemy 15 degrees off", 5.4f, false, false, false, false},
        {"aim assist turned off", 2.8f, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        makeGun();
        AimAssist::setEnabled(!c.off);
        GameObject& enemy = box("Gunner", 20, "Enemy", c.x);
        Shooter& s = gunner(enemy, c.helper);
        // Spans x from 0.4 to 2.4, across the line to the enemy, which passes at about x = 1.4
        // there, but beside the aim ray at x = 0.
        if (c.wall) box("Wall", 10, "Untagged", 1.4f).getComponent<BoxCollider>()->setSize({2, 4, 1});
        frames(1);
        ASSERT_NE(gun->target.get(), &enemy) << "the aim ray misses it";
        gun->Shoot();
        const float yaw = gun->transform().eulerAngles().y;
        // The muzzle keeps its local angle, so the robot's own yaw must be the angle to the
        // enemy's centre: atan2(2.8, 20.5), about 7.8 degrees.
        EXPECT_NEAR(yaw, c.turns ? std::atan2(c.x, 20.5f) * kRad2Deg : 0, 1e-2f);
        EXPECT_EQ(gun->target.get() == &enemy, c.turns);
        EXPECT_FLOAT_EQ(50 - s.lives, c.turns ? 12 : 0);
    }
    // The last case leaves the setting off.
    AimAssist::setEnabled(true);
}

// The crosshair stands where the next shot goes, as the camera sees it: on the enemy aim assist
// would turn to (locked), else where the aim ray meets something, else far along it; it hides
// while the gun is put away.
TEST_F(PlayerGunTest, TheCrosshairShowsWhereTheShotWillGo) {
    UiSystem ui{world};
    struct Case {
        const char* what;
        float enemyX; // 20 ahead; 100 is no enemy
        bool wall;    // straight ahead, 8 away
        bool holstered;
        Vec3 point;   // what it shows
        bool locked, shown;
    };
    const Case cases[] = {
        {"an enemy in the cone", 2.8f, false, false, {2.8f, 1.5f, 20}, true, true},
        {"a wall ahead", 100, true, false, {0, 1.5f, 8}, false, true},
        {"nothing", 100, false, false, {0, 1.5f, 250}, false, true},
        {"the gun put away", 2.8f, false, true, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        makeGun();
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        // Above and behind the aim ray, so points along the ray differ in screen height. A point
        // at z = 8 is 1.5 below the camera over 16 units, one at z = 250 over 258, and a crosshair
        // set at the wrong depth shows up.
        cam.transform().setPosition({0, 3, -8});
        const Camera& camera = *cam.addComponent<Camera>();
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& sight = world.createObject("Crosshair", &canvas.transform());
        auto* rt = sight.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        auto* crosshair = sight.addComponent<Crosshair>();
        // The crosshair shows and hides its child, not itself, so the tick is what the test looks
        // at.
        GameObject& tick = world.createObject("Tick", &sight.transform());
        tick.addComponent<RectTransform>();
        tick.addComponent<Image>();
        gun->crosshair = crosshair;
        if (c.enemyX < 100) gunner(box("Gunner", 20, "Enemy", c.enemyX), false);
        if (c.wall) box("Wall", 7.5f).getComponent<BoxCollider>()->setSize({4, 4, 1});
        // An inactive muzzle is what counts as the gun being put away.
        muzzle->setActive(!c.holstered);
        frames(2);
        EXPECT_EQ(tick.activeSelf(), c.shown);
        // A hidden crosshair has no point to compare; that case's point is left empty.
        if (!c.shown) continue;
        EXPECT_EQ(crosshair->onTarget(), c.locked);
        const Vec3 p = camera.worldToScreenPoint(c.point);
        EXPECT_NEAR(crosshair->screenPoint().x, p.x, 3);
        EXPECT_NEAR(crosshair->screenPoint().y, p.y, 3);
        const Vec2 centre = RectTransform::screenRectOf(sight.transform()).center();
        EXPECT_NEAR(centre.x, crosshair->screenPoint().x, 0.01f) << "placed there on the canvas";
        EXPECT_NEAR(centre.y, crosshair->screenPoint().y, 0.01f);
        EXPECT_EQ(tick.getComponent<Image>()->color, c.locked ? crosshair->locked : crosshair->free);
    }
}

// The pause dialog's switch flips the saved setting and says which it is.
TEST_F(PlayerGunTest, TheAimAssistSwitchIsASavedSettingOfItsOwn) {
    EXPECT_TRUE(AimAssist::enabled()) << "on unless turned off";
    GameObject& button = world.createObject("AimAssist");
    auto* caption = world.createObject("Caption", &button.transform()).addComponent<Text>();
    auto* sw = button.addComponent<AimAssist>();
    sw->caption = caption;
    // Called by hand because this test never steps the world. The caption has to be assigned
    // before it, since this call writes the text.
    sw->onEnable();
    EXPECT_EQ(caption->text, "AIM ASSIST: ON");
    sw->Toggle();
    EXPECT_FALSE(AimAssist::enabled());
    // The setting is stored inverted, as "off", so a store with no entry reads as on.
    EXPECT_EQ(Prefs::getInt("AimAssistOff"), 1);
    EXPECT_EQ(caption->text, "AIM ASSIST: OFF");
    sw->Toggle();
    EXPECT_TRUE(AimAssist::enabled());
    EXPECT_EQ(caption->text, "AIM ASSIST: ON");
}

} // namespace
} // namespace zk
