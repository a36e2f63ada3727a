#pragma once
// The layout of a UI element inside its parent's rectangle, as designers know it: anchors (where
// in the parent, 0..1, the element hangs), pivot (the point of the element, 0..1, that the
// position and the scale are about) and sizeDelta (the size beyond what the anchors span).
//
// The element's position and scale are its ordinary Transform's: localPosition x, y is the
// anchored position in canvas units (the pivot's offset from the anchors' reference point) and
// localScale x, y its scale, so tweens that move and scale objects move and scale panels. z and
// rotation take no part in the layout.
//
// An object under a canvas without a RectTransform fills its parent (anchors 0..1, pivot at the
// centre, no size delta), its Transform still moving and scaling it: grouping objects stay
// transparent. A root without a Canvas is laid out as a canvas of scale 1.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace zk {

template <class T> class TypeBuilder;
class Canvas;

class RectTransform final : public Component {
    ZK_TYPE(RectTransform)
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    static void describe(TypeBuilder<RectTransform>& t);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The element's size in its own (unscaled) canvas units: anchors span plus sizeDelta.
    Vec2 rectSize() const;
    // In pixels, through every parent up to the canvas, scales included.
    Rect screenRect() const;
    // The Canvas on this element's root, or nullptr.
    Canvas* canvas() const;

    // Where an object's local space lands on the screen: pixel = origin + scale * local, with
    // local measured from the object's pivot; its rectangle spans [min, max] in local units.
    struct Frame {
        Vec2 origin{0, 0};
        Vec2 scale{1, 1};
        Vec2 min{0, 0};
        Vec2 max{0, 0};
        Rect screen() const;
    };
    // For any object under a canvas, with or without a RectTransform. Costs its depth.
    static Frame frameOf(const Transform& t);
    static Rect screenRectOf(const Transform& t) { return frameOf(t).screen(); }
};

} // namespace zk
