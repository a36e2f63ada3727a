#pragma once
// The minimap: a round top-down view of the city around a followed transform, drawn in the
// rect of its UI object while that object's image is shown, with the markers whose flag is on
// and an arrow for the followed transform in the middle. The view turns with the followed
// transform's heading when `rotateWithTarget` is set (north stays up otherwise).
#include "platform/core/Transform.h"
#include "platform/ui/UiOverlay.h"

namespace zk {

template <class T> class TypeBuilder;

class MinimapController final : public UiOverlay {
    ZK_TYPE(MinimapController)
    Ref<Transform> target;      // what the map is centred on
    float radius = 60;          // world units from the centre to the map's edge
    bool rotateWithTarget = true;

    static void describe(TypeBuilder<MinimapController>& t);
    void setTarget(Transform* t) { target = t; }

    void addShapes(UiShapes& out, float width, float height) const override;
};

} // namespace zk
