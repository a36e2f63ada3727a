#pragma once
// Asks for the scene's navigation mesh. A scene gets one when it loads if it has navigation
// agents (on any object, active or not) or this component (on any object); other scenes go
// without until an agent joins them. Put it in a scene that queries the mesh from code without
// agents of its own at load, or that spawns its agents later and should not build the mesh then.
// It has no fields.
#include "platform/core/Component.h"

namespace zk {

template <class T> class TypeBuilder;

class NavMeshSurface final : public Component {
    ZK_TYPE(NavMeshSurface)
    static void describe(TypeBuilder<NavMeshSurface>& t);
};

} // namespace zk
