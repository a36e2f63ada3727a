/*
 * Checks that values written to UI elements come back in range, whether they arrive through a
 * setter or straight into the reflected field the way scene data does. Each test builds its own
 * World, puts components on objects and reads the result through the public getters. The raw
 * writes go through field pointers that skip the setters, so a getter can pass only if it
 * sanitizes what is stored. The slider test adds a second object, since the slider pushes its
 * value into a linked fill image.
 */
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>

namespace zk {
namespace {

TEST(UiElementsTest, FillAmountStaysInZeroToOne) {
    World world;
    auto* image = world.createObject("Bar").addComponent<Image>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own case because it fails every comparison, so a clamp built from plain
    // less-than tests could let it through; here it must read as 0.
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {nan, 0}};
    const FieldInfo* field = Image::staticType().field("fillAmount");
    ASSERT_NE(field, nullptr);
    for (auto [in, out] : cases) {
        image->setFillAmount(in);
        EXPECT_EQ(image->fillAmount(), out) << "set " << in;
        *static_cast<float*>(field->in(image)) = in; // as scene data writes it
        EXPECT_EQ(image->fillAmount(), out) << "data " << in;
    }
}

TEST(UiElementsTest, NamedEnumerations) {
    World world;
    auto* image = world.createObject("I").addComponent<Image>();
    auto* text = world.createObject("T").addComponent<Text>();
    auto setString = [](Component* c, const char* field, const char* value) {
        *static_cast<std::string*>(c->type().field(field)->in(c)) = value;
    };
    setString(image, "fillMethod", "Radial360");
    EXPECT_EQ(image->fillMethod(), FillMethod::Radial360);
    setString(image, "fillMethod", "radial");
    EXPECT_EQ(image->fillMethod(), FillMethod::None) << "unknown names read as the default";

    // Short forms such as "Center" and "TopRight" are accepted next to the full names, while
    // "Middle" and the empty string fall back to UpperLeft.
    const std::pair<const char*, TextAnchor> names[] = {
        {"UpperLeft", TextAnchor::UpperLeft},   {"MiddleCenter", TextAnchor::MiddleCenter},
        {"LowerRight", TextAnchor::LowerRight}, {"TopRight", TextAnchor::UpperRight},
        {"BottomLeft", TextAnchor::LowerLeft},  {"Center", TextAnchor::MiddleCenter},
        {"Right", TextAnchor::MiddleRight},     {"Middle", TextAnchor::UpperLeft},
        {"", TextAnchor::UpperLeft},
    };
    for (auto [name, anchor] : names) {
        setString(text, "alignment", name);
        EXPECT_EQ(text->alignment(), anchor) << name;
    }
    text->setAlignment(TextAnchor::LowerCenter);
    EXPECT_EQ(text->alignmentPoint(), Vec2(0.5f, 0));
}

TEST(UiElementsTest, SliderValueIsClampedAndShownByItsFill) {
    World world;
    GameObject& o = world.createObject("Volume");
    auto* slider = o.addComponent<Slider>();
    auto* fill = world.createObject("Fill", &o.transform()).addComponent<Image>();
    fill->setFillMethod(FillMethod::Horizontal);
    slider->fillRect = fill;

    struct Case {
        float min, max;
        bool whole;
        float set, value, fillAmount;
    };
    // Traced: 3.6 in whole numbers rounds to 4, and 4 of 0..10 fills 0.4. For -5..5 the value 0
    // lies halfway, so 0.5. The range 2..2 has no width: the value is pinned to 2 and the fill is
    // 0, not the result of 0 / 0.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, -3, 0, 0},     {0, 1, false, 7, 1, 1},
        {0, 10, true, 3.6f, 4, 0.4f},        {-5, 5, false, 0, 0, 0.5f}, {2, 2, false, 9, 2, 0},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fillAmount) << c.min << ".." << c.max << " set " << c.set;
    }
    // The last case left the range at 2..2, so it is set back before the raw write of 4 is
    // expected to read as 1.
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->wholeNumbers = false;
    *static_cast<float*>(Slider::staticType().field("value")->in(slider)) = 4; // scene data out of range
    EXPECT_FLOAT_EQ(slider->value(), 1);

    // A fill without a fill method stretches: its right anchor follows the value.
    fill->setFillMethod(FillMethod::None);
    auto* rt = fill->gameObject().addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    slider->setValue(0.3f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 0.3f);
}

} // namespace
} // namespace zk
