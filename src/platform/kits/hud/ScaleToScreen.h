#pragma once
// Scales its object (a 3D sprite, one unit across) so that it just covers the main camera's
// view at its distance: a backdrop that fits any screen shape.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class ScaleToScreen final : public Behaviour {
    ZK_TYPE(ScaleToScreen)
    float margin = 1.02f; // a little over the edges, so they never show

    static void describe(TypeBuilder<ScaleToScreen>& t);
    void lateUpdate() override;
};

} // namespace zk
