/*
 * Checks a player's hand-to-hand fighting against opponents: which one it faces, what each attack
 * switches on and plays, when a blow costs lives, and when the player reacts to being hit. The
 * fixture builds a robot with three limbs and one shared animator controller, and the tests add
 * opponents whose own scripts are disabled. A frame is run first so that the controller can pick
 * its target; then the test strikes, or passes a contact in by hand, and reads the animator
 * states, colliders, lives and recorded sounds.
 */
#include "combat/FightController.h"
#include "mission/CustomContoller.h"
#include "opponents/chasers/AnimalController.h"
#include "opponents/gunners/Shooter.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace zk {
namespace {

constexpr double kDt = 0.02;

// The attack states are long enough not to end within a test.
constexpr const char* kFighter = R"({
  "defaultState": "Idle",
  "parameters": {},
  "states": [ { "name": "Idle", "tag": "idle", "length": 1.0, "loop": true },
              { "name": "Attacking", "tag": "Action", "length": 5.0, "loop": false },
              { "name": "Punch2", "tag": "Action", "length": 5.0, "loop": false },
              { "name": "Kick", "tag": "Action", "length": 5.0, "loop": false },
              { "name": "React", "tag": "React", "length": 5.0, "loop": false } ]
})";

class FightControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // This flag is static and would carry over from one test to the next, so it is cleared
        // both before and after each test.
        CustomContoller::isRiflePicked = false;
        // The animators refer to this controller by name, so it is registered before build() makes
        // the first of them.
        AnimationSystem::addController("test-fighter", AnimatorController::parse(kFighter, "test-fighter"));
        world.addSystem(&audio);
        build();
    }
    void TearDown() override {
        CustomContoller::isRiflePicked = false;
        // The objects go first, while the audio system that serves their sources is still part of
        // the world.
        world.clear();
        world.removeSystem(&audio);
    }
    // The robot at the origin facing +Z, its limbs' colliders switched off.
    void build() {
        // Tests with a table of cases call this again after world.clear(). The manager, player and
        // fight pointers then still point at the previous case's objects, so each of them is
        // assigned anew here.
        manager = &world.createObject("GameManager");
        player = &world.createObject("Robot");
        player->setTag("Player");
        player->addComponent<Animator>()->controller = "test-fighter";
        player->addComponent<AudioSource>();
        GameObject* limbs[3];
        const char* names[3] = {"HandR", "HandL", "Foot"};
        for (int i = 0; i < 3; ++i) {
            limbs[i] = &world.createObject(names[i], &player->transform());
            // Starting disabled is what lets a test tell that an attack switched the limb on.
            limbs[i]->addComponent<CapsuleCollider>()->setEnabled(false);
        }
        fight = player->addComponent<FightController>();
        fight->Player = player;
        fight->rightHand = limbs[0];
        fight->leftHand = limbs[1];
        fight->foot = limbs[2];
        fight->byteEffect.root = &world.createTemplateObject("Spark");
        fight->punchSound = {"punch"};
        fight->kickSound = {"kick"};
        fight->reactSound = {"ouch"};
        fight->attackTag = "Enemy";
    }
    // The tag decides the script: "animal" gets an AnimalController, and any other tag, "Untagged"
    // included, gets a Shooter. Both start with 20 lives, so a test can work out the loss as 20
    // minus what is left.
    GameObject& opponent(const std::string& name, const Vec3& at, const char* tag = "Enemy") {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>();
        o.addComponent<Animator>()->controller = "test-fighter";
        o.addComponent<AudioSource>();
        if (std::string(tag) == "animal") {
            auto* a = o.addComponent<AnimalController>();
            a->lives = 20;
            // Lives can still be read and taken while the script is disabled; it just doesn't act
            // on its own during the frames.
            a->setEnabled(false);
        } else {
            auto* s = o.addComponent<Shooter>();
            s->lives = 20;
            s->setEnabled(false); // its blows are set by hand here
        }
        return o;
    }
    bool limbOn(const Ref<GameObject>& limb) const { return limb->getComponent<Collider>()->enabled(); }
    Animator& playerAnimator() const { return *player->getComponent<Animator>(); }
    int played(const char* clip, const char* source) {
        int n = 0;
        // The source is the name of the object that played the clip, which keeps a "punch" from
        // the robot apart from a "punch" from the opponent. Each match adds 1.
        for (const PlayedSound& s : audio.recording()->played()) n += s.clip == clip && s.source == source;
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

    LogCapture log;
    // Declared before the world, so it is still alive when the world is destroyed.
    AudioSystem audio{AudioSystem::Backend::Recording};
    World world;
    GameObject* manager = nullptr;
    GameObject* player = nullptr;
    FightController* fight = nullptr;
};

