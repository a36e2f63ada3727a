#pragma once
// The root of a screen-space user interface. Put it on a root object; every element below that
// root is laid out in canvas units and drawn and hit-tested with this canvas. Several canvases
// may be live at once: the higher sortingOrder draws on top (and gets the pointer first), equal
// orders go by the roots' creation order, later on top.
//
// Scaling: the canvas is designed at referenceWidth x referenceHeight units and scales with the
// screen. matchWidthOrHeight blends between fitting the width (0) and fitting the height (1) in
// log space, so at 0.5 a screen twice as wide and as tall as the reference gets a factor of 2,
// and one twice as wide only (same height) gets sqrt(2). A 16:9 screen scales the same way
// whatever the blend. screenMatchMode "Expand" instead fits the whole reference rectangle inside
// the screen (the smaller of the two factors), so the canvas is at least the reference size on
// both axes and nothing laid out for the reference is cut off on a narrow or a flat screen;
// "Shrink" takes the larger factor. The canvas's own Transform is driven by the screen and its
// position and scale are ignored.
//
// Lifetime: tracked by the world's UiSystem from onEnable to onDisable.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class Canvas final : public Component {
    ZK_TYPE(Canvas)
    float referenceWidth = 1280;
    float referenceHeight = 720;
    float matchWidthOrHeight = 0.5f;
    // "MatchWidthOrHeight" (the default), "Expand" or "Shrink"; anything else warns and matches.
    std::string screenMatchMode = "MatchWidthOrHeight";
    int sortingOrder = 0;

    static void describe(TypeBuilder<Canvas>& t);

    // Pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // The screen's size in canvas units.
    Vec2 size() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace zk
