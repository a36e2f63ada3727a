/*
 * Enters an overlay in its world's UiSystem while enabled; a world without that system is skipped.
 */
#include "platform/ui/UiOverlay.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace zk {

void UiOverlay::onEnable() {
    if (auto* ui = world().system<UiSystem>()) ui->add(*this);
}

void UiOverlay::onDisable() {
    if (auto* ui = world().system<UiSystem>()) ui->remove(*this);
}

} // namespace zk
