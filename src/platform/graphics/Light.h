#pragma once
// The scene's sun: a directional light shining along its object's forward axis, plus the
// ambient light and sky colours of the scene. The first enabled one is used.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zk {

template <class T> class TypeBuilder;

class Light final : public Component {
    ZK_TYPE(Light)
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.42f, 0.45f, 0.5f, 1};
    Color skyTop{0.35f, 0.55f, 0.9f, 1};
    Color skyHorizon{0.8f, 0.87f, 0.95f, 1};
    Color ground{0.35f, 0.36f, 0.33f, 1};
    bool shadows = true;

    static void describe(TypeBuilder<Light>& t);
    void onEnable() override;
    void onDisable() override;
};

} // namespace zk
