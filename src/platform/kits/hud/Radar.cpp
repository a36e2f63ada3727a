#include "platform/kits/hud/Radar.h"

#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"

namespace zk {
namespace {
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

void Radar::onEnable() { RenderList<Radar>::add(this); }
void Radar::onDisable() { RenderList<Radar>::remove(this); }

void Radar::setPausePredicate(std::function<bool()> paused) { pausePredicate() = std::move(paused); }

Radar* Radar::active() {
    const auto& all = RenderList<Radar>::all();
    return all.empty() ? nullptr : all.front();
}

bool Radar::shouldDraw() {
    if (!active()) return false;
    const auto& paused = pausePredicate();
    return !(paused && paused());
}

} // namespace zk
