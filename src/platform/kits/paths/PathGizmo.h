#pragma once
// Draws the path container or tween path on its object as a line while the debug view is on
// (F2 on the desktop), so designers can see the routes in play.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zk {

template <class T> class TypeBuilder;

class PathGizmo final : public Behaviour {
    ZK_TYPE(PathGizmo)
    Color color{0.2f, 1, 0.4f, 1};
    float width = 0.15f;

    static void describe(TypeBuilder<PathGizmo>& t);
    void update() override;

    static bool debugView();
    static void setDebugView(bool on);
};

} // namespace zk
