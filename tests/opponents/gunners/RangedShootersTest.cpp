/*
 * Drives the ranged shooters by stepping a small world by hand and counting the clones they leave
 * among its root objects. The fixture builds one gunner with a muzzle and an animator held at a
 * chosen point of its attack cycle. Each test then attaches the component it examines, steps the
 * world with fixed time steps and reads clones, velocities or the shared FireController flag. Step
 * lengths decide the expected frame numbers, so changing one means working out the expectations
 * again. Tests that run a table of cases on launches clear the world and rebuild the gunner for
 * each case, so no shot or firing block carries over.
 */
#include "opponents/projectiles/Arrow.h"
#include "opponents/gunners/FireController.h"
#include "opponents/gunners/ShipFire.h"
#include "opponents/gunners/Shooter.h"
#include "opponents/gunners/VideoShooting.h"
#include "opponents/gunners/archer.h"
#include "opponents/projectiles/bulletCollision.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zk {
namespace {

// One looping attack state of one second, so that normalised time is seconds in the state.
constexpr const char* kGunner = R"({
  "defaultState": "attack",
  "parameters": { "Attacking": false },
  "states": [ { "name": "attack", "tag": "Attack", "length": 1.0, "loop": true } ]
})";

class RangedShootersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is global, so each test starts it afresh; the firing times below are counted
        // from zero.
        Time::reset();
        AnimationSystem::addController("test-gunner", AnimatorController::parse(kGunner, "test-gunner"));
        GameObject& b = world.createTemplateObject("Bullet");
        b.addComponent<bulletCollision>();
        bulletTemplate.root = &b;
        GameObject& s = world.createTemplateObject("Shell");
        // A trigger collider and no gravity leave the launch push as what sets a shell's velocity.
        // The push test relies on this when it turns velocity back into force.
        s.addComponent<SphereCollider>()->setTrigger(true);
        s.addComponent<Rigidbody>()->useGravity = false;
        s.addComponent<Arrow>();
        // Several tests go on launching from these templates after world.clear(), so they depend
        // on template objects outliving it.
        shellTemplate.root = &s;
        makeGunner();
    }
    // A gunner at (0, 1, 0) facing +Z, its muzzle 1 ahead.
    void makeGunner() {
        // Overwrites the gunner, muzzle and animator pointers, so a caller that wants several
        // gunners must keep the old pointer first.
        gunner = &world.createObject("gunner");
        gunner->transform().setPosition({0, 1, 0});
        muzzle = &world.createObject("muzzle", &gunner->transform());
        muzzle->transform().setLocalPosition({0, 0, 1});
        animator = gunner->addComponent<Animator>();
        animator->controller = "test-gunner";
    }
    // The flag is static and would otherwise leak into the next test.
    void TearDown() override { FireController::behiendTheHouse = false; }

    // Holds the attack animation at `normalizedTime` (nothing advances it here).
    void pose(float normalizedTime, bool attacking) {
        // Restarting the state first keeps successive poses from adding up: 0.2 followed by 0.25
        // means 0.25, not 0.45. Whole loops count too, so 3.96 is 0.96 into the fourth cycle.
        animator->play("attack");
        animator->advance(normalizedTime);
        animator->setBool("Attacking", attacking);
    }
    // Attaches to whatever gunner and muzzle point at now, so makeGunner has to run before it.
    // Bullets and shells come from different templates, which lets the tests count them apart.
    FireController& launcher(bool tank = false, float fireRate = 0.5f) {
        auto* f = gunner->addComponent<FireController>();
        f->arrow = shellTemplate;
        f->animationArrow = bulletTemplate;
        f->arrowSpawner = &muzzle->transform();
        f->fireRate = fireRate;
        f->amITank = tank;
        return *f;
    }
    // Looks at root objects only, so a prop parented to the gunner is never counted. Objects
    // already queued for destruction are left out, as they can still be in the list until the
    // frame ends.
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* r : world.roots())
            if (r->name() == name && !r->isDestroyQueued()) out.push_back(r);
        return out;
    }
    // Counts the shells present now, not the shots ever fired. It equals the number of launches
    // only while no shell has been destroyed.
    std::size_t launches() const { return named("Shell(Clone)").size(); }

    World world;
    // Built from the world, so it must stay declared after it; members are destroyed in reverse
    // order, which also takes it down before the world.
    PhysicsWorld physics{world};
    Template bulletTemplate, shellTemplate;
    // These three are borrowed from the world. After world.clear() they are stale until makeGunner
    // sets them again.
    GameObject* gunner = nullptr;
    GameObject* muzzle = nullptr;
    Animator* animator = nullptr;
};

