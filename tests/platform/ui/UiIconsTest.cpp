/*
 * Checks the geometry that icons and basic shapes produce, by measuring the shapes collected in a
 * UiShapes. Icons must stay inside the centred square of their rect and use only the two given
 * colours; lines and boxes must come out as two triangles of the right extent.
 */
#include "platform/ui/UiIcons.h"
#include "platform/ui/UiShapes.h"

#include <gtest/gtest.h>

namespace zk {

namespace {
// Every point a shape covers, as far as its corners and circles' extents tell.
void extent(const UiShapes& shapes, Vec2& lo, Vec2& hi) {
    // The bounds start inside out so that the first point sets both. With no shapes they stay that
    // way, so callers check for shapes first.
    lo = Vec2(1e9f), hi = Vec2(-1e9f);
    auto take = [&](Vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); };
    for (const UiShapes::Shape& s : shapes.items()) {
        if (s.kind == UiShapes::Shape::Kind::Circle) {
            // Two opposite corners of the circle's bounding box are enough to cover it.
            take(s.a - Vec2(s.radius));
            take(s.a + Vec2(s.radius));
        } else {
            take(s.a), take(s.b), take(s.c);
        }
    }
}
} // namespace

TEST(UiIconsTest, EveryIconFitsTheLargestSquareOfItsRectInItsInkAndPaper) {
    const Color ink{1, 0, 0, 1}, paper{0, 0, 1, 1};
    // A wide rect: the icon keeps its proportions and sits in the middle square.
    const Rect rect{{100, 50}, {300, 130}};
    for (std::string_view name : UiIcons::names()) {
        UiShapes out;
        ASSERT_TRUE(UiIcons::draw(name, rect, ink, paper, out)) << name;
        ASSERT_FALSE(out.items().empty()) << name;
        Vec2 lo, hi;
        extent(out, lo, hi);
        // The rect is 200 by 80 and centred on x = 200, so its square runs from 160 to 240.
        EXPECT_GE(lo.x, 160 - 0.01f) << name;
        EXPECT_LE(hi.x, 240 + 0.01f) << name;
        EXPECT_GE(lo.y, 50 - 0.01f) << name;
        EXPECT_LE(hi.y, 130 + 0.01f) << name;
        EXPECT_GT(hi.x - lo.x, 40) << name << " uses most of its square";
        for (const UiShapes::Shape& s : out.items()) EXPECT_TRUE(s.color == ink || s.color == paper) << name;
    }
    EXPECT_TRUE(UiIcons::known("star"));
    UiShapes none;
    EXPECT_FALSE(UiIcons::known("skull"));
    EXPECT_FALSE(UiIcons::draw("skull", rect, ink, paper, none));
    EXPECT_FALSE(UiIcons::draw("", rect, ink, paper, none));
    // The result says whether the name is known, not whether anything was drawn.
    EXPECT_TRUE(UiIcons::draw("star", Rect{{5, 5}, {5, 40}}, ink, paper, none)) << "an empty rect draws nothing";
    // The refused draws above used the same list, so this shows that they added nothing either.
    EXPECT_TRUE(none.items().empty());
}

TEST(UiIconsTest, LinesAndBoxesAreTwoTrianglesAndADegenerateLineIsNothing) {
    UiShapes s;
    s.line({0, 0}, {10, 0}, 2, {});
    ASSERT_EQ(s.items().size(), 2u);
    Vec2 lo, hi;
    extent(s, lo, hi);
    // A width of 2 puts 1 on each side of the line, and the ends are not extended.
    EXPECT_EQ(lo, Vec2(0, -1));
    EXPECT_EQ(hi, Vec2(10, 1));
    s.clear();
    // A line without length has no direction to be widened across.
    s.line({3, 3}, {3, 3}, 2, {});
    EXPECT_TRUE(s.items().empty());
    s.rect({1, 2}, {4, 6}, {});
    ASSERT_EQ(s.items().size(), 2u);
    extent(s, lo, hi);
    EXPECT_EQ(lo, Vec2(1, 2));
    EXPECT_EQ(hi, Vec2(4, 6));
}

} // namespace zk
