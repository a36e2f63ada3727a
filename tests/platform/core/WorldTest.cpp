/*
 * Steps small worlds and checks callback order, destruction, copying, lookups, messages and
 * systems. Most of the tests attach Recorder behaviours, which write entries such as "p.update" to
 * one shared journal, and compare the journal with the expected order after a step or a change.
 * The journal and the clock live outside the world, so the fixture resets both before each test.
 * Tests that look at destroyed objects go through Ref or compare pointers, since the plain
 * references dangle once the frame has ended.
 */
#include "platform/core/Time.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zk {
using test::journal;
using test::Recorder;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        journal().clear();
    }
    Recorder& recorder(GameObject& o, const char* label) {
        auto* r = o.addComponent<Recorder>();
        r->label = label;
        return *r;
    }
    World world;
};

TEST_F(WorldTest, LifecycleOrder) {
    GameObject& parent = world.createObject("parent");
    GameObject& child = world.createObject("child", &parent.transform());
    // Labels are set after awake and onEnable ran, so those two carry the default label.
    recorder(parent, "p");
    Recorder& c = recorder(child, "c");
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.onEnable", "r.awake", "r.onEnable"}));
    journal().clear();

    world.step(0.02);
    world.step(0.02);
    // Both starts come before the first update, and both updates before the first lateUpdate. The
    // second step has no start entries, because start runs only once.
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.start", "c.start", "p.update", "c.update", "p.lateUpdate",
                                                   "c.lateUpdate", "p.update", "c.update", "p.lateUpdate",
                                                   "c.lateUpdate"}));

    journal().clear();
    c.setEnabled(false);
    world.step(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.onDisable", "p.update", "p.lateUpdate"}));

    journal().clear();
    c.setEnabled(true);
    parent.setActive(false); // the child goes quiet with its parent
    world.step(0.02);
    // Enabling the component again brings onEnable but no second start. The step adds nothing,
    // since by then parent and child are both inactive in the hierarchy.
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.onEnable", "p.onDisable", "c.onDisable"}));
    // The child's own switch is untouched by its parent's, which is how it can come back when the
    // parent does.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(WorldTest, AwakeWaitsForActivationAndStartForEnabling) {
    GameObject& o = world.createObject("o");
    o.setActive(false);
    Recorder& r = recorder(o, "x");
    r.setEnabled(false);
    world.step(0.02);
    EXPECT_TRUE(journal().empty());
    o.setActive(true); // awake even though the behaviour is disabled
    world.step(0.02);
    // Activation alone gives only awake; onEnable, start and the updates wait until the behaviour
    // itself is enabled.
    EXPECT_EQ(journal(), (std::vector<std::string>{"x.awake"}));
    r.setEnabled(true);
    world.step(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"x.awake", "x.onEnable", "x.start", "x.update", "x.lateUpdate"}));
}

TEST_F(WorldTest, DestroyAtEndOfFrame) {
    GameObject& o = world.createObject("doomed");
    GameObject& kid = world.createObject("kid", &o.transform());
    Recorder& r = recorder(o, "d");
    Ref<GameObject> ref(&o), kidRef(&kid);
    Ref<Recorder> rr(&r);
    world.step(0.02);

    // Destroying only queues the object. References hold until endFrame, while lookups by name
    // leave it out at once.
    world.destroy(o);
    EXPECT_TRUE(ref) << "the rest of the frame still sees it";
    EXPECT_EQ(world.find("doomed"), nullptr) << "but finding skips it";
    world.endFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef) << "children go with their parent";
    EXPECT_FALSE(rr);
    EXPECT_EQ(journal().back(), "d.onDestroy");
    EXPECT_THROW((void)rr->hits, MissingReference);
}

