#pragma once
// The flying vehicle's crash sensor that looks to its left, 7 units (see CrashSensor).
#include "opponents/sensors/CrashSensor.h"

namespace zk {

class leftRaycast : public CrashSensor {
    ZK_TYPE(leftRaycast)

    leftRaycast();
    static void describe(TypeBuilder<leftRaycast>& t);
};

} // namespace zk
