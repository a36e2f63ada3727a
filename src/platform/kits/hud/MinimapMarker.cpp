/*
 * Enabled markers sit in one shared list that all() exposes by reference, added in onEnable and
 * taken out in onDisable. Changing markerActive leaves the list alone, so whoever walks it must
 * test the flag.
 */
#include "platform/kits/hud/MinimapMarker.h"

#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"

namespace zk {

ZK_DEFINE_TYPE(MinimapMarker, "MinimapMarker")

void MinimapMarker::describe(TypeBuilder<MinimapMarker>& t) {
    t.field("markerActive", &MinimapMarker::markerActive);
    t.field("color", &MinimapMarker::color);
    t.field("size", &MinimapMarker::size);
    t.field("blink", &MinimapMarker::blink);
    t.op("SetMarkerActive", &MinimapMarker::setMarkerActive);
}

void MinimapMarker::onEnable() { RenderList<MinimapMarker>::add(this); }
void MinimapMarker::onDisable() { RenderList<MinimapMarker>::remove(this); }
const std::vector<MinimapMarker*>& MinimapMarker::all() { return RenderList<MinimapMarker>::all(); }

} // namespace zk
