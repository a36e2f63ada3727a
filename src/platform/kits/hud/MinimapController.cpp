#include "platform/kits/hud/MinimapController.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(MinimapController, "MinimapController")

void MinimapController::describe(TypeBuilder<MinimapController>& t) {
    t.field("target", &MinimapController::target);
    t.field("radius", &MinimapController::radius);
    t.field("rotateWithTarget", &MinimapController::rotateWithTarget);
}

} // namespace zk
