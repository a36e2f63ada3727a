/*
 * Each lateUpdate projects the world point stored by aimAt onto the screen, converts that pixel
 * into the parent's layout and writes it as this element's local x and y. A frame with no fresh
 * aim, no main camera, no parent or no usable projection ends in show(false) instead. Only the
 * children are switched, so this object stays active and can bring them back later.
 */
#include "platform/kits/hud/Crosshair.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zk {

ZK_DEFINE_TYPE(Crosshair, "Crosshair")

void Crosshair::describe(TypeBuilder<Crosshair>& t) {
    t.field("free", &Crosshair::free);
    t.field("locked", &Crosshair::locked);
    // After the cameras, which follow in lateUpdate too.
    t.order(1000);
}

void Crosshair::aimAt(const Vec3& world, bool onTarget) {
    point_ = world;
    onTarget_ = onTarget;
    aimedFrame_ = Time::frameCount();
}

void Crosshair::show(bool on) {
    // Children are touched only when the state changes; shown_ starts true, so a first hide does
    // reach them.
    if (on == shown_) return;
    shown_ = on;
    Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) self.child(i)->gameObject().setActive(on);
}

void Crosshair::lateUpdate() {
    const Camera* cam = Camera::main();
    const Transform* parent = transform().parent();
    // An aim counts only in the frame that set it, so aimAt has to be called again before each
    // lateUpdate.
    if (aimedFrame_ != Time::frameCount() || !cam || !parent) return show(false);
    const Vec3 p = cam->worldToScreenPoint(point_);
    if (p.z <= 0) return show(false);
    screen_ = Vec2(p.x, p.y);
    // Into the parent's layout: a pixel is origin + scale * local, local measured from the
    // parent's pivot; the anchored position is measured from this element's anchor point.
    const RectTransform::Frame f = RectTransform::frameOf(*parent);
    if (f.scale.x == 0 || f.scale.y == 0) return show(false);
    const Vec2 local = (screen_ - f.origin) / f.scale;
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    auto* rt = getComponent<RectTransform>();
    if (rt) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
    }
    const Vec2 size = f.max - f.min;
    const Vec2 lo = f.min + anchorMin * size, hi = f.min + anchorMax * size;
    // With a parent spanning -100 to 100 and both anchors at 0, the anchor point is -100, so local
    // 30 becomes 130.
    const Vec2 at = local - (lo + (hi - lo) * pivot);
    const Vec3 old = transform().localPosition();
    transform().setLocalPosition(Vec3(at.x, at.y, old.z));
    const Color tint = onTarget_ ? locked : free;
    Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i)
        if (auto* image = self.child(i)->gameObject().getComponent<Image>()) image->color = tint;
    show(true);
}

} // namespace zk
