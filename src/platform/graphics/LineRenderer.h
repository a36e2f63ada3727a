#pragma once
// A polyline in world space (aim lines, paths in the debug view), drawn while enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class LineRenderer final : public Component {
    ZK_TYPE(LineRenderer)
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color{1, 0.2f, 0.2f, 1};
    bool useWorldSpace = true; // false: points are in the object's local space

    static void describe(TypeBuilder<LineRenderer>& t);
    void onEnable() override;
    void onDisable() override;
    void setPosition(int index, const Vec3& p);
    void setPositionCount(int n) { points.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
};

} // namespace zk
