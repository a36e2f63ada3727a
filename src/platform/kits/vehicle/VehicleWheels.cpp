/*
 * Copies wheel poses from the VehicleBody on the same object to the listed models. An empty slot
 * is skipped without shifting the others, and the shorter of the two counts ends the loop, so
 * surplus models stay put.
 */
#include "platform/kits/vehicle/VehicleWheels.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/VehicleBody.h"

#include <algorithm>

namespace zk {

ZK_DEFINE_TYPE(VehicleWheels, "VehicleWheels")

void VehicleWheels::describe(TypeBuilder<VehicleWheels>& t) { t.field("wheels", &VehicleWheels::wheels); }

void VehicleWheels::lateUpdate() {
    const VehicleBody* body = getComponent<VehicleBody>();
    if (!body || !body->isReady()) return;
    const int n = std::min(body->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i)
        if (Transform* w = wheels[static_cast<std::size_t>(i)].get())
            w->setPositionAndRotation(body->wheelPosition(i), body->wheelRotation(i));
}

} // namespace zk