// A child and then its parent destroyed in one frame: the child's onDestroy runs once (an
// enemy's onDestroy counts a kill), and the parent's after it.
TEST_F(WorldTest, ChildAndParentDestroyedTogetherEachGoOnce) {
    GameObject& parent = world.createObject("parent");
    GameObject& kid = world.createObject("kid", &parent.transform());
    GameObject& bystander = world.createObject("bystander");
    recorder(parent, "p");
    recorder(kid, "k");
    world.step(0.02);
    journal().clear();
    world.destroy(kid);
    world.destroy(parent);
    world.endFrame();
    std::vector<std::string> destroys;
    // Only the onDestroy entries are compared, so whatever other callbacks the teardown writes
    // does not matter here.
    for (const std::string& e : journal())
        if (e.ends_with(".onDestroy")) destroys.push_back(e);
    EXPECT_EQ(destroys, (std::vector<std::string>{"k.onDestroy", "p.onDestroy"}));
    EXPECT_EQ(world.find("bystander"), &bystander);
}

TEST_F(WorldTest, DelayedDestroyCountsScaledTime) {
    GameObject& o = world.createObject("later");
    Ref<GameObject> ref(&o);
    world.destroy(o, 0.1f);
    Time::setTimeScale(0);
    // A full second of real time passes here, ten times the delay, yet none of it counts at scale
    // 0. Afterwards two steps of 0.05 are needed: the first leaves 0.05 to go, the second ends it.
    for (int i = 0; i < 20; ++i) world.step(0.05);
    EXPECT_TRUE(ref) << "held while the game is frozen";
    Time::setTimeScale(1);
    world.step(0.05);
    EXPECT_TRUE(ref);
    world.step(0.05);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, InstantiateDeepCopiesAndRemapsInnerReferences) {
    GameObject& tpl = world.createTemplateObject("Enemy");
    tpl.setTag("Enemy");
    GameObject& bar = world.createTemplateObject("Healthbar", &tpl.transform());
    bar.transform().setLocalPosition({0, 2, 0});
    auto* r = tpl.addComponent<Recorder>();
    r->label = "tpl";
    // The three kinds of reference a copy must tell apart: to a child inside the template, to the
    // component itself and, on the second Recorder, to an object outside.
    r->target = &bar;
    r->peer = r;
    GameObject& outside = world.createObject("outside");
    auto* o2 = tpl.addComponent<Recorder>();
    o2->target = &outside;
    EXPECT_TRUE(journal().empty()) << "templates get no callbacks";
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr) << "nor are they found";

    GameObject* a = world.instantiate(Template{&tpl}, {10, 0, 5}, quatFromEuler({0, 90, 0}));
    GameObject* b = world.instantiate(Template{&tpl}, {0, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Enemy(Clone)");
    EXPECT_EQ(a->transform().child(0)->name(), "Healthbar");
    EXPECT_NEAR(a->transform().child(0)->position().y, 2.0f, 1e-5f);
    auto recs = a->getComponents<Recorder>();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0]->label, "tpl");
    EXPECT_EQ(recs[0]->target.get(), &a->transform().child(0)->gameObject()) << "inner reference follows the copy";
    EXPECT_EQ(recs[0]->peer.get(), recs[0]) << "a self reference follows the copy";
    EXPECT_EQ(recs[1]->target.get(), &outside) << "outer references are kept";
    EXPECT_NE(b->transform().child(0), a->transform().child(0));
    EXPECT_NEAR(a->transform().position().x, 10.0f, 1e-5f);
    // A quarter turn about y swings forward from the z axis to the x axis, so x is 1.
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5f);
    // The template carries the tag as well, but only the two copies are counted.
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 2u);
    // The label was copied before awake ran; with the recorder() helper, awake would still have
    // carried the default label.
    EXPECT_EQ(journal().front(), "tpl.awake") << "copies wake as they enter the scene";
}

TEST_F(WorldTest, TagIndexFollowsActivationAndTagChanges) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    GameObject& c = world.createObject("c");
    a.setTag("Enemy");
    c.setTag("Enemy");
    b.setTag("Enemy"); // creation order, not tagging order
    std::vector<GameObject*> out;
    world.findAllWithTag("Enemy", out);
    EXPECT_EQ(out, (std::vector<GameObject*>{&a, &b, &c}));
    b.setActive(false);
    c.setTag("Player");
    // The same vector is passed in again, so the call must replace its old contents and not append
    // to them.
    world.findAllWithTag("Enemy", out);
    EXPECT_EQ(out, (std::vector<GameObject*>{&a}));
    EXPECT_EQ(world.findWithTag("Player"), &c);
    b.setActive(true);
    world.destroy(a);
    world.endFrame();
    world.findAllWithTag("Enemy", out);
    EXPECT_EQ(out, (std::vector<GameObject*>{&b}));
}

