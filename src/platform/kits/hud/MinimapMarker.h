#pragma once
// A dot on the minimap for its object, shown while `markerActive` is set (and the object is
// active). Markers register themselves, so the map never scans the scene.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class MinimapMarker final : public Component {
    ZK_TYPE(MinimapMarker)
    bool markerActive = false;
    Color color{1, 0.85f, 0.1f, 1};
    float size = 10; // canvas units
    bool blink = false;

    static void describe(TypeBuilder<MinimapMarker>& t);
    void setMarkerActive(bool on) { markerActive = on; }
    void onEnable() override;
    void onDisable() override;
    static const std::vector<MinimapMarker*>& all();
};

} // namespace zk
