#include "platform/core/Camera.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
    World world;
};

// A point framed at the side of a 16:9 view stays at the side of a narrower screen when the
// camera keeps its horizontal view there, and the projection the renderer uses, the screen point
// and the ray back through it all agree.
TEST_F(CameraTest, MinAspectKeepsTheHorizontalViewOnNarrowerScreens) {
    Camera& cam = *world.createObject("Cam").addComponent<Camera>();
    cam.fieldOfView = 60;
    const float tan30 = std::tan(30 * kDeg2Rad);
    // At distance 10, 16:9 sees 10 * tan30 * 16/9 to each side.
    const Vec3 side(10 * tan30 * 16 / 9, 0, 10);
    struct Case {
        int w, h;
        float minAspect;
        float sideX; // where `side` lands, in pixels
    };
    const Case cases[] = {
        {1280, 720, 16.0f / 9, 1280},
        {1920, 1080, 16.0f / 9, 1920},
        {720, 1280, 16.0f / 9, 720},
        {800, 600, 16.0f / 9, 800},
        {2560, 720, 16.0f / 9, 1920}, // wider than 16:9: the vertical view rules, as without
        {720, 1280, 0, 720 * (1 + 16.0f / 9 * 1280 / 720) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " min " + std::to_string(c.minAspect));
        Screen::setSize(c.w, c.h);
        cam.minAspect = c.minAspect;
        const Vec3 p = cam.worldToScreenPoint(side);
        EXPECT_NEAR(p.x, c.sideX, 0.5f);
        EXPECT_NEAR(p.y, c.h * 0.5f, 1e-3f);
        const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
        const Vec4 clip = cam.projectionMatrix(aspect) * cam.viewMatrix() * Vec4(side, 1);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * static_cast<float>(c.w), p.x, 0.5f);
        const Ray back = cam.screenPointToRay({p.x, p.y});
        EXPECT_NEAR(glm::dot(back.direction, glm::normalize(side)), 1, 1e-5f);
    }
}

} // namespace
} // namespace zk
