#include "combat/PLayerFireController.h"
#include "combat/PlayerFire.h"
#include "opponents/chasers/AnimalController.h"
#include "opponents/gunners/Shooter.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double kDt = 0.02;

constexpr const char* kTarget = R"({
  "defaultState": "Idle",
  "parameters": {},
  "states": [ { "name": "Idle", "length": 1.0, "loop": true },
              { "name": "React", "length": 0.5, "loop": false } ]
})";

class PlayerGunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        AnimationSystem::addController("test-target", AnimatorController::parse(kTarget, "test-target"));
        for (const char* name : {"Round", "Flash", "Sparks", "Dust"}) templates.push_back({&world.createTemplateObject(name)});
        makeGun();
    }
    // The player at the origin; its muzzle 1 unit up, aiming along +Z.
    void makeGun() {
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
        gun->frontoffSets = {0, 0.5f, 0};
        gun->damage = 12;
    }
    // A one-unit box whose near face is `distance` ahead of the muzzle, or off to the side.
    GameObject& box(const std::string& name, float distance, const char* tag = "Untagged", float x = 0) {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition({x, 1.5f, distance + 0.5f});
        o.addComponent<BoxCollider>();
        return o;
    }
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
    void aim(float yawDegrees) { muzzle->transform().setLocalEulerAngles({0, yawDegrees, 0}); }
    std::vector<GameObject*> spawned(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* r : world.roots())
            if (r->name() == name + "(Clone)") out.push_back(r);
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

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
    const Case cases[] = {{249, true}, {251, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "enemy at " << c.distance);
        world.clear();
        log.clear();
        makeGun();
        GameObject& wall = box("Wall", 5, "Untagged", 20);
        wall.getComponent<BoxCollider>()->setSize({1, 10, 10});
        GameObject& enemy = box("Gunner", c.distance, "Enemy");
        aim(76); // at the wall, off to the right
        frames(1);
        ASSERT_EQ(gun->target.get(), &wall);
        aim(0);
        frames(1);
        EXPECT_EQ(gun->target.get(), c.reaches ? &enemy : &wall);
        EXPECT_FALSE(log.contains("Gunner")) << "a target is logged from the frame after it was met";
        frames(1);
        EXPECT_EQ(log.contains("Gunner"), c.reaches);
        if (c.reaches) {
            EXPECT_NEAR(glm::distance(gun->hitPoint, Vec3(0, 1.5f, c.distance)), 0, 1e-3f);
        }
    }
}

TEST_F(PlayerGunTest, AShotLandsOnTheRememberedTarget) {
    struct Case {
        const char* what;
        const char* tag;
        bool gunner, helper;
        const char* effect;
        bool reacts;
        float livesLost;
    };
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
        target.transform().setEulerAngles({0, 30, 0});
        Shooter* s = c.gunner ? &gunner(target, c.helper) : nullptr;
        if (!s) target.addComponent<Animator>()->controller = "test-target";
        frames(1);
        ASSERT_EQ(gun->target.get(), &target);
        const Vec3 hitAt = gun->hitPoint;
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
            EXPECT_EQ(s->targetName, c.livesLost > 0 ? "Robot" : "") << "the player is credited";
        }
    }
}

TEST_F(PlayerGunTest, EveryShotSpawnsItsBulletAndFlashEvenWithoutATarget) {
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

TEST_F(PlayerGunTest, TouchingTheDestinationMarkerCompletesLevelOne) {
    PLayerFireController::isDone = true;
    frames(1);
    EXPECT_FALSE(PLayerFireController::isDone) << "cleared when the gun starts";
    for (const char* tag : {"Untagged", "des"}) {
        GameObject& marker = box("Marker", 3, tag);
        gun->onTriggerEnter(*marker.getComponent<Collider>());
        Ref<GameObject> stays(&marker);
        frames(1);
        EXPECT_EQ(PLayerFireController::isDone, std::string(tag) == "des");
        EXPECT_EQ(!stays, std::string(tag) == "des");
    }
    PLayerFireController::isDone = false;
}

TEST_F(PlayerGunTest, AProjectileHurtsAnimalsAndStopsOnlyAtAnimalsAndEne1) {
    struct Case {
        const char* tag;
        bool ends;
        int livesLost;
    };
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
            EXPECT_NEAR(glm::distance(sparks[0]->transform().position(), Vec3(0, 1, 40)), 0, 1e-4f);
        }
    }
}

TEST_F(PlayerGunTest, AnUntouchedProjectileIsGoneAfterFiveSecondsOfGameTime) {
    GameObject& shot = world.createObject("Shot");
    shot.addComponent<PlayerFire>()->hitParticle = templates[2];
    Ref<GameObject> flying(&shot);
    for (int i = 0; i < 19; ++i) world.step(0.25);
    EXPECT_TRUE(flying);
    world.step(0.25);
    world.step(0.25);
    EXPECT_FALSE(flying);
}

} // namespace
} // namespace zk
