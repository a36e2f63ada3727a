#pragma once
// The shapes that overlays (UiOverlay) draw over every canvas, in the order they were added, in
// pixels with the origin at the bottom left, as the UI's rects are. The renderer paints them as
// they stand; it knows no overlay by its type.
#include "platform/core/Math.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace zk {

class UiShapes {
public:
    struct Shape {
        enum class Kind : std::uint8_t { Circle, Triangle };
        Kind kind = Kind::Circle;
        Vec2 a, b, c;     // a circle's centre is `a`
        float radius = 0; // circles only
        Color color;
    };

    void circle(Vec2 centre, float radius, Color color) { items_.push_back({Shape::Kind::Circle, centre, {}, {}, radius, color}); }
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color) { items_.push_back({Shape::Kind::Triangle, a, b, c, 0, color}); }
    // Built of triangles: an axis-aligned box, and a stroke `width` wide from a to b.
    void rect(Vec2 min, Vec2 max, Color color) {
        triangle(min, {max.x, min.y}, max, color);
        triangle(min, max, {min.x, max.y}, color);
    }
    void line(Vec2 a, Vec2 b, float width, Color color) {
        const Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 0) return;
        const Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f / len);
        triangle(a + n, b + n, b - n, color);
        triangle(a + n, b - n, a - n, color);
    }
    void clear() { items_.clear(); }
    const std::vector<Shape>& items() const { return items_; }

private:
    std::vector<Shape> items_;
};

} // namespace zk
