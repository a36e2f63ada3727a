/*
 * Checks what shots do when they touch something or run out of time: an arrow sticks, flies on or
 * vanishes by the tag and owner of what it enters, a bullet goes on its targets, and a target
 * definer holds on to a character. Contacts are mostly made by calling onTriggerEnter by hand, so
 * the outcome hangs on the given collider alone; one test lets a physics step bring the contact.
 * Destruction is watched through a Ref, which turns false once the frame in which the object was
 * destroyed has ended.
 */
#include "opponents/gunners/Shooter.h"
#include "opponents/projectiles/Arrow.h"
#include "opponents/projectiles/bulletCollision.h"
#include "opponents/sensors/TargetDefiner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class ProjectilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        owner.setTag("Enemy");
        // The tests pass the owner's collider to onTriggerEnter as they do any other, so it needs
        // one of its own.
        owner.addComponent<BoxCollider>();
    }
    GameObject& character(const char* tag, const Vec3& at = Vec3(0.0f)) {
        GameObject& o = world.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->setSize({1, 2, 1});
        return o;
    }
    // A flying arrow with a trigger and a body, shot by `owner`.
    Arrow& arrow(const Vec3& at) {
        GameObject& o = world.createObject("Arrow");
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>()->setTrigger(true);
        auto* body = o.addComponent<Rigidbody>();
        // Without gravity the velocity stays exactly (0, 0, 1) until something stops the arrow,
        // which the exact comparison in the first test relies on.
        body->useGravity = false;
        body->setVelocity({0, 0, 1});
        auto* a = o.addComponent<Arrow>();
        a->arrowOwner = &owner;
        return *a;
    }
    bulletCollision& bullet(const Vec3& at = Vec3(0.0f)) {
        GameObject& o = world.createObject("Bullet");
        o.transform().setPosition(at);
        auto* b = o.addComponent<bulletCollision>();
        b->arrowOwner = &owner;
        return *b;
    }

    // Members are built in this order: the physics and the owner both need the world, so it has to
    // come first.
    World world;
    PhysicsWorld physics{world};
    GameObject& owner = world.createObject("archer");
};

// (The fixture's owner is an archer with no gunner beside it: the player is no target of its.)
TEST_F(ProjectilesTest, AnArrowSticksInCharactersOtherThanItsOwnerAndVanishesOnTheGround) {
    enum class Outcome { Flies, Sticks, Vanishes };
    struct Case {
        const char* tag; // of what it enters; empty: its owner
        Outcome outcome;
    };
    const Case cases[] = {
        {"", Outcome::Flies},          {"Enemy", Outcome::Sticks},          {"Knight", Outcome::Sticks},
        {"Battle ground", Outcome::Vanishes}, {"Player", Outcome::Flies}, {"Untagged", Outcome::Flies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.tag ? c.tag : "its owner");
        Arrow& a = arrow({0, 0, 0});
        // The owner carries the tag Enemy too, so the empty case shows that ownership outweighs a
        // tag that would otherwise make the arrow stick.
        GameObject& hit = *c.tag ? character(c.tag, {0, 0, 0.5f}) : owner;
        Ref<GameObject> arrowObject(&a.gameObject());
        auto* body = a.getComponent<Rigidbody>();
        a.onTriggerEnter(*hit.getComponent<Collider>());
        // Ending the frame carries out a pending destroy; before that the Ref could still see the
        // arrow.
        world.endFrame();
        ASSERT_EQ(static_cast<bool>(arrowObject), c.outcome != Outcome::Vanishes);
        // From here on `a` and `body` would refer to a destroyed object.
        if (c.outcome == Outcome::Vanishes) continue;
        const bool stuck = c.outcome == Outcome::Sticks;
        EXPECT_EQ(a.transform().parent(), stuck ? &hit.transform() : nullptr);
        EXPECT_EQ(body->isKinematic, stuck);
        EXPECT_EQ(body->velocity(), stuck ? Vec3(0.0f) : Vec3(0, 0, 1));
        world.destroy(a.gameObject());
        // The owner belongs to the fixture and serves the following cases, so it must outlive
        // them.
        if (*c.tag) world.destroy(hit);
        world.endFrame();
    }
}

// A gunner's shell stops in the castle the gunner besieges (an enemy's, the player), a helper's
// does not (it never besieges its castle).
TEST_F(ProjectilesTest, AGunnersShellSticksInTheCastleItBesieges) {
    auto* gunner = owner.addComponent<Shooter>();
    gunner->setEnabled(false); // only its fields are read
    gunner->attackCastleTag = "Player";
    // The same arrow, castle and tag are tried twice; the helper flag is all that differs.
    for (const bool helper : {false, true}) {
        SCOPED_TRACE(helper ? "a helper's" : "an enemy's");
        gunner->amIPlayerHelper = helper;
        Arrow& a = arrow({0, 0, 0});
        GameObject& player = character("Player", {0, 0, 0.5f});
        a.onTriggerEnter(*player.getComponent<Collider>());
        EXPECT_EQ(a.transform().parent(), helper ? nullptr : &player.transform());
        world.destroy(a.gameObject());
        world.destroy(player);
        world.endFrame();
    }
}

