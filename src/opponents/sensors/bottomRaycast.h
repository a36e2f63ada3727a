#pragma once
// The flying vehicle's crash sensor that looks down, 3 units (see CrashSensor).
#include "opponents/sensors/CrashSensor.h"

namespace zk {

class bottomRaycast : public CrashSensor {
    ZK_TYPE(bottomRaycast)

    bottomRaycast();
    static void describe(TypeBuilder<bottomRaycast>& t);
};

} // namespace zk
