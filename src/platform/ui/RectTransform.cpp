/*
 * Turns anchors, pivot, size delta and the ordinary Transform into a rectangle on the screen. The
 * work is in frameOf, which recurses to the root and then builds each object's frame from its
 * parent's on the way back; the size and screen rectangle queries read their result from that
 * frame. Nothing is cached, so changes to a parent take effect at the next query.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Screen.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace zk {

ZK_DEFINE_TYPE(RectTransform, "RectTransform")

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    const Vec3 old = transform().localPosition();
    // z is carried over because the layout owns only x and y.
    transform().setLocalPosition(Vec3(p.x, p.y, old.z));
}

Vec2 RectTransform::rectSize() const {
    const Frame f = frameOf(transform());
    return f.max - f.min;
}

Rect RectTransform::screenRect() const { return frameOf(transform()).screen(); }

Canvas* RectTransform::canvas() const {
    // Only the root is asked, so a Canvas further down the hierarchy is passed over.
    const Transform* t = &transform();
    while (t->parent()) t = t->parent();
    return t->gameObject().getComponent<Canvas>();
}

Rect RectTransform::Frame::screen() const {
    const Vec2 a = origin + scale * min, b = origin + scale * max;
    // A negative scale swaps the corners; sorting them keeps min below max, which Rect::contains
    // relies on.
    return {glm::min(a, b), glm::max(a, b)};
}

RectTransform::Frame RectTransform::frameOf(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) {
        const Canvas* c = t.gameObject().getComponent<Canvas>();
        const float s = c ? c->scaleFactor() : 1.0f;
        Frame f;
        f.scale = Vec2(s, s);
        // Dividing by s cancels the frame's scale, so the root covers exactly the whole screen in
        // pixels.
        f.max = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
        return f;
    }
    const Frame p = frameOf(*parent);
    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    if (const auto* rt = t.gameObject().getComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const Vec2 parentSize = p.max - p.min;
    // Anchors are measured from p.min, not from zero, because a parent's local origin is its
    // pivot: a centred parent 100 wide starts at -50.
    const Vec2 lo = p.min + anchorMin * parentSize, hi = p.min + anchorMax * parentSize;
    const Vec2 size = hi - lo + sizeDelta;
    const Vec3 position = t.localPosition(), scale = t.localScale();
    // The pivot's reference point lies within the anchor span alone, without sizeDelta. In a
    // 1280x720 root at scale 1, a default element at position (10, 0) has its pivot at (650, 360)
    // and covers x 600 to 700, y 310 to 410.
    const Vec2 pivotAt = lo + (hi - lo) * pivot + Vec2(position.x, position.y);
    Frame f;
    f.origin = p.origin + p.scale * pivotAt;
    f.scale = p.scale * Vec2(scale.x, scale.y);
    f.min = -pivot * size;
    f.max = (Vec2(1, 1) - pivot) * size;
    return f;
}

} // namespace zk
