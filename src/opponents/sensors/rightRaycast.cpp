/*
 * Sets up CrashSensor with a ray along local positive x and inherits the rest.
 */
#include "opponents/sensors/rightRaycast.h"

namespace zk {

ZK_DEFINE_TYPE(rightRaycast, "rightRaycast")

rightRaycast::rightRaycast() : CrashSensor(Vec3(1, 0, 0), 7) {}

void rightRaycast::describe(TypeBuilder<rightRaycast>& t) { describeSensor(t); }

} // namespace zk