TEST_F(RangedShootersTest, ALauncherFiresInTheLastTwentiethOfAnAttackCycle) {
    struct Case {
        float normalizedTime;
        bool attacking;
        bool fires;
    };
    // Only the fraction of the cycle counts: 3.96 leaves 0.96 and fires, 3.94 leaves 0.94 and does
    // not. The bound itself, 0.95, fires. The last row is at a firing moment but not attacking, so
    // it stays silent.
    const Case cases[] = {{3.96f, true, true}, {3.94f, true, false}, {0.95f, true, true},
                          {0.5f, true, false}, {3.96f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.normalizedTime << (c.attacking ? " attacking" : ""));
        // A fresh world gives every case zero shells and a launcher that has not fired yet, so one
        // step is enough to see its decision.
        world.clear();
        makeGunner();
        pose(c.normalizedTime, c.attacking);
        launcher();
        world.step(0.02);
        EXPECT_EQ(launches(), c.fires ? 1u : 0u);
    }
}

TEST_F(RangedShootersTest, EachLaunchSpawnsABulletAndAShellThatIgnoreTheLauncher) {
    pose(0.96f, true);
    launcher(false, 0.5f);
    // Whole eighths of a second, so the clock is exact: the launch at 0.125 s blocks until
    // 0.625 s, in whose frame the block lifts after the launcher has looked.
    std::vector<int> launchFrames;
    // Comparing the count before and after a step records the frame of each launch, which a final
    // total would not show.
    for (int frame = 1; frame <= 8; ++frame) {
        const std::size_t before = launches();
        world.step(0.125);
        if (launches() > before) launchFrames.push_back(frame);
    }
    // Frame 6 is at 0.75 s, the first look after the block has lifted. That shot blocks until 1.25
    // s, past the eighth frame at 1 s, so there is no third.
    EXPECT_EQ(launchFrames, (std::vector<int>{1, 6}));
    const auto bullets = named("Bullet(Clone)");
    const auto shells = named("Shell(Clone)");
    ASSERT_EQ(bullets.size(), 2u);
    ASSERT_EQ(shells.size(), 2u);
    for (GameObject* b : bullets) EXPECT_EQ(b->getComponent<bulletCollision>()->arrowOwner.get(), gunner);
    for (GameObject* s : shells) {
        EXPECT_EQ(s->getComponent<Arrow>()->arrowOwner.get(), gunner);
        EXPECT_EQ(s->getComponent<Rigidbody>()->velocity(), Vec3(0.0f)) << "no target, no push";
    }
}