// Retagging away and back, and destroying by the hundred (as battles do with projectiles), keep
// the index in creation order with no stale or missing entries.
TEST_F(WorldTest, TagIndexKeepsCreationOrderThroughChurn) {
    std::vector<GameObject*> all;
    for (int i = 0; i < 400; ++i) {
        all.push_back(&world.createObject("shot"));
        all.back()->setTag("Bullet");
    }
    // Marks the pointers in `all` that dangle after endFrame; they must be neither followed nor
    // expected in a result.
    std::vector<bool> gone(all.size(), false);
    std::vector<GameObject*> out;
    for (int round = 0; round < 8; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (gone[i]) continue;
            // Seven has no factor in common with ten, so the last digit of i decides the pick and
            // two digits are destroyed per round: 0 and 3 in round 0, 1 and 4 in round 1. By round
            // 6 all ten digits have had their turn, so the last two rounds check an empty index.
            const std::size_t pick = (i * 7 + static_cast<std::size_t>(round) * 13) % 10;
            if (pick < 2) {
                world.destroy(*all[i]);
                gone[i] = true;
            } else if (pick < 4) {
                all[i]->setTag("Parked");
                all[i]->setTag("Bullet"); // back into its old place, beside its own hole
            }
        }
        world.endFrame();
        std::vector<GameObject*> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!gone[i]) expected.push_back(all[i]);
        world.findAllWithTag("Bullet", out);
        ASSERT_EQ(out, expected) << "round " << round;
        EXPECT_EQ(world.findWithTag("Bullet"), expected.empty() ? nullptr : expected.front());
        EXPECT_EQ(world.findWithTag("Parked"), nullptr);
    }
}

// Behaviours joining late (an old object switched on) take their place in creation order, and
// objects destroyed by the dozen, parents with their children, leave the update list and the
// scene without disturbing the order of the rest.
TEST_F(WorldTest, UpdateOrderHoldsThroughLateJoinersAndMassDestroys) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 60; ++i) {
        GameObject& o = world.createObject("o");
        // Objects 3, 10, 17 and so on up to 59. Of these, 10 and 45 also have a kid, which stays
        // quiet until its parent is switched on.
        if (i % 7 == 3) o.setActive(false); // joins later
        recorder(o, "").label = std::to_string(i);
        objects.push_back(&o);
        if (i % 5 == 0) recorder(world.createObject("kid", &o.transform()), "").label = std::to_string(i) + "k";
    }
    // Steps one frame and returns the labels that updated, in order. The suffix ".update" has
    // seven characters and does not match ".lateUpdate", whose U is a capital.
    auto updates = [&] {
        journal().clear();
        world.step(0.02);
        std::vector<std::string> seen;
        for (const std::string& e : journal())
            if (e.size() > 7 && e.compare(e.size() - 7, 7, ".update") == 0) seen.push_back(e.substr(0, e.size() - 7));
        return seen;
    };
    auto expected = [&](const std::vector<bool>& gone) {
        std::vector<std::string> out;
        for (int i = 0; i < 60; ++i) {
            // The test of `gone` must come first, because a destroyed object can no longer be
            // asked for activeSelf. Skipping a parent skips its kid as well.
            if (gone[static_cast<std::size_t>(i)] || !objects[static_cast<std::size_t>(i)]->activeSelf()) continue;
            out.push_back(std::to_string(i));
            // Each kid was created right after its parent, so it follows it directly in creation
            // order.
            if (i % 5 == 0) out.push_back(std::to_string(i) + "k");
        }
        return out;
    };
    std::vector<bool> gone(60, false);
    updates(); // starts
    EXPECT_EQ(updates(), expected(gone));
    for (int i = 3; i < 60; i += 7) objects[static_cast<std::size_t>(i)]->setActive(true);
    updates(); // their starts
    EXPECT_EQ(updates(), expected(gone));
    const std::vector<std::string> all = expected(gone);
    // Twenty objects, 0 to 57. Those also divisible by 5, namely 0, 15, 30 and 45, take a kid with
    // them.
    for (int i = 0; i < 60; i += 3) {
        world.destroy(*objects[static_cast<std::size_t>(i)]);
        gone[static_cast<std::size_t>(i)] = true;
    }
    const std::size_t before = world.objectCount();
    EXPECT_EQ(updates(), all) << "the frame of the destroy still runs them";
    EXPECT_EQ(world.objectCount(), before - 20 - 4) << "20 objects and the 4 children among them";
    EXPECT_EQ(updates(), expected(gone));
}

