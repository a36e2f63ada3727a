/*
 * Sets up CrashSensor with a ray along local negative x and inherits the rest.
 */
#include "opponents/sensors/leftRaycast.h"

namespace zk {

ZK_DEFINE_TYPE(leftRaycast, "leftRaycast")

leftRaycast::leftRaycast() : CrashSensor(Vec3(-1, 0, 0), 7) {}

void leftRaycast::describe(TypeBuilder<leftRaycast>& t) { describeSensor(t); }

} // namespace zk
