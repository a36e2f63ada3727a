#include "camera/CameraShake.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <vector>

namespace zk {
namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        CameraShake::Shakeduration = 0;
        // Turned a quarter right, so "its own forward" is world +X and a shake along world Z
        // would show.
        camera.transform().setPosition({1, 2, 3});
        camera.transform().setEulerAngles({0, 90, 0});
        camera.addComponent<CameraShake>();
    }
    void TearDown() override { CameraShake::Shakeduration = 0; }

    // The camera's moves along world X, one a frame, until it stops moving or `limit` frames.
    std::vector<float> moves(int limit) {
        std::vector<float> out;
        for (int i = 0; i < limit; ++i) {
            const Vec3 before = camera.transform().position();
            world.step(1.0 / 60);
            const Vec3 d = camera.transform().position() - before;
            EXPECT_NEAR(d.y, 0, 1e-5f);
            EXPECT_NEAR(d.z, 0, 1e-5f);
            if (d.x == 0) break;
            out.push_back(d.x);
        }
        return out;
    }

    World world;
    GameObject& camera = world.createObject("Main Camera");
};

TEST_F(CameraShakeTest, JoltsAlternateAlongItsOwnViewAxisAndShrinkEverySecondFrame) {
    CameraShake::Shakeduration = 0.24f; // five frames
    const std::vector<float> got = moves(100);
    const float expected[] = {0.5f, -0.5f, 0.485f, -0.485f, 0.47045f};
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << "move " << i;
}

TEST_F(CameraShakeTest, TheSharedDurationRunsDownByAStepAFrame) {
    struct Case {
        float duration;
        std::size_t frames;
    };
    const Case cases[] = {{0, 0}, {-1, 0}, {0.1f, 2}, {1, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        camera.transform().setPosition({1, 2, 3});
        camera.getComponent<CameraShake>()->setShake(0.5f);
        CameraShake::Shakeduration = c.duration;
        EXPECT_EQ(moves(100).size(), c.frames);
        if (c.frames % 2 == 0) {
            const Vec3 p = camera.transform().position();
            EXPECT_NEAR(p.x, 1, 1e-4f) << "pairs of jolts cancel out";
        }
    }
}

// A shake started by the game: every camera jolts by its size at once; an explosion shakes a
// camera within its reach, less the farther it is.
TEST_F(CameraShakeTest, StartedShakesTakeTheirSizeAndExplosionsTheirReach) {
    camera.setTag("MainCamera");
    CameraShake::startShake(0.1f, 0.2f);
    std::vector<float> got = moves(10);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 0.2f, 1e-5f);
    EXPECT_NEAR(got[1], -0.2f, 1e-5f);

    camera.addComponent<Camera>();
    struct Case {
        float distance;
        float jolt; // 0: no shake
    };
    for (const Case c : {Case{0, 0.4f}, Case{10, 0.2f}, Case{25, 0}}) {
        SCOPED_TRACE(c.distance);
        CameraShake::shakeFrom(camera.transform().position() + Vec3(0, c.distance, 0), 20, 0.1f, 0.4f);
        got = moves(10);
        ASSERT_EQ(got.size(), c.jolt > 0 ? 2u : 0u);
        if (!got.empty()) {
            EXPECT_NEAR(got[0], c.jolt, 1e-5f);
        }
    }
}

TEST_F(CameraShakeTest, SetShakeSizesTheNextJolt) {
    camera.getComponent<CameraShake>()->setShake(-2);
    CameraShake::Shakeduration = 0.1f;
    const std::vector<float> got = moves(10);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], -2, 1e-5f);
    EXPECT_NEAR(got[1], 1.94f, 1e-5f);
}

} // namespace
} // namespace zk
