/*
 * Draws the map afresh on each addShapes call from the followed transform, the object's screen
 * rectangle and the shared marker list. World x and z offsets from the target are rotated, scaled
 * to pixels and placed around the rectangle's centre, with height ignored. Without a target or an
 * enabled Image nothing is drawn.
 */
#include "platform/kits/hud/MinimapController.h"

#include "platform/core/TypeBuilder.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(MinimapController, "MinimapController")

void MinimapController::describe(TypeBuilder<MinimapController>& t) {
    t.field("target", &MinimapController::target);
    t.field("radius", &MinimapController::radius);
    t.field("rotateWithTarget", &MinimapController::rotateWithTarget);
}

void MinimapController::addShapes(UiShapes& out, float, float) const {
    if (!target) return;
    const Image* img = getComponent<Image>();
    if (!img || !img->isActiveAndEnabled()) return;
    const Rect r = RectTransform::screenRectOf(transform());
    const Vec2 centre = r.center();
    const float radiusPx = std::min(r.width(), r.height()) * 0.5f;
    const Transform& followed = *target;
    const Vec3 from = followed.position();
    const float yaw = rotateWithTarget ? followed.eulerAngles().y * kDeg2Rad : 0.0f;
    // In a 180 pixel square radiusPx is 90, so a radius of 60 gives 1.5 pixels per unit. The floor
    // of 1 prevents division by zero.
    const float k = radiusPx / std::max(radius, 1.0f);
    for (const MinimapMarker* m : MinimapMarker::all()) {
        if (!m->markerActive) continue;
        const Vec3 d = m->transform().position() - from;
        // Turn the world so that the target's heading points up the map.
        const float rx = d.x * std::cos(yaw) - d.z * std::sin(yaw);
        // At a yaw of 90 degrees the target faces +x, and an offset of (10, 0) in x and z becomes
        // (0, 10), straight up the map.
        const float rz = d.x * std::sin(yaw) + d.z * std::cos(yaw);
        Vec2 p(rx * k, rz * k);
        const float len = glm::length(p);
        // Half the marker's size is held back so that the whole dot stays inside: with radiusPx 90
        // and size 10, centres stop at 85.
        if (len > radiusPx - m->size * 0.5f) p *= (radiusPx - m->size * 0.5f) / len; // pinned to the rim
        out.circle(centre + p, m->size * 0.5f, m->color);
    }
    // The followed transform: an arrow in the middle, turned clockwise by its heading when the
    // map does not turn.
    const float s = radiusPx * 0.12f;
    const float heading = rotateWithTarget ? 0.0f : followed.eulerAngles().y * kDeg2Rad;
    auto turn = [&](Vec2 v) {
        // A heading of 90 degrees takes the tip (0, s) to (s, 0), so the arrow points right.
        return Vec2(centre.x + v.x * std::cos(heading) + v.y * std::sin(heading),
                    centre.y - v.x * std::sin(heading) + v.y * std::cos(heading));
    };
    out.circle(centre, s * 0.9f, {0.05f, 0.1f, 0.2f, 0.8f});
    const Color arrow{0.3f, 0.8f, 1.0f, 1};
    out.triangle(turn({0, s}), turn({-s * 0.7f, -s * 0.7f}), turn({s * 0.7f, -s * 0.7f}), arrow);
}

} // namespace zk
