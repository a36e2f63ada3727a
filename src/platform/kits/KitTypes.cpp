#include "platform/kits/KitTypes.h"

#include "platform/kits/MinimapController.h"
#include "platform/kits/MinimapMarker.h"
#include "platform/kits/Radar.h"

namespace zk {
void registerKitTypes() {
    TypeRegistry::add(MinimapController::staticType());
    TypeRegistry::add(MinimapMarker::staticType());
    TypeRegistry::add(Radar::staticType());
}
} // namespace zk
