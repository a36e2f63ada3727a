/*
 * Checks the arithmetic that turns anchors, pivots, sizes and scales into screen rectangles, and
 * the rules that give a canvas its scale factor. Each test builds a small hierarchy under a
 * canvas, sets the screen size where it matters and compares the result with figures worked out by
 * hand. The screen size is shared state that outlives a test, so the fixture puts the reference
 * resolution back afterwards.
 */
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

    // Creates a child with a RectTransform. Its size is added to the span between the anchors:
    // with equal anchors it is the size itself, with anchors from 0 to 1 it grows or shrinks the
    // parent's size.
    GameObject& element(const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                        Vec2 position, Vec2 scale = {1, 1}) {
        GameObject& o = world.createObject(name, &parent.transform());
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->setAnchoredPosition(position);
        o.transform().setLocalScale(Vec3(scale, 1));
        return o;
    }

    World world;
};

void expectRect(const Rect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

TEST_F(UiLayoutTest, ScreenRectsThroughAnchorsPivotsAndScales) {
    GameObject& root = world.createObject("Canvas");
    root.addComponent<Canvas>();
    // Stretched over the root, 40 units smaller each way: 1240 by 680, which a centred pivot
    // places from (20, 20) to (1260, 700).
    GameObject& panel = element("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    // Hangs from the panel's top right corner by its own top right corner.
    GameObject& corner = element("Corner", panel, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10});
    // Scaled about a bottom-left pivot, as a tween of its local scale would.
    GameObject& scaled = element("Scaled", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {10, 20}, {2, 0.5f});
    // Its centre lies on the bottom-left corner of its parent and it inherits the parent's scale,
    // so 10 by 10 becomes 20 by 5.
    GameObject& nested = element("Nested", scaled, {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    // No RectTransform: fills its parent, moved by its Transform.
    GameObject& group = world.createObject("Group", &panel.transform());
    // The move shifts the whole inherited rect, so it runs past the screen's right edge to 1360;
    // rects are not clipped.
    group.transform().setLocalPosition({100, 0, 0});

    struct Case {
        GameObject* object;
        Vec2 min, max; // at the reference resolution; a 1920x1080 screen multiplies by 1.5
    };
    // Corner: the panel's top right (1260, 700) moved by (-10, -10) is (1250, 690), and 200 by 100
    // back from there is (1050, 590). Scaled: the panel's middle (640, 360) plus (10, 20) is (650,
    // 380), and 100 by 50 scaled by 2 and 0.5 covers 200 by 25.
    const Case cases[] = {
        {&root, {0, 0}, {1280, 720}},       {&panel, {20, 20}, {1260, 700}},
        {&corner, {1050, 590}, {1250, 690}}, {&scaled, {650, 380}, {850, 405}},
        {&nested, {640, 377.5f}, {660, 382.5f}}, {&group, {120, 20}, {1360, 700}},
    };
    for (const float factor : {1.0f, 1.5f}) {
        Screen::setSize(static_cast<int>(1280 * factor), static_cast<int>(720 * factor));
        for (const Case& c : cases)
            expectRect(RectTransform::screenRectOf(c.object->transform()), c.min * factor, c.max * factor,
                       c.object->name() + " at x" + std::to_string(factor));
    }
    // The screen is still at 1.5 times the reference here, so neither the canvas factor nor the
    // object's own scale enters into this size.
    EXPECT_EQ(scaled.getComponent<RectTransform>()->rectSize(), Vec2(100, 50)) << "unscaled size, own units";
    EXPECT_EQ(panel.getComponent<RectTransform>()->rectSize(), Vec2(1240, 680));
}

TEST_F(UiLayoutTest, AnchoredPositionIsTheTransformsLocalPosition) {
    GameObject& root = world.createObject("Canvas");
    root.addComponent<Canvas>();
    GameObject& dialog = element("Dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    dialog.transform().setLocalPosition({-810, 30, 5}); // what a tween of local x and y writes
    auto* rt = dialog.getComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-810, 30));
    // The pivot lands at 640 - 810 = -170 across and 360 + 30 = 390 up; half of 400 by 200 on
    // either side gives these corners.
    expectRect(rt->screenRect(), {-370, 290}, {30, 490}, "moved off to the left");
    rt->setAnchoredPosition({0, 0});
    EXPECT_EQ(dialog.transform().localPosition(), Vec3(0, 0, 5)) << "z is kept";
    dialog.transform().setLocalScale({0, 0, 1}); // a panel about to pop in
    // A zero scale must give an empty rect, not an invalid number, which would fail this
    // comparison.
    EXPECT_EQ(rt->screenRect().size(), Vec2(0, 0));
}

TEST_F(UiLayoutTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
    GameObject& root = world.createObject("Canvas");
    auto* canvas = root.addComponent<Canvas>();
    struct Case {
        int w, h;
        float match, factor;
    };
    // With width ratio w/1280 and height ratio h/720, the factor is width^(1 - match) times
    // height^match. At 2560 x 720 and match 0.5 that is the square root of 2 × 1, about 1.414,
    // where a plain average would give 1.5.
    const Case cases[] = {
        {1280, 720, 0.5f, 1},    {1920, 1080, 0.5f, 1.5f}, {1920, 1080, 1, 1.5f}, {2560, 720, 0, 2},
        {2560, 720, 1, 1},       {2560, 720, 0.5f, std::sqrt(2.0f)}, {640, 720, 0.5f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        Screen::setSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
        // Canvas units times the factor make up the screen's pixels, so 720 pixels at 1.414 are
        // about 509 units.
        EXPECT_NEAR(canvas->size().y, static_cast<float>(c.h) / c.factor, 1e-2f);
    }
}

// Expand fits the whole reference inside the screen, so the canvas is at least 1280 x 720 units on
// both axes; Shrink covers the screen with it. Both agree with the blend at 16:9.
TEST_F(UiLayoutTest, CanvasExpandFitsTheReferenceInsideAndShrinkCoversTheScreen) {
    GameObject& root = world.createObject("Canvas");
    auto* canvas = root.addComponent<Canvas>();
    struct Case {
        int w, h;
        const char* mode;
        float factor;
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. For 720 x 1280 they are
    // 0.5625 and about 1.778.
    const Case cases[] = {
        {1280, 720, "Expand", 1},       {1920, 1080, "Expand", 1.5f},    {720, 1280, "Expand", 0.5625f},
        {800, 600, "Expand", 0.625f},   {2560, 720, "Expand", 1},        {720, 1280, "Shrink", 1280.0f / 720},
        {800, 600, "Shrink", 600.0f / 720}, {1920, 1080, "Shrink", 1.5f},
    };
    for (const Case& c : cases) {
        Screen::setSize(c.w, c.h);
        canvas->screenMatchMode = c.mode;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f) << c.w << "x" << c.h << " " << c.mode;
        // Only Expand promises this: 800 x 600 gives 1280 x 960 units, while Shrink gives 960 x
        // 720, narrower than the reference.
        if (std::string(c.mode) == "Expand") {
            EXPECT_GE(canvas->size().x, 1280 - 1e-2f);
            EXPECT_GE(canvas->size().y, 720 - 1e-2f);
        }
    }
}

} // namespace
} // namespace zk