TEST_F(FightControllerTest, AnAttackTurnsThePlayerOnlyToAnOpponentUnderFourUnits) {
    struct Case {
        const char* attack;
        float distance;
        // NaN marks the case without a turn because 0 would be a possible height. It never equals
        // itself, hence the isnan test below.
        float aimHeight; // NaN: no turn
        std::function<void(FightController&)> strike;
    };
    const float none = std::nanf("");
    const Case cases[] = {
        {"punch", 4.5f, none, [](FightController& f) { f.Punch(false); }},
        {"punch", 3.9f, -0.35f, [](FightController& f) { f.Punch(false); }},
        {"wolf punch", 3.9f, 1.7f, [](FightController& f) { f.Punch(true); }},
        {"wolf second punch", 3.9f, 1.7f, [](FightController& f) { f.Punch2(true); }},
        {"kick", 3.9f, -0.35f, [](FightController& f) { f.Kick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attack << " at " << c.distance);
        world.clear();
        build();
        GameObject& enemy = opponent("Thug", {c.distance, 0, 0});
        frames(1);
        // The opponent at 4.5 units is already the current target, so what that case shows is that
        // being the target isn't enough for a turn.
        ASSERT_EQ(fight->currentTarget.get(), &enemy.transform());
        c.strike(*fight);
        // The turn tilts the robot as well: from 3.9 units, -0.35 points it about 5 degrees down
        // and 1.7 about 24 degrees up. Without a turn it still faces +Z, as built.
        const Vec3 expected = std::isnan(c.aimHeight) ? Vec3(0, 0, 1) : glm::normalize(Vec3(c.distance, c.aimHeight, 0));
        EXPECT_NEAR(glm::distance(player->transform().forward(), expected), 0, 1e-5f);
    }
}

TEST_F(FightControllerTest, TheFacedOpponentIsKeptWithinFiveUnits) {
    GameObject& first = opponent("First", {4, 0, 0});
    frames(1);
    ASSERT_EQ(fight->currentTarget.get(), &first.transform());
    // At 2 units this one is nearer than First, yet it must not take over while First is within 5.
    GameObject& closer = opponent("Closer", {0, 0, 2});
    frames(1);
    EXPECT_EQ(fight->currentTarget.get(), &first.transform()) << "4 units off, kept";
    first.transform().setPosition({6, 0, 0});
    frames(1);
    EXPECT_EQ(fight->currentTarget.get(), &closer.transform()) << "6 units off, replaced";
    world.destroy(closer);
    world.destroy(first);
    // Both candidates are gone, so the target must end up empty and not stay on a destroyed
    // object.
    frames(2);
    EXPECT_FALSE(fight->currentTarget);
}

TEST_F(FightControllerTest, EachAttackSwitchesOnItsLimbAndPlaysItsStateAndSound) {
    struct Case {
        const char* attack;
        std::function<void(FightController&)> strike;
        // Each attack must switch on its own limb and leave the other two off.
        bool right, left, foot;
        const char* state;
        const char* sound;
    };
    const Case cases[] = {
        {"Punch", [](FightController& f) { f.Punch(false); }, true, false, false, "Attacking", "punch"},
        {"Punch2", [](FightController& f) { f.Punch2(false); }, false, true, false, "Punch2", "punch"},
        {"Kick", [](FightController& f) { f.Kick(); }, false, false, true, "Kick", "kick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        world.clear();
        build();
        frames(1);
        // Drops whatever was recorded so far, so that the count below covers this strike alone.
        audio.recording()->clear();
        c.strike(*fight);
        EXPECT_EQ(limbOn(fight->rightHand), c.right);
        EXPECT_EQ(limbOn(fight->leftHand), c.left);
        EXPECT_EQ(limbOn(fight->foot), c.foot);
        EXPECT_TRUE(playerAnimator().currentState().isName(c.state));
        frames(1);
        EXPECT_EQ(played(c.sound, "Robot"), 1);
        // The wolf's second punch leaves the limbs as the last attack left them.
        fight->Punch2(true);
        EXPECT_EQ(limbOn(fight->rightHand), c.right);
        EXPECT_EQ(limbOn(fight->leftHand), c.left);
        EXPECT_EQ(limbOn(fight->foot), c.foot);
        EXPECT_TRUE(playerAnimator().currentState().isName("Punch2"));
    }
}

TEST_F(FightControllerTest, ABlowLandsOnContactOnlyDuringAnAction) {
    struct Case {
        const char* what;
        const char* tag;
        bool attacking;
        // This is the loss for the whole collision: its two contact points together cost an enemy
        // 7 and an animal 5.
        float livesLost;
        bool reacts;
    };
    const Case cases[] = {
        {"enemy, punching", "Enemy", true, 7, true},
        {"enemy, idle", "Enemy", false, 0, false},
        {"animal, punching", "animal", true, 5, false},
        {"animal, idle", "animal", false, 0, false},
        {"anything else, punching", "Untagged", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        build();
        GameObject& victim = opponent("Victim", {0, 0, 1}, c.tag);
        victim.transform().setEulerAngles({0, 60, 0});
        frames(1);
        // Punch puts the animator in "Attacking", whose tag is "Action". Without it the robot
        // stays in "Idle", and the same contact must do nothing.
        if (c.attacking) fight->Punch(false);
        audio.recording()->clear();
        // The contact is made up and passed in directly, so the result doesn't depend on colliders
        // meeting in a simulation.
        Collision contact;
        contact.collider = victim.getComponent<Collider>();
        contact.gameObject = &victim;
        contact.contacts.resize(2);
        contact.contacts[0].point = {0.1f, 1, 0.5f};
        contact.contacts[1].point = {-0.1f, 1.2f, 0.5f};
        fight->onCollisionEnter(contact);
        frames(1);
        const float lives = std::string(c.tag) == "animal" ? static_cast<float>(victim.getComponent<AnimalController>()->lives)
                                                           : victim.getComponent<Shooter>()->lives;
        EXPECT_FLOAT_EQ(20 - lives, c.livesLost);
        const int effects = c.livesLost > 0 ? 2 : 0;
        // The effects are found as children of the manager object, which starts each case without
        // any.
        ASSERT_EQ(manager->transform().childCount(), effects) << "one effect a contact point";
        for (int i = 0; i < effects; ++i) {
            const Transform& e = *manager->transform().child(i);
            EXPECT_NEAR(glm::distance(e.position(), contact.contacts[static_cast<std::size_t>(i)].point), 0, 1e-5f);
            // The effect takes its heading from the victim, which was turned to 60 degrees above.
            EXPECT_NEAR(e.eulerAngles().y, 60, 1e-3f);
        }
        EXPECT_EQ(victim.getComponent<Animator>()->currentState().isName("React"), c.reacts);
        // The victim's reaction is heard from the robot's audio source, not from the victim's. An
        // animal loses lives without a reaction or this sound.
        EXPECT_EQ(played("ouch", "Robot"), c.reacts ? 1 : 0);
    }
}

TEST_F(FightControllerTest, AnAttackingEnemyMakesTheIdleUnarmedPlayerReact) {
    struct Case {
        const char* what;
        bool rifle, hitting, enemyAttacking, playerIdle;
        bool reacts;
    };
    // The first case meets all four conditions, and each of the others breaks just one, so a
    // failure points to the condition that is no longer checked.
    const Case cases[] = {
        {"idle and unarmed", false, true, true, true, true},
        {"holding the gun", true, true, true, true, false},
        {"enemy not hitting the player", false, false, true, true, false},
        {"enemy not in its attack", false, true, false, true, false},
        {"player busy with a punch", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        build();
        GameObject& enemy = opponent("Thug", {0, 0, 3});
        frames(1);
        // Assigned in every case, since a static flag isn't reset by world.clear().
        CustomContoller::isRiflePicked = c.rifle;
        enemy.getComponent<Shooter>()->isPlayerHitted = c.hitting;
        if (c.enemyAttacking) enemy.getComponent<Animator>()->play("Attacking");
        // "Kick" has the tag "Action", so the player no longer counts as idle.
        if (!c.playerIdle) playerAnimator().play("Kick");
        audio.recording()->clear();
        // The enemy is still in its attack in the second frame, but the player has moved on to
        // "React", which isn't an idle state. That is why each sound is counted once and not
        // twice.
        frames(2);
        EXPECT_EQ(playerAnimator().currentState().isName("React"), c.reacts);
        // The sound of the hit comes from the enemy's own audio source, and the player's cry from
        // the robot's.
        EXPECT_EQ(played("punch", "Thug"), c.reacts ? 1 : 0);
        EXPECT_EQ(played("ouch", "Robot"), c.reacts ? 1 : 0) << "once: the player is no longer idle";
    }
}

} // namespace
} // namespace zk
