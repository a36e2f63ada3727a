/*
 * Gives the marker component its type name and an empty describe().
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(NavMeshSurface, "NavMeshSurface")

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) { (void)t; }

} // namespace zk
