#pragma once
// The flying vehicle's crash sensor that looks to its right, 7 units (see CrashSensor).
#include "opponents/sensors/CrashSensor.h"

namespace zk {

class rightRaycast : public CrashSensor {
    ZK_TYPE(rightRaycast)

    rightRaycast();
    static void describe(TypeBuilder<rightRaycast>& t);
};

} // namespace zk
