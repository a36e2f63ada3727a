/*
 * Turns its object by 9 about local x each update, so by 540 a second at 60 frames.
 */
#include "effects/heliSmallFan.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(heliSmallFan, "heliSmallFan")

void heliSmallFan::update() { transform().rotate(Vec3(9, 0, 0), Space::Self); }

} // namespace zk
