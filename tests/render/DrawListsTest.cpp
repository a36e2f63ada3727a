// What the renderer's passes draw, without a window: which shadow casters the sun's pass keeps.
#include "platform/core/World.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/DrawLists.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace zk {
namespace {

bool holds(const DrawLists::Lists& lists, const Vec3& at) {
    for (const auto& list : lists)
        for (const DrawLists::Instance& in : list.instances)
            if (glm::length(Vec3(in.m[12], in.m[13], in.m[14]) - at) < 1e-4f) return true;
    return false;
}

// The camera stands at the origin, 2 up, looking along +z over a wide ground; the sun shines
// from behind it and low, so that a shadow runs two units along +z for each unit it drops.
// A caster counts when its shadow can reach what the camera sees, wherever the caster is.
TEST(DrawLists, TheSunsPassKeepsTheCastersWhoseShadowCanReachTheView) {
    ASSERT_TRUE(MaterialLibrary::load(std::string(ZK_TEST_DATA_DIR) + "/render/materials.json"));
    World world;
    GameObject& ground = world.createObject("Ground");
    ground.transform().setLocalScale({400, 1, 400});
    auto* sheet = ground.addComponent<MeshRenderer>();
    sheet->mesh = "plane";
    sheet->castShadows = false;
    struct Case {
        const char* name;
        Vec3 at;
        bool castShadows, kept;
    };
    const Case cases[] = {
        {"in view", {0, 1, 10}, true, true},
        {"in view, casting no shadow", {2, 1, 10}, false, false},
        {"behind the camera, its shadow in view", {0, 10, -12}, true, true},
        {"far behind, its shadow too", {0, 10, -40}, true, false},
        {"off to the side, its shadow too", {60, 10, 5}, true, false},
    };
    for (const Case& c : cases) {
        GameObject& o = world.createObject(c.name);
        o.transform().setPosition(c.at);
        o.transform().setLocalScale(Vec3(2));
        auto* r = o.addComponent<MeshRenderer>();
        r->mesh = "sphere";
        r->castShadows = c.castShadows;
    }
    const Vec3 eye(0, 2, 0);
    const Mat4 view = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f) *
                      glm::lookAt(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Vec3 toSun = glm::normalize(Vec3(0, 0.5f, -1));
    const Mat4 sun = glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, 1.0f, 400.0f) *
                     glm::lookAt(toSun * 150.0f, Vec3(0), Vec3(0, 1, 0));
    DrawLists lists;
    lists.collectView(view, eye, 600);
    lists.collectCasters(sun, toSun, 0.2f);
    for (const Case& c : cases) EXPECT_EQ(holds(lists.movingCasters(), c.at), c.kept) << c.name;
    EXPECT_TRUE(DrawLists::empty(lists.stillCasters())) << "nothing has stood still yet";
    EXPECT_TRUE(holds(lists.view(), Vec3(0, 1, 10)));
    EXPECT_FALSE(holds(lists.view(), Vec3(0, 10, -12))) << "behind the camera";
    world.clear();
}

// The level of detail of the list holding an instance at `at`, -1 for none.
int levelOf(const DrawLists::Lists& lists, const Vec3& at) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
        DrawLists::Lists one{};
        one[0] = lists[i];
        if (holds(one, at)) return static_cast<int>(i % kDetailLevels);
    }
    return -1;
}

