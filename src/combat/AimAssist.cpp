/*
 * The saved preference is the only on/off state: Toggle writes it and show reads it back for the
 * caption. pick does not consult it, so a caller that wants the switch obeyed has to ask enabled
 * first.
 */
#include "combat/AimAssist.h"

#include "platform/core/TypeBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(AimAssist, "AimAssist")

void AimAssist::describe(TypeBuilder<AimAssist>& t) {
    t.field("caption", &AimAssist::caption);
    t.op("Toggle", &AimAssist::Toggle);
}

bool AimAssist::enabled() { return Prefs::getInt(kPrefKey) != 1; }

void AimAssist::setEnabled(bool on) { Prefs::setInt(kPrefKey, on ? 0 : 1); }

void AimAssist::pick(const Vec3& from, const Vec3& forward, const std::vector<Candidate>& candidates,
                     std::vector<Candidate>& out, float halfAngle, float range) {
    // `out` must not be the same vector as `candidates`, which this would empty.
    out.clear();
    Vec3 ahead(forward.x, 0, forward.z);
    // Facing straight up or down leaves no direction in the ground plane, so nothing is picked.
    if (glm::length(ahead) < 1e-6f) return;
    ahead = glm::normalize(ahead);
    const float cosHalf = std::cos(halfAngle * kDeg2Rad);
    for (const Candidate& c : candidates) {
        const Vec3 to(c.position.x - from.x, 0, c.position.z - from.z);
        const float d = glm::length(to);
        if (d < 1e-4f || d > range) continue;
        // Cosine falls as the angle grows, so at least cosHalf means inside the cone; 10 degrees
        // gives about 0.985.
        if (glm::dot(to / d, ahead) >= cosHalf) out.push_back(c);
    }
    // Squared distances sort in the same order without a square root.
    auto flat = [&](const Candidate& c) {
        const Vec2 d(c.position.x - from.x, c.position.z - from.z);
        return glm::dot(d, d);
    };
    std::sort(out.begin(), out.end(), [&](const Candidate& a, const Candidate& b) { return flat(a) < flat(b); });
}

void AimAssist::onEnable() { show(); }

void AimAssist::Toggle() {
    setEnabled(!enabled());
    show();
}

void AimAssist::show() {
    if (Text* t = caption.get()) t->text = enabled() ? "AIM ASSIST: ON" : "AIM ASSIST: OFF";
}

} // namespace zk
