#pragma once
// A component that draws shapes over every canvas where an image or a text will not do: a
// minimap's dots, a radar's arrows. When the renderer draws a frame it asks the world's UiSystem
// for the overlays' shapes and each overlay adds this frame's, as mesh renderers keep the render
// list, so the renderer paints shapes and knows no overlay by its type.
//
// Lifetime: tracked by the world's UiSystem from onEnable to onDisable; a subclass that
// overrides those calls these.
#include "platform/core/Component.h"

namespace zk {

class UiShapes;

class UiOverlay : public Component {
public:
    // Overlays draw in ascending order, then in the order they were enabled.
    virtual int overlayOrder() const { return 0; }
    // This frame's shapes, on a screen of `width` x `height` pixels.
    virtual void addShapes(UiShapes& out, float width, float height) const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    UiOverlay() = default;
};

} // namespace zk
