/*
 * Takes a system that is being destroyed out of the world it is still added to.
 */
#include "platform/core/WorldSystem.h"

#include "platform/core/World.h"

namespace zk {

WorldSystem::~WorldSystem() {
    if (world_) world_->removeSystem(this);
}

} // namespace zk
