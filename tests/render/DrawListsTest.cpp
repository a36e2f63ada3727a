// What the renderer's passes draw, without a window: which shadow casters the sun's pass keeps.
#include "platform/core/World.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/DrawLists.h"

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
    lists.collectView(view, eye);
    lists.collectCasters(sun, toSun, 0.2f);
    for (const Case& c : cases) EXPECT_EQ(holds(lists.casters(), c.at), c.kept) << c.name;
    EXPECT_TRUE(holds(lists.view(), Vec3(0, 1, 10)));
    EXPECT_FALSE(holds(lists.view(), Vec3(0, 10, -12))) << "behind the camera";
    world.clear();
}

} // namespace
} // namespace zk