// A curved primitive takes the coarsest mesh that keeps within half a pixel of its surface on
// screen and within a quarter of a texel in the shadow map; a box has one mesh.
TEST(DrawLists, ACurvedPrimitiveTakesTheCoarsestMeshThatKeepsItsShape) {
    ASSERT_TRUE(MaterialLibrary::load(std::string(ZK_TEST_DATA_DIR) + "/render/materials.json"));
    World world;
    struct Case {
        const char* mesh;
        Vec3 at, scale;
        int onScreen, inTheShadowMap;
    };
    // The eye at the origin looks along +z, a unit 600 pixels across a unit away; a texel of the
    // shadow map is 0.2 across.
    const Case cases[] = {
        {"sphere", {0, 0, 10}, Vec3(1), 0, 1},       // 32 pixels, 2.5 texels across its radius
        {"sphere", {3, 0, 50}, Vec3(1), 1, 1},       // 6 pixels
        {"sphere", {-3, 0, 100}, Vec3(1), 2, 1},     // 3 pixels
        {"sphere", {0, 0, 30}, Vec3(0.1f), 2, 2},    // 1 pixel, a quarter of a texel
        {"cylinder", {6, 0, 20}, {0.2f, 5, 0.2f}, 2, 2}, // a pole: 3 pixels around, however tall
        {"cylinder", {-6, 0, 20}, {2, 0.5f, 2}, 0, 0},   // a wide basin: 30 pixels
        {"box", {0, 3, 100}, Vec3(0.1f), 0, 0},
    };
    for (const Case& c : cases) {
        GameObject& o = world.createObject(c.mesh);
        o.transform().setPosition(c.at);
        o.transform().setLocalScale(c.scale);
        o.addComponent<MeshRenderer>()->mesh = c.mesh;
    }
    const Mat4 view = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f) *
                      glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Vec3 toSun(0, 1, 0);
    const Mat4 sun = glm::ortho(-150.0f, 150.0f, -150.0f, 150.0f, 1.0f, 400.0f) *
                     glm::lookAt(toSun * 150.0f, Vec3(0), Vec3(0, 0, 1));
    DrawLists lists;
    lists.collectView(view, Vec3(0), 600);
    lists.collectCasters(sun, toSun, 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " at z " + std::to_string(c.at.z));
        EXPECT_EQ(levelOf(lists.view(), c.at), c.onScreen);
        EXPECT_EQ(levelOf(lists.movingCasters(), c.at), c.inTheShadowMap);
    }
    // A lower level of detail lets the coarser meshes in sooner, never a finer one.
    DrawLists coarse;
    coarse.setScreenBudget(3.0f);
    coarse.collectView(view, Vec3(0), 600);
    int coarser = 0;
    for (const Case& c : cases) {
        EXPECT_GE(levelOf(coarse.view(), c.at), levelOf(lists.view(), c.at)) << c.mesh << " at z " << c.at.z;
        coarser += levelOf(coarse.view(), c.at) > levelOf(lists.view(), c.at);
    }
    EXPECT_GT(coarser, 0);
    world.clear();
}

// The sun's pass is drawn again only when what it would draw differs from the last time: a
// caster moved, came, went or changed, or the shadow box moved; the same frame again keeps it.
TEST(DrawLists, TheCastersAreToBeDrawnAgainOnlyWhenTheyOrTheShadowBoxChanged) {
    ASSERT_TRUE(MaterialLibrary::load(std::string(ZK_TEST_DATA_DIR) + "/render/materials.json"));
    World world;
    GameObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 1, 10});
    ball.addComponent<MeshRenderer>()->mesh = "sphere";
    GameObject& post = world.createObject("Post");
    post.transform().setPosition({2, 1, 12});
    auto* postRenderer = post.addComponent<MeshRenderer>();
    const Vec3 eye(0, 2, 0), toSun = glm::normalize(Vec3(0.3f, 1, -0.5f));
    const Mat4 view = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f) *
                      glm::lookAt(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0));
    auto sunAt = [&](const Vec3& focus) {
        return glm::ortho(-70.0f, 70.0f, -70.0f, 70.0f, 1.0f, 400.0f) *
               glm::lookAt(focus + toSun * 150.0f, focus, Vec3(0, 1, 0));
    };
    DrawLists lists;
    auto changed = [&](const Mat4& sun) {
        lists.collectView(view, eye, 600);
        return lists.collectCasters(sun, toSun, 0.14f).any();
    };
    const Mat4 sun = sunAt(Vec3(0, 0, 35));
    EXPECT_TRUE(changed(sun)) << "the first time";
    EXPECT_FALSE(changed(sun)) << "nothing moved";
    struct Case {
        const char* name;
        std::function<void()> change;
        Mat4 sun;
    };
    const Case cases[] = {
        {"a caster moved", [&] { ball.transform().setPosition({0, 1.01f, 10}); }, sun},
        {"a caster turned", [&] { post.transform().setRotation(quatFromEuler(Vec3(0, 10, 0))); }, sun},
        {"a caster stopped casting", [&] { postRenderer->castShadows = false; }, sun},
        {"a caster went", [&] { postRenderer->setEnabled(false); }, sun},
        {"the shadow box moved", [] {}, sunAt(Vec3(0, 0, 35.1f))},
    };
    for (const Case& c : cases) {
        postRenderer->castShadows = true;
        postRenderer->setEnabled(true);
        changed(sun);
        changed(sun);
        c.change();
        EXPECT_TRUE(changed(c.sun)) << c.name;
        EXPECT_FALSE(changed(c.sun)) << c.name << ", then nothing more";
    }
    world.clear();
}

