#include "platform/tween/TweenPath.h"

#include "platform/core/TypeBuilder.h"

#include <algorithm>

namespace zk {
namespace {
// Enabled paths, in the order they were enabled; a lookup by name walks paths, not the scene.
std::vector<TweenPath*>& livePaths() {
    static std::vector<TweenPath*> paths;
    return paths;
}

void forget(TweenPath* p) {
    auto& v = livePaths();
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
} // namespace

ZK_DEFINE_TYPE(TweenPath, "TweenPath")

void TweenPath::describe(TypeBuilder<TweenPath>& t) {
    t.field("pathName", &TweenPath::pathName);
    t.field("nodes", &TweenPath::nodes);
    t.field("points", &TweenPath::points);
}

// Normally gone already through onDisable; this keeps the list sound whatever the teardown.
TweenPath::~TweenPath() { forget(this); }

void TweenPath::onEnable() {
    forget(this);
    livePaths().push_back(this);
}

void TweenPath::onDisable() { forget(this); }

void TweenPath::positions(std::vector<Vec3>& out) const {
    out.clear();
    if (nodes.empty()) {
        out.assign(points.begin(), points.end());
        return;
    }
    for (const Ref<GameObject>& n : nodes)
        if (const GameObject* o = n.get()) out.push_back(o->transform().position());
}

TweenPath* TweenPath::find(std::string_view name, const World& world) {
    for (TweenPath* p : livePaths())
        if (p->pathName == name && &p->world() == &world && !p->gameObject().isDestroyQueued()) return p;
    return nullptr;
}

} // namespace zk
