/*
 * Adds a turn of 9 about the object's own x axis at each update.
 */
#include "effects/tyrerotate.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(tyrerotate, "tyrerotate")

void tyrerotate::update() { transform().rotate(Vec3(9, 0, 0), Space::Self); }

} // namespace zk
