// The shipped templates and animators against each other and the material library: a typo in a
// material shows as magenta, a clip path that misses a limb leaves it frozen, and neither is an
// error the data checker sees.
#include "game/GameTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Engine.h"
#include "platform/core/World.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/physics/VehicleBody.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace zk::test {
namespace {
namespace fs = std::filesystem;

const std::string kData = ZK_DATA_DIR;

// Each test gets its own World, and a loader that resolves file names against the data folder.
class ShippedArtTest : public ::testing::Test {
protected:
    // Templates name component types, so the types are registered before the first load, once for
    // the whole suite.
    static void SetUpTestSuite() {
        registerPlatformTypes();
        registerGameTypes();
    }
    // Takes a path relative to the data folder. One test loads many files, so a failure prints
    // which one it was.
    GameObject& load(const std::string& rel) {
        Template t = loader.loadTemplate(world, rel);
        EXPECT_TRUE(t) << rel;
        return *t.root;
    }
    // Visits the object itself first, then its descendants, parents before children.
    static void walk(GameObject& o, const std::function<void(GameObject&)>& f) {
        f(o);
        for (Transform* c : o.transform().children()) walk(c->gameObject(), f);
    }
    // Takes only the .json files directly in the folder. They are sorted because a directory
    // iterator promises no order, and failures should come in the same order on each run.
    static std::vector<std::string> templates() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(kData + "/templates"))
            if (e.path().extension() == ".json") out.push_back("templates/" + e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Takes the bare name an Animator carries: "robot" becomes animators/robot.json under the data
    // folder.
    static std::shared_ptr<const AnimatorController> controller(const std::string& name) {
        return AnimatorController::load(kData + "/animators/" + name + ".json");
    }

    World world;
    SceneLoader loader{kData};
};

// Checks the objects at every depth of each template, since a wrong name on a nested part matters
// as much as one on the root.
TEST_F(ShippedArtTest, EveryTemplateNamesKnownMeshesMaterialsEffectsAndLimbs) {
    const auto files = templates();
    // Without a minimum, an empty folder would let the test pass with nothing checked.
    ASSERT_GE(files.size(), 30u);
    for (const std::string& rel : files) {
        GameObject& root = load(rel);
        walk(root, [&](GameObject& o) {
            for (const auto& c : o.components()) {
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                    // Only the success of the conversion matters; the mesh value itself is not
                    // used.
                    PrimitiveMesh m;
                    EXPECT_TRUE(primitiveFromName(r->mesh, m)) << rel << " " << o.path() << " mesh " << r->mesh;
                    EXPECT_TRUE(MaterialLibrary::hasMaterial(r->material.name)) << rel << " " << o.path() << " " << r->material.name;
                }
                if (auto* p = dynamic_cast<ParticleEffect*>(c.get())) {
                    EXPECT_TRUE(MaterialLibrary::hasEffect(p->effect)) << rel << " effect " << p->effect;
                }
                if (auto* a = dynamic_cast<Animator*>(c.get())) {
                    auto ctrl = controller(a->controller);
                    // Track paths are resolved from the object that carries the Animator, not from
                    // the template's root, so a path must be written relative to that object.
                    // Every state is checked, including ones the test never plays.
                    for (const AnimatorState& s : ctrl->states())
                        for (const AnimationTrack& t : s.clip)
                            EXPECT_NE(o.transform().find(t.path), nullptr)
                                << rel << ": " << a->controller << " state " << s.name << " animates missing " << t.path;
                }
            }
        });
    }
}

