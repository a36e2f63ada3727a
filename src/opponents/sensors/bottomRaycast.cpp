/*
 * Supplies CrashSensor with a downward local ray; casting and crash handling stay in the base.
 */
#include "opponents/sensors/bottomRaycast.h"

namespace zk {

ZK_DEFINE_TYPE(bottomRaycast, "bottomRaycast")

bottomRaycast::bottomRaycast() : CrashSensor(Vec3(0, -1, 0), 3) {}

void bottomRaycast::describe(TypeBuilder<bottomRaycast>& t) { describeSensor(t); }

} // namespace zk