TEST_F(WorldTest, FindByNameAndPathSkipsInactive) {
    GameObject& canvas = world.createObject("Canvas");
    GameObject& hud = world.createObject("HUD", &canvas.transform());
    GameObject& kills = world.createObject("Kills", &hud.transform());
    EXPECT_EQ(world.find("Kills"), &kills);
    EXPECT_EQ(world.find("Canvas/HUD/Kills"), &kills);
    // Kills itself stays switched on; an inactive object above it is enough to hide it from both
    // forms of the lookup.
    hud.setActive(false);
    EXPECT_EQ(world.find("Kills"), nullptr);
    EXPECT_EQ(world.find("Canvas/HUD/Kills"), nullptr);
    EXPECT_EQ(world.findIncludingInactive("Canvas/HUD/Kills"), &kills);
}

// The answer is kept between changes: each change below must be seen at once, in scene order.
TEST_F(WorldTest, FindObjectOfTypeFollowsEveryChange) {
    GameObject& holder = world.createObject("holder");
    GameObject& a = world.createObject("a", &holder.transform());
    GameObject& b = world.createObject("b");
    GameObject& tpl = world.createTemplateObject("tpl");
    tpl.addComponent<Recorder>();
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* found; // nullptr: none
    };
    // The changes build on each other, so their order matters. A queued object is passed over at
    // once, whereas a queued component is still found until endFrame.
    const std::vector<Case> cases{
        {"none yet (templates are not looked in)", [] {}, nullptr},
        {"a later object gets one", [&] { b.addComponent<Recorder>(); }, "b"},
        {"an earlier object gets one", [&] { a.addComponent<Recorder>(); }, "a"},
        {"its parent switched off", [&] { holder.setActive(false); }, "b"},
        {"its parent on again", [&] { holder.setActive(true); }, "a"},
        {"it switched off itself", [&] { a.setActive(false); }, "b"},
        {"on again", [&] { a.setActive(true); }, "a"},
        {"queued for destruction", [&] { world.destroy(a); }, "b"},
        {"gone", [&] { world.endFrame(); }, "b"},
        {"its component queued", [&] { world.destroy(*b.getComponent<Recorder>()); }, "b"},
        {"its component gone", [&] { world.endFrame(); }, nullptr},
        {"a copy of the template", [&] { world.instantiate(Template{&tpl}, Vec3(0), Quat(1, 0, 0, 0)); }, "tpl(Clone)"},
        {"the scene cleared", [&] { world.clear(); }, nullptr},
    };
    for (const Case& c : cases) {
        c.apply();
        const Recorder* r = world.findObjectOfType<Recorder>();
        EXPECT_EQ(r ? r->gameObject().name() : std::string("none"), c.found ? c.found : "none") << c.change;
        // The second call has no change in between, so it must give the same answer as the first,
        // whether kept or looked up afresh.
        EXPECT_EQ(world.findObjectOfType<Recorder>(), r) << c.change << ", asked again";
    }
}