TEST_F(ShippedArtTest, AnimatorsHaveTheStatesTagsAndParametersTheGamePlaysAndSets) {
    // What one controller file must offer. States or parameters beyond these are allowed, as the
    // test only looks for the listed ones.
    struct Need {
        const char* controller;
        std::vector<std::pair<const char*, const char*>> states; // name, tag ("" = any)
        std::vector<const char*> parameters;
    };
    const std::vector<Need> needs = {
        {"robot",
         {{"stand", ""}, {"idle", "idle"}, {"Idle", "idle"}, {"Attacking", "Action"}, {"Punch2", "Action"}, {"Kick", "Action"}, {"React", ""}},
         {"Attacking", "canidle", "isPicked", "isFlying", "isRunning"}},
        {"criminal", {{"Idle", "idle"}, {"Attacking", "Action"}, {"React", ""}}, {"Attacking", "canidle", "isRunning"}},
        {"helper", {{"Idle", "idle"}, {"Attacking", "Action"}, {"React", ""}}, {"Attacking", "canidle"}},
        {"tank", {{"Idle", "idle"}, {"Attacking", "Action"}, {"React", ""}}, {"Attacking", "canidle"}},
        {"animal", {{"Idle", "idle"}, {"Attacking", "Action"}, {"React", ""}}, {"Attacking", "canidle", "isRunning"}},
    };
    for (const Need& n : needs) {
        auto c = controller(n.controller);
        for (const auto& [name, tag] : n.states) {
            const int s = c->findState(name);
            // This has to stop the test: a negative index, cast to an unsigned size below, would
            // read far outside the states.
            ASSERT_GE(s, 0) << n.controller << " lacks state " << name;
            // An empty tag skips the comparison: "stand" only has to exist, while "Kick" must also
            // be tagged "Action".
            if (*tag) {
                EXPECT_EQ(c->states()[static_cast<std::size_t>(s)].tag, tag) << n.controller << " " << name;
            }
        }
        for (const char* p : n.parameters) EXPECT_GE(c->findParameter(p), 0) << n.controller << " lacks " << p;
    }
    // The launchers fire as an attack cycle ends, so a gunner's attack must keep cycling.
    for (const char* name : {"criminal", "helper", "tank", "animal"}) {
        auto c = controller(name);
        // The index is used unchecked because the loop above has already asserted an "Attacking"
        // state for these four controllers.
        EXPECT_TRUE(c->states()[static_cast<std::size_t>(c->findState("Attacking"))].loop) << name;
    }
}

TEST_F(ShippedArtTest, PlayerFormsCarryTheirCameraAnchorAsChildTwoAndCarsWheelsWhereTheModelHasThem) {
    // Six numbers in three kinds make 18 templates, each held to the same order of children.
    for (int i = 1; i <= 6; ++i) {
        for (const char* kind : {"robot", "car", "flyingcar"}) {
            GameObject& root = load(fmt::format("templates/{}{}.json", kind, i));
            // Index 2 is read below, so at least three children are required before going on.
            // Child 1 may have any name.
            ASSERT_GE(root.transform().childCount(), 3) << kind << i;
            EXPECT_EQ(root.transform().child(0)->gameObject().name(), "Model") << kind << i;
            EXPECT_EQ(root.transform().child(2)->gameObject().name(), "CameraAnchor") << kind << i;
        }
        GameObject& car = load(fmt::format("templates/car{}.json", i));
        const auto* v = car.getComponent<VehicleBody>();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->wheelPositions.size(), 4u);
        // The order must match wheelPositions: index 0 is front left, 1 front right, 2 rear left
        // and 3 rear right. Exchanging two names here would compare a wheel with another one's
        // position.
        const char* wheels[] = {"Model/Wheel_FL", "Model/Wheel_FR", "Model/Wheel_RL", "Model/Wheel_RR"};
        for (int w = 0; w < 4; ++w) {
            const Transform* t = car.transform().find(wheels[w]);
            ASSERT_NE(t, nullptr) << wheels[w];
            // Only x and z are compared, so the model's wheel may sit at another height than the
            // physics wheel.
            EXPECT_FLOAT_EQ(t->localPosition().x, v->wheelPositions[static_cast<std::size_t>(w)].x) << wheels[w];
            EXPECT_FLOAT_EQ(t->localPosition().z, v->wheelPositions[static_cast<std::size_t>(w)].z) << wheels[w];
        }
        GameObject& heli = load(fmt::format("templates/flyingcar{}.json", i));
        // The rotors are looked up by their full path from the root, so renaming or moving one
        // under another parent fails here.
        EXPECT_NE(heli.transform().find("Model/MainRotor"), nullptr);
        EXPECT_NE(heli.transform().find("Model/TailRotor"), nullptr);
    }
    for (const char* rel : {"templates/criminal1.json", "templates/criminal2.json", "templates/criminal3.json", "templates/alien1.json",
                            "templates/alien2.json", "templates/tank.json", "templates/police.json", "templates/helper.json",
                            "templates/dog.json"}) {
        GameObject& root = load(rel);
        // The path starts at the template's root, and the Slider must be on the Healthbar object
        // itself, not on its parent.
        const Transform* bar = root.transform().find("Health/Healthbar");
        ASSERT_NE(bar, nullptr) << rel;
        EXPECT_NE(bar->gameObject().getComponent<Slider>(), nullptr) << rel;
    }
}

} // namespace
} // namespace zk::test