// A caster in the same place for kStillFrames frames joins the still ones, whose map the renderer
// keeps: then a moving caster changes only the moving set, a still one that moves leaves the
// still set (changing it once), and a still caster counts in the box even where its shadow
// cannot reach the view.
TEST(DrawLists, CastersThatStayInPlaceJoinTheStillOnesAndLeaveThemWhenTheyMove) {
    ASSERT_TRUE(MaterialLibrary::load(std::string(ZK_TEST_DATA_DIR) + "/render/materials.json"));
    World world;
    const auto ball = [&](const char* name, const Vec3& at) -> Transform& {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<MeshRenderer>()->mesh = "sphere";
        return o.transform();
    };
    Transform& house = ball("House", {0, 1, 10});
    Transform& robot = ball("Robot", {2, 1, 12});
    ball("Far behind", {0, 10, -40}); // its shadow misses the view
    const Vec3 eye(0, 2, 0), toSun = glm::normalize(Vec3(0, 0.5f, -1));
    const Mat4 view = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f) *
                      glm::lookAt(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Mat4 sun = glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, 1.0f, 400.0f) *
                     glm::lookAt(toSun * 150.0f, Vec3(0), Vec3(0, 1, 0));
    DrawLists lists;
    float step = 0;
    // One frame: the robot moves on (when asked), the rest stay.
    const auto frame = [&](bool robotMoves) {
        if (robotMoves) robot.setPosition({2, 1, 12 + (step += 0.01f)});
        lists.collectView(view, eye, 600);
        return lists.collectCasters(sun, toSun, 0.2f);
    };
    for (int i = 0; i < DrawLists::kStillFrames; ++i) frame(true);
    EXPECT_TRUE(holds(lists.stillCasters(), {0, 1, 10}));
    EXPECT_TRUE(holds(lists.stillCasters(), {0, 10, -40})) << "still, in the box";
    EXPECT_FALSE(holds(lists.movingCasters(), {0, 1, 10}));
    EXPECT_TRUE(holds(lists.movingCasters(), robot.position()));
    frame(true);
    struct Case {
        const char* name;
        bool robotMoves;
        std::function<void()> change;
        bool still, moving;
    };
    const Case cases[] = {
        {"the robot moved on", true, [] {}, false, true},
        {"nothing moved", false, [] {}, false, false},
        {"the house moved", false,
         [&] {
             house.setPosition({0, 1, 10.5f});
         },
         true, true},
        {"the house stood still again", false, [] {}, false, false},
    };
    for (const Case& c : cases) {
        c.change();
        const DrawLists::CasterChange got = frame(c.robotMoves);
        EXPECT_EQ(got.still, c.still) << c.name;
        EXPECT_EQ(got.moving, c.moving) << c.name;
    }
    EXPECT_TRUE(holds(lists.movingCasters(), {0, 1, 10.5f})) << "the house moves until it has stood still long enough";
    // Beyond the moving casters' footprint, the map of them all is the still casters' one: it
    // holds the house's texel, and not the still one's far behind.
    const auto texelOf = [&](const Vec3& at) {
        const Vec4 p = sun * Vec4(at, 1);
        return std::pair<int, int>((p.x * 0.5f + 0.5f) * 1000, (p.y * 0.5f + 0.5f) * 1000);
    };
    const std::vector<DrawLists::Texels> runs = lists.movingFootprint(sun, 1000);
    const auto inside = [&](std::pair<int, int> p) {
        return std::any_of(runs.begin(), runs.end(), [&](const DrawLists::Texels& t) {
            return p.first >= t.x0 && p.first < t.x1 && p.second >= t.y0 && p.second < t.y1;
        });
    };
    EXPECT_TRUE(inside(texelOf({0, 1, 10.5f})));
    EXPECT_TRUE(inside(texelOf({0, 1.5f, 10.5f}))) << "its top";
    EXPECT_TRUE(inside(texelOf(robot.position())));
    EXPECT_FALSE(inside(texelOf({0, 10, -40})));
    int covered = 0;
    for (const DrawLists::Texels& t : runs) covered += (t.x1 - t.x0) * (t.y1 - t.y0);
    EXPECT_LE(covered, 4 * (1000 / DrawLists::kFootprintGrid + 1) * (1000 / DrawLists::kFootprintGrid + 1))
        << "a few squares around what moves, not the map";
    world.clear();
}

} // namespace
} // namespace zk
