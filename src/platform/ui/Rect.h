#pragma once
// An axis-aligned rectangle: pixels (origin at the bottom left) for screen rects, canvas units
// for layout.
#include "platform/core/Math.h"

namespace zk {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Half-open, so a point on the edge two neighbours share belongs to one of them only.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const Rect& o) const { return min == o.min && max == o.max; }
};

} // namespace zk
