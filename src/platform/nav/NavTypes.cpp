/*
 * Hands the static types of NavMeshAgent and NavMeshSurface to the TypeRegistry in one call.
 */
#include "platform/nav/NavTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace zk {

void registerNavTypes() {
    TypeRegistry::add(NavMeshAgent::staticType());
    TypeRegistry::add(NavMeshSurface::staticType());
}

} // namespace zk