TEST_F(WorldTest, OperationsByNameAndMessages) {
    GameObject& root = world.createObject("root");
    GameObject& leaf = world.createObject("leaf", &root.transform());
    Recorder& top = recorder(root, "top");
    Recorder& low = recorder(leaf, "low");
    EXPECT_TRUE(low.invoke("hit"));
    EXPECT_TRUE(low.invoke("hitBy", 4));
    EXPECT_TRUE(low.invoke("hitBy", 2.0f)) << "floats are accepted for ints";
    EXPECT_FALSE(low.invoke("nothing"));
    // One from hit, four from the first hitBy and two from the float make seven; the unknown name
    // adds nothing.
    EXPECT_EQ(low.hits, 7);
    // The message starts at the leaf itself and goes on to its parent after being handled, so both
    // counters rise by 10.
    EXPECT_TRUE(leaf.sendMessageUpwards("hitBy", 10));
    EXPECT_EQ(low.hits, 17);
    EXPECT_EQ(top.hits, 10);
    LogCapture log;
    // The result says that the operation exists, not that it ran: the wrong argument is logged and
    // hits stays at 17.
    EXPECT_TRUE(low.invoke("hitBy", std::string("x")));
    EXPECT_EQ(low.hits, 17);
    EXPECT_TRUE(log.contains("expected int"));
}

TEST_F(WorldTest, MissingReferenceIsLoggedOnceAndTheFrameGoesOn) {
    GameObject& o = world.createObject("holder");
    Recorder& r = recorder(o, "m");
    Recorder& other = recorder(world.createObject("other"), "o");
    LogCapture log;
    world.step(0.02);
    r.invoke("touchTarget");
    r.invoke("touchTarget");
    // An empty reference reached through says no more: its behaviour's empty reference fields
    // are named, all of them, for any may be the one.
    EXPECT_EQ(log.count("MissingReference: Recorder.target or Recorder.peer on 'holder' is not set"), 1);
    world.step(0.02);
    // The object "other" was created after the holder, so its lateUpdate closes the frame if the
    // earlier failures did not disturb the step.
    EXPECT_EQ(journal().back(), "o.lateUpdate") << "the others still run";
    // A thrower that says what is missing is quoted, and blames no field.
    for (int i = 0; i < 2; ++i)
        world.guarded(r, "awake", [] { throw MissingReference("no level was chosen: use --level N"); });
    EXPECT_EQ(log.count("MissingReference: Recorder on 'holder' (in awake): no level was chosen: use --level N"), 1);
    (void)other;
}

} // namespace zk

namespace zk {

TEST(WorldSystems, EitherMayGoFirst) {
    struct Counter : WorldSystem {
        int frames = 0;
        void endOfFrame(World&) override { ++frames; }
    };
    // Held by pointer so that the world can be ended before `late`, which a plain local declared
    // ahead of it would not allow.
    auto world = std::make_unique<World>();
    {
        Counter early;
        world->addSystem(&early);
        world->step(0.02);
        EXPECT_EQ(early.frames, 1);
    } // leaves the world as it goes
    // If the destroyed system were still listed, this step would call into a dead object.
    world->step(0.02);
    EXPECT_TRUE(world->systems().empty());

    Counter late;
    world->addSystem(&late);
    world.reset();
    // With its link cleared, the system can be destroyed later without reaching for a world that
    // is gone.
    EXPECT_EQ(late.world(), nullptr) << "a world that goes first lets its systems go";
}

// A final system is told by its exact type; a base class still finds whatever derives from it.
TEST(WorldSystems, FoundByTheirType) {
    struct Base : WorldSystem {};
    struct Derived final : Base {};
    struct Alone final : WorldSystem {};
    struct Absent final : WorldSystem {};
    World world;
    Derived derived;
    Alone alone;
    world.addSystem(&derived);
    world.addSystem(&alone);
    EXPECT_EQ(world.system<Derived>(), &derived);
    EXPECT_EQ(world.system<Base>(), &derived);
    EXPECT_EQ(world.system<Alone>(), &alone);
    EXPECT_EQ(world.system<Absent>(), nullptr);
    // Alone was looked up successfully just before, so an answer remembered from then would show
    // up as a stale pointer in the next check.
    world.removeSystem(&alone);
    EXPECT_EQ(world.system<Alone>(), nullptr);
}

} // namespace zk