// The target is the gunner's rival or, with none, the castle it strikes (the player an enemy
// besieges).
TEST_F(RangedShootersTest, TheLaunchPushWaitsForATargetAndScalesWithItsDistanceAndHeight) {
    struct Case {
        bool bow; // an archer; otherwise a launcher
        float distance;
        float rise;
        Vec3 localForce;
        bool castle = false; // the target is the castle it strikes, not a rival
    };
    // The launcher's forward part is 105 per unit of distance: 2100 at 20 and 1050 at 10. The last
    // row repeats the numbers of the row before it, so a castle must draw the same push as a rival
    // in the same place.
    const Case cases[] = {
        {true, 10, 2, {0, 210, 550}},
        {false, 20, 2, {0, 330, 2100}},
        {false, 10, -3, {0, -15, 1050}},
        {false, 10, -3, {0, -15, 1050}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.bow ? "archer" : "launcher") << ", " << c.distance << " away, "
                                          << c.rise << " up" << (c.castle ? ", the castle" : ""));
        world.clear();
        makeGunner();
        // Turned to face +X, the gunner's own axes differ from the world's, so a push applied in
        // world axes would fail the check.
        gunner->transform().setEulerAngles({0, 90, 0}); // the push is in the gunner's own axes
        auto* brain = gunner->addComponent<Shooter>();
        brain->setEnabled(false); // only its target is read here
        FireController* fire = nullptr;
        if (c.bow) {
            auto* bow = gunner->addComponent<archer>();
            bow->arrow = shellTemplate;
            bow->arrowSpawner = &muzzle->transform();
            // The archer takes an object already in the scene here, where the launcher takes a
            // template to clone.
            bow->animationArrow = &world.createObject("prop", &gunner->transform());
        } else {
            fire = &launcher();
        }
        pose(0.96f, true);
        // The shell lies unpushed for these frames. The whole case lasts well under the
        // half-second block, so there is just the one shell to follow.
        for (int i = 0; i < 3; ++i) world.step(0.02);
        const auto shells = named("Shell(Clone)");
        ASSERT_EQ(shells.size(), 1u);
        auto* body = shells[0]->getComponent<Rigidbody>();
        EXPECT_EQ(body->velocity(), Vec3(0.0f)) << "no target yet";

        // Off to one side of the gunner, so that the aim is not what decides the push.
        GameObject& target = world.createObject("target");
        // The distance is the straight line, height included. For 10 away and 2 up, the level part
        // is the root of 100 - 4, about 9.8.
        const float across = std::sqrt(c.distance * c.distance - c.rise * c.rise);
        target.transform().setPosition(gunner->transform().position() + Vec3(0, c.rise, across));
        if (c.castle) {
            // Knowing the castle is not enough; the step in between shows the shell still at rest
            // until isPlayerHitted is set.
            brain->castleAttackPosition = &target.transform();
            world.step(0.02);
            EXPECT_EQ(body->velocity(), Vec3(0.0f)) << "a castle it does not strike is no target";
            brain->isPlayerHitted = true;
        } else {
            brain->currentTarget = &target.transform();
        }
        world.step(0.02); // pushed after this frame's updates
        world.step(0.02); // and moved by the next physics step
        const Vec3 v = body->velocity();
        // One more step with the same velocity shows that the force was not applied again.
        world.step(0.02);
        EXPECT_EQ(body->velocity(), v) << "pushed once";
        // With mass 1, force is the velocity gained divided by the 0.02 s step: a forward push of
        // 550 appears as 11 units a second. The inverse transform undoes the gunner's quarter
        // turn.
        const Vec3 local = gunner->transform().inverseTransformDirection(v / 0.02f); // mass 1
        EXPECT_NEAR(local.x, c.localForce.x, 0.05f);
        EXPECT_NEAR(local.y, c.localForce.y, 0.05f);
        EXPECT_NEAR(local.z, c.localForce.z, 0.05f);
        if (fire) {
            EXPECT_NEAR(fire->shootingForce, c.distance, 1e-4f);
        }
    }
}

// The tank's gunner beside its launcher, switched off: the cases set what it would have found.
Shooter& tankGunner(GameObject& tank, Transform& castle, bool striking) {
    auto* g = tank.addComponent<Shooter>();
    // Enabled, it would look for a castle itself and could replace the two values set below.
    g->setEnabled(false);
    g->castleAttackPosition = &castle;
    g->isPlayerHitted = striking;
    return *g;
}

// A wall (tagged `tag`) whose near face is `distance` ahead of the muzzle of the gunner at
// (0, 1, 0).
GameObject& wallAhead(World& world, const char* tag, float distance) {
    GameObject& wall = world.createObject(tag);
    wall.setTag(tag);
    // The 1 is the muzzle's lead over the gunner and the 0.5 is half the wall's thickness. At
    // distance 5 the centre is at z = 6.5 and the near face at 6, which is 5 from the muzzle at 1.
    wall.transform().setPosition({0, 1, 1 + distance + 0.5f});
    wall.addComponent<BoxCollider>()->setSize({4, 4, 1});
    return wall;
}

