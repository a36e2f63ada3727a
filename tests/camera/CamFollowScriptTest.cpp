/*
 * Steps a CamFollowScript by chosen frame times and checks its two effects on a camera: the flight
 * along the path named "camFollow" and the turn towards its target. The fixture puts the path, the
 * target and the script in place before the first step; the tests then read the camera's transform
 * and the tween state.
 */
#include "camera/CamFollowScript.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenService.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class CamFollowScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        world.addSystem(&tweens);
        auto& path = *world.createObject("route").addComponent<TweenPath>();
        path.pathName = "camFollow";
        path.points = {{0, 10, 0}, {100, 10, 0}, {100, 10, 100}};
        target.transform().setPosition({50, 0, 50});
        follow = camera.addComponent<CamFollowScript>();
        follow->target = &target;
    }

    // Declared before the world, which is given a pointer to it, so that it is destroyed after the
    // world.
    TweenService tweens;
    World world;
    GameObject& target = world.createObject("target");
    GameObject& camera = world.createObject("cam");
    CamFollowScript* follow = nullptr;
};

TEST_F(CamFollowScriptTest, FliesThePathForTwoHundredSecondsAndStartsOver) {
    world.step(1);
    EXPECT_TRUE(Tween::isTweening(camera));
    EXPECT_NEAR(camera.transform().position().y, 10, 1e-3f) << "on the path from the first frame";
    // With the step above this makes 199 s. The step of 2 below brings the total to 201 s, just
    // past the 200 s flight, so the camera is on its second round.
    for (int i = 1; i < 199; ++i) world.step(1);
    const Vec3 nearEnd = camera.transform().position();
    EXPECT_NEAR(glm::length(nearEnd - Vec3(100, 10, 100)), 0, 1) << "close to the end after 199 s";
    world.step(2);
    EXPECT_LT(glm::length(camera.transform().position() - Vec3(0, 10, 0)), 20) << "back at the start";
    EXPECT_TRUE(Tween::isTweening(camera));
}

TEST_F(CamFollowScriptTest, TurnsTowardsTheTargetByTwiceTheFrameTime) {
    world.removeSystem(&tweens); // a still camera, so that only the turn is measured
    camera.transform().setPosition({0, 0, 0});
    target.transform().setPosition({10, 0, 0}); // a quarter turn to the right
    LogCapture quiet;
    world.step(0.1);
    // The share turned is 2 x 0.1 = 0.2, which is 18 of the 90 degrees.
    EXPECT_NEAR(camera.transform().eulerAngles().y, 90 * 0.2f, 1e-3f);

    Time::setTimeScale(0);
    world.step(0.1);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 90 * 0.2f, 1e-3f) << "holds while frozen";
    Time::setTimeScale(1);

    // Twice a 1 s frame gives a share of 2, which has to be held at 1 or the camera would swing
    // past the target.
    world.step(1);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 90, 1e-3f) << "a long frame turns it all the way, no further";
}

} // namespace
} // namespace zk