TEST_F(ProjectilesTest, AStuckArrowRidesAlongWithItsCharacterUntilItsFiveSecondsAreUp) {
    GameObject& enemy = character("Enemy", {0, 0, 3});
    // The enemy's box is 1 deep around z = 3, so it begins at z = 2.5 and the arrow at 2.6 starts
    // inside it.
    Arrow& a = arrow({0, 0, 2.6f});
    Ref<GameObject> arrowObject(&a.gameObject());
    world.step(0.02); // the physics step brings the trigger contact
    ASSERT_EQ(a.transform().parent(), &enemy.transform());
    enemy.transform().setPosition({10, 0, 3});
    // The arrow was never moved itself: its x goes from 0 to 10 because its parent's did.
    EXPECT_NEAR(a.transform().position().x, 10, 1e-4f);
    // With the step above this makes 241 steps, 4.82 s; the 15 steps after it reach 5.12 s, so the
    // five-second limit falls between the two checks.
    for (int i = 0; i < 240; ++i) world.step(0.02);
    EXPECT_TRUE(arrowObject) << "4.8 s";
    for (int i = 0; i < 15; ++i) world.step(0.02);
    EXPECT_FALSE(arrowObject) << "5.1 s";
    EXPECT_TRUE(Ref<GameObject>(&enemy));
}

TEST_F(ProjectilesTest, ABulletFliesTenUnitsAFrameAlongItsOwnForward) {
    const double frameTimes[] = {1.0 / 60, 1.0 / 30};
    for (double dt : frameTimes) {
        SCOPED_TRACE(1 / dt);
        // No world.clear() here: it would take the fixture's owner with it.
        bulletCollision& b = bullet({1, 2, 3});
        b.transform().setEulerAngles({0, 90, 0});
        // Rounded, since 1 / dt may come out just under a whole number and the cast would then
        // drop a frame.
        const int frames = static_cast<int>(1 / dt + 0.5);
        for (int i = 0; i < frames; ++i) world.step(dt);
        // A yaw of 90 degrees turns forward from +Z to +X. The distance counts frames, not time:
        // 60 frames end at x = 601 and 30 frames at x = 301, though both last one second.
        EXPECT_NEAR(glm::length(b.transform().position() - Vec3(1 + 10.0f * frames, 2, 3)), 0, 1e-2f);
    }
}

TEST_F(ProjectilesTest, ABulletGoesOnThePlayerOrAKnightThatDidNotFireIt) {
    struct Case {
        const char* tag; // empty: its owner, tagged Knight
        bool gone;
    };
    const Case cases[] = {{"Player", true}, {"Knight", true}, {"", false}, {"Enemy", false}, {"Battle ground", false}};
    // Retagged so that the empty case meets a Knight, a tag that stops the bullet unless its
    // bearer fired it.
    owner.setTag("Knight");
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.tag ? c.tag : "its owner");
        bulletCollision& b = bullet();
        Ref<GameObject> bulletObject(&b.gameObject());
        GameObject& hit = *c.tag ? character(c.tag) : owner;
        b.onTriggerEnter(*hit.getComponent<Collider>());
        world.endFrame();
        EXPECT_EQ(static_cast<bool>(bulletObject), !c.gone);
        if (bulletObject) world.destroy(b.gameObject());
        world.endFrame();
    }
    bulletCollision& b = bullet();
    Ref<GameObject> bulletObject(&b.gameObject());
    // 251 steps of 0.02 s make 5.02 s, just past the bullet's lifetime, with no contact reported
    // by hand.
    for (int i = 0; i < 251; ++i) world.step(0.02);
    EXPECT_FALSE(bulletObject) << "gone after 5 s";
}

TEST_F(ProjectilesTest, ATargetDefinerRemembersTheFirstEne1UntilSomethingElseComesIn) {
    // The target is static and outlives a test, so it is cleared both here and at the end.
    TargetDefiner::target.reset();
    auto* volume = world.createObject("volume").addComponent<TargetDefiner>();
    GameObject& first = character("ene1");
    // A name of its own, as `second` is named after its tag; the log count below then speaks for
    // `first` alone.
    first.setName("Raider");
    GameObject& second = character("ene1");
    GameObject& car = character("car");
    LogCapture log;

    volume->onTriggerEnter(*first.getComponent<Collider>());
    volume->onTriggerEnter(*second.getComponent<Collider>());
    EXPECT_EQ(TargetDefiner::target.get(), &first);
    world.step(0.02);
    world.step(0.02);
    EXPECT_EQ(log.count("Raider"), 2) << "its name, every frame";

    // A collider with another tag clears the target, which frees the place for `second` although
    // `first` still exists.
    volume->onTriggerEnter(*car.getComponent<Collider>());
    EXPECT_FALSE(TargetDefiner::target);
    volume->onTriggerEnter(*second.getComponent<Collider>());
    EXPECT_EQ(TargetDefiner::target.get(), &second);
    world.destroy(second);
    world.step(0.02);
    EXPECT_FALSE(TargetDefiner::target) << "forgotten with the character";
    TargetDefiner::target.reset();
}

} // namespace
} // namespace zk
