/*
 * Each update adds the same small local yaw, whatever the frame time.
 */
#include "camera/cuberotatecamera.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(cuberotatecamera, "cuberotatecamera")

void cuberotatecamera::update() { transform().rotate(Vec3(0, 0.8f, 0), Space::Self); }

} // namespace zk