// In the table the flag ends up true only when the gunner is striking, something other than the
// player stands near enough ahead, and no shot leaves in that frame.
TEST_F(RangedShootersTest, ATankStrikingThePlayerShieldsHimOnlyWhileItsBarrelMeetsSomethingElse) {
    struct Case {
        const char* ahead; // tag of what stands in front of the barrel ("Player": the castle); empty: nothing
        float distance;
        bool attacking; // at the end of its attack cycle: ready to fire
        bool striking;  // its gunner strikes the player
        bool flagBefore;
        bool fires;
        bool flagAfter;
    };
    // A gunShop at 5 holds the shot back while a house at 5 does not. At 11 the gunShop counts as
    // nothing ahead. Except in the last row, the flag starts opposite to its expected end, so a
    // launcher that never wrote it would fail.
    const Case cases[] = {
        {"", 0, true, true, true, false, false},         {"gunShop", 5, true, true, false, false, true},
        {"gunShop", 5, true, false, true, false, false}, {"gunShop", 11, true, true, true, false, false},
        {"house", 5, true, true, true, true, false},     {"house", 5, false, true, false, false, true},
        {"house", 5, false, false, true, false, false},  {"Player", 5, false, true, true, false, false},
        {"Player", 5, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (*c.ahead ? c.ahead : "nothing") << " at " << c.distance << (c.attacking ? ", attacking" : "")
                     << (c.striking ? ", striking" : "") << ", flag was " << c.flagBefore);
        world.clear();
        makeGunner();
        // Not attacking yet, so the launcher's first frame cannot use up the shot that the case is
        // about.
        pose(0.97f, false);
        launcher(true);
        // The player stands off the barrel's line, unless it is what the barrel meets.
        GameObject* player = &world.createObject("Robot");
        if (*c.ahead) {
            GameObject& thing = wallAhead(world, c.ahead, c.distance);
            if (std::string(c.ahead) == "Player") player = &thing;
        }
        tankGunner(*gunner, player->transform(), c.striking);
        world.step(0.02); // the launcher starts
        animator->setBool("Attacking", c.attacking);
        // Set after the starting frame, since that frame may already have written the flag.
        FireController::behiendTheHouse = c.flagBefore;
        world.step(0.02);
        EXPECT_EQ(launches(), c.fires ? 1u : 0u);
        EXPECT_EQ(FireController::behiendTheHouse, c.flagAfter);
    }
}

// With several tanks, the flag stands while any one holds it, whichever looks first in the frame;
// the tank that held it gone, it falls.
TEST_F(RangedShootersTest, AnyTankThatHoldsTheShieldKeepsItUpUntilItGoes) {
    for (const bool holderFirst : {true, false}) {
        SCOPED_TRACE(holderFirst ? "the holder looks first" : "the holder looks last");
        world.clear();
        GameObject* tanks[2] = {};
        for (int i = 0; i < 2; ++i) {
            makeGunner();
            gunner->transform().setPosition({i * 10.0f, 1, 0});
            // Mid-cycle and not attacking, neither tank can fire, and a shot would bring the flag
            // down.
            pose(0.5f, false);
            launcher(true);
            tanks[i] = gunner;
        }
        GameObject& target = world.createObject("Player");
        // The first tank made looks first in each frame.
        GameObject& holder = *tanks[holderFirst ? 0 : 1];
        GameObject& clear = *tanks[holderFirst ? 1 : 0];
        tankGunner(holder, target.transform(), true);
        tankGunner(clear, target.transform(), true);
        GameObject& wall = world.createObject("wall");
        // The near face is at z = 3, two units ahead of the holder's muzzle. The wall reaches 2 to
        // either side, so the other tank, 10 away, has a free view.
        wall.transform().setPosition({holder.transform().position().x, 1, 3.5f});
        wall.addComponent<BoxCollider>()->setSize({4, 4, 1});
        for (int frame = 0; frame < 3; ++frame) {
            world.step(0.02);
            EXPECT_TRUE(FireController::behiendTheHouse) << "frame " << frame;
        }
        // Nothing lowers the flag by hand here: the remaining tank, or the holder's removal, has
        // to bring it down within two frames.
        world.destroy(holder);
        world.step(0.02);
        world.step(0.02);
        EXPECT_FALSE(FireController::behiendTheHouse);
    }
}

