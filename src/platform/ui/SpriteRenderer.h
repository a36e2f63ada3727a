#pragma once
// A sprite drawn in the 3D scene on its object's transform (the main menu's 3D buttons); no
// layout and no hit test: the game clicks these by a physics ray from the camera. The renderer
// finds the live ones through UiSystem::spriteRenderers().
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zk {

template <class T> class TypeBuilder;

class SpriteRenderer final : public Component {
    ZK_TYPE(SpriteRenderer)
    Sprite sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;

    static void describe(TypeBuilder<SpriteRenderer>& t);

    void onEnable() override;
    void onDisable() override;
};

} // namespace zk
