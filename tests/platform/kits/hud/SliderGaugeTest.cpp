/*
 * Checks a bar whose slider value scales a fill child along x while the bar itself takes on the
 * main camera's rotation.
 */
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/hud/SliderGauge.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace zk::test {
namespace {

TEST(SliderGaugeTest, TheFillShrinksTowardsItsLeftEndAndTheBarFacesTheCamera) {
    Time::reset();
    World world;
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setEulerAngles({20, 135, 0});

    world.beginConstruction();
    GameObject& bar = world.createObject("Healthbar");
    auto* slider = bar.addComponent<Slider>();
    slider->maxValue = 80;
    GameObject& fill = world.createObject("Fill", &bar.transform());
    fill.transform().setLocalScale({1.5f, 0.2f, 0.05f});
    // The gauge gets its fill and width before endConstruction, so both are in place when
    // construction is finished.
    auto* gauge = bar.addComponent<SliderGauge>();
    gauge->fill = &fill.transform();
    gauge->width = 1.5f;
    world.endConstruction();

    for (const float value : {80.0f, 20.0f, 0.0f}) {
        slider->setValue(value);
        world.step(1.0 / 60);
        const float t = value / 80;
        // At value 20, t is 0.25: the fill is 0.375 wide and its centre must sit at -0.75 + 0.1875
        // = -0.5625.
        EXPECT_NEAR(fill.transform().localScale().x, 1.5f * t, 1e-5) << value;
        EXPECT_NEAR(fill.transform().localScale().y, 0.2f, 1e-5);
        // The left end stays put at -width / 2.
        EXPECT_NEAR(fill.transform().localPosition().x - fill.transform().localScale().x / 2, -0.75f, 1e-5) << value;
    }
    const Quat q = bar.transform().rotation(), c = cam.transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(q, c)), 1, 1e-4);
}

} // namespace
} // namespace zk::test