TEST_F(RangedShootersTest, AnArcherShowsItsArrowPropMidCycleAttackingOrNot) {
    GameObject& prop = world.createObject("prop", &gunner->transform());
    auto* bow = gunner->addComponent<archer>();
    bow->arrow = shellTemplate;
    bow->arrowSpawner = &muzzle->transform();
    bow->animationArrow = &prop;
    struct Case {
        float normalizedTime;
        bool shown;
    };
    // Both bounds are exclusive: hidden at 0.25 and 0.95, shown at 0.26 and 0.94. Later loops use
    // the fraction, so 2.5 shows the prop and 3.1 hides it.
    const Case cases[] = {{0.2f, false}, {0.25f, false}, {0.26f, true},  {0.94f, true},
                          {0.95f, false}, {2.5f, true},  {3.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normalizedTime);
        pose(c.normalizedTime, false);
        world.step(0.02);
        EXPECT_EQ(prop.activeSelf(), c.shown);
    }
    EXPECT_EQ(launches(), 0u);
}

TEST_F(RangedShootersTest, AnArcherLoosesOneArrowPerHalfSecondAtTheEndOfItsAttack) {
    GameObject& prop = world.createObject("prop", &gunner->transform());
    auto* bow = gunner->addComponent<archer>();
    bow->arrow = shellTemplate;
    bow->arrowSpawner = &muzzle->transform();
    bow->animationArrow = &prop;
    pose(0.97f, true);
    // The block from the first arrow lifts in the frame at 0.625 s, after the archer has looked,
    // so the second arrow leaves one frame later.
    for (int i = 0; i < 8; ++i) world.step(0.125); // 1 s: at 0.125 and at 0.75
    const auto arrows = named("Shell(Clone)");
    ASSERT_EQ(arrows.size(), 2u);
    for (GameObject* a : arrows) {
        EXPECT_EQ(a->getComponent<Arrow>()->arrowOwner.get(), gunner);
        // Both arrows are still at the muzzle, even the one released 0.875 s earlier, because
        // without a target they get no push.
        EXPECT_NEAR(glm::length(a->transform().position() - Vec3(0, 1, 1)), 0, 1e-5f) << "from the spawner";
    }
}

TEST_F(RangedShootersTest, AShipReleasesAProjectileAtItsFireRateAndGivesItNoPush) {
    auto* ship = gunner->addComponent<ShipFire>();
    ship->animationArrow = shellTemplate;
    ship->arrowSpawner = &muzzle->transform();
    ship->fireRate = 0.25f;
    pose(0.99f, true);
    // A block of 0.25 s spans two steps and lifts after the ship has looked, so shots come three
    // steps apart: 0.125 + 0.375 = 0.5, then 0.875.
    for (int i = 0; i < 8; ++i) world.step(0.125); // at 0.125, 0.5 and 0.875
    const auto shots = named("Shell(Clone)");
    EXPECT_EQ(shots.size(), 3u);
    for (GameObject* s : shots) EXPECT_EQ(s->getComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

TEST_F(RangedShootersTest, AScriptedShooterFlashesEveryFifthOfASecondAndResumesAfterAPause) {
    auto* video = gunner->addComponent<VideoShooting>();
    video->ignition = bulletTemplate;
    video->bulletSpaner = &muzzle->transform();
    // Steps the world and returns the frames in which a new flash appeared, numbered from 1 at
    // every call.
    auto flashFrames = [&](int frames) {
        std::vector<int> out;
        for (int frame = 1; frame <= frames; ++frame) {
            const std::size_t before = named("Bullet(Clone)").size();
            world.step(0.0625);
            if (named("Bullet(Clone)").size() > before) out.push_back(frame);
        }
        return out;
    };
    // After the flash at 0.0625 s the wait runs to 0.2625 s. Frame 5, at 0.3125 s, is the first to
    // pass that and frees the shooter after it has looked, so flashes come every fifth frame.
    EXPECT_EQ(flashFrames(16), (std::vector<int>{1, 6, 11, 16}));
    world.step(0.0625); // in the middle of a wait
    // Switching the object off drops the wait begun in frame 16. If only the end of that wait
    // cleared the block, the shooter would stay silent once switched on again.
    gunner->setActive(false);
    world.step(0.0625);
    gunner->setActive(true);
    EXPECT_EQ(flashFrames(1), (std::vector<int>{1})) << "a wait cut short does not block it for good";
}

} // namespace
} // namespace zk
