#include "camera/cuberotatecamera.h"
#include "effects/heliBigFan.h"
#include "effects/heliSmallFan.h"
#include "effects/tyrerotate.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <functional>
#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(SpinnersTest, TurnAFixedAngleAFrameAboutTheirOwnAxes) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Vec3 axis;
        float degreesPerFrame;
    };
    const Case cases[] = {
        {"cuberotatecamera", [](GameObject& o) { o.addComponent<cuberotatecamera>(); }, {0, 1, 0}, 0.8f},
        {"heliBigFan", [](GameObject& o) { o.addComponent<heliBigFan>(); }, {0, 1, 0}, 10},
        {"heliSmallFan", [](GameObject& o) { o.addComponent<heliSmallFan>(); }, {1, 0, 0}, 9},
        {"tyrerotate", [](GameObject& o) { o.addComponent<tyrerotate>(); }, {1, 0, 0}, 9},
    };
    // One second at 60 and at 30 frames a second: the angle follows the frames, not the clock.
    const double frameTimes[] = {1.0 / 60, 1.0 / 30};
    for (const Case& c : cases)
        for (double dt : frameTimes) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << 1 / dt << " fps");
            Time::reset();
            World world;
            GameObject& part = world.createObject(c.name);
            // Tilted, so a turn about a world axis would differ from one about its own.
            const Quat tilt = quatFromEuler({30, 20, 10});
            part.transform().setRotation(tilt);
            c.add(part);
            const int frames = static_cast<int>(1 / dt + 0.5);
            for (int i = 0; i < frames; ++i) world.step(dt);
            const Quat expected = tilt * glm::angleAxis(c.degreesPerFrame * frames * kDeg2Rad, c.axis);
            EXPECT_NEAR(std::abs(glm::dot(part.transform().rotation(), expected)), 1, 1e-5f);
        }
}

} // namespace
} // namespace zk
