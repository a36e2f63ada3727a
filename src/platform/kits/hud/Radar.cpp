/*
 * On each draw, the active radar looks up the objects with its tag, drops those out of range and
 * projects the rest through the main camera. A point inside the screen margin gets a marker;
 * others become an arrow where the line from the screen's centre meets that margin. The enabled
 * radars share one list, and a single pause predicate serves them all.
 */
#include "platform/kits/hud/Radar.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/graphics/RenderList.h"
#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {
// A function-local static is built on first use, so the predicate can be set at any point during
// start-up.
std::function<bool()>& pausePredicate() {
    static std::function<bool()> f;
    return f;
}
} // namespace

ZK_DEFINE_TYPE(Radar, "Radar")

void Radar::describe(TypeBuilder<Radar>& t) {
    t.field("targetTag", &Radar::targetTag);
    t.field("range", &Radar::range);
    t.field("color", &Radar::color);
}

void Radar::onEnable() {
    UiOverlay::onEnable();
    RenderList<Radar>::add(this);
}

void Radar::onDisable() {
    UiOverlay::onDisable();
    RenderList<Radar>::remove(this);
}

void Radar::setPausePredicate(std::function<bool()> paused) { pausePredicate() = std::move(paused); }

Radar* Radar::active() {
    const auto& all = RenderList<Radar>::all();
    return all.empty() ? nullptr : all.front();
}

void Radar::addShapes(UiShapes& out, float w, float h) const {
    if (active() != this) return;
    // An empty predicate counts as not paused; calling it without that test would throw.
    if (const auto& paused = pausePredicate(); paused && paused()) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    static thread_local std::vector<GameObject*> targets;
    world().findAllWithTag(targetTag, targets);
    const Vec3 from = transform().position();
    const float margin = 28;
    for (GameObject* t : targets) {
        const Vec3 pos = t->transform().position();
        if (glm::length(pos - from) > range) continue;
        // Aims two units above the object's origin, so the marker sits over it rather than at its
        // base.
        const Vec3 sp = cam->worldToScreenPoint(pos + Vec3(0, 2, 0));
        const Vec2 p(sp.x, sp.y);
        const bool onScreen = sp.z > 0 && p.x > margin && p.x < w - margin && p.y > margin && p.y < h - margin;
        if (onScreen) {
            // Over its head, pointing down at it.
            out.triangle({p.x - 8, p.y + 12}, {p.x + 8, p.y + 12}, p, color);
            continue;
        }
        // Off screen (or behind): an arrow on the edge pointing towards it.
        Vec2 dir(p.x - w * 0.5f, p.y - h * 0.5f);
        // A point behind the camera projects mirrored through the screen's centre, so the
        // direction is turned round.
        if (sp.z < 0) dir = -dir;
        // A target projected onto the very centre has no direction to normalise, so the arrow
        // points down.
        if (glm::length(dir) < 1e-3f) dir = {0, -1};
        dir = glm::normalize(dir);
        const float tx = dir.x != 0 ? (w * 0.5f - margin) / std::fabs(dir.x) : 1e9f;
        const float ty = dir.y != 0 ? (h * 0.5f - margin) / std::fabs(dir.y) : 1e9f;
        // The nearer edge wins. On an 800 by 600 screen, dir (0.8, 0.6) gives tx 465 and ty about
        // 453, so the arrow sits 272 above the centre, on the top margin.
        const Vec2 at = Vec2(w * 0.5f, h * 0.5f) + dir * std::min(tx, ty);
        const Vec2 side(-dir.y, dir.x);
        out.triangle(at + dir * 14.0f, at - dir * 6.0f + side * 10.0f, at - dir * 6.0f - side * 10.0f, color);
    }
}

} // namespace zk
