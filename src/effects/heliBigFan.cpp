/*
 * Turns its object by 10 about local y each update, so by 600 a second at 60 frames.
 */
#include "effects/heliBigFan.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(heliBigFan, "heliBigFan")

void heliBigFan::update() { transform().rotate(Vec3(0, 10, 0), Space::Self); }

} // namespace zk
