#include "platform/nav/NavTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/nav/NavMeshAgent.h"

namespace zk {

void registerNavTypes() { TypeRegistry::add(NavMeshAgent::staticType()); }

} // namespace zk
