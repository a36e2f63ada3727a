#pragma once
// A named path for tweens to move objects along ("camFollow"). Its positions are the world
// positions of `nodes`, in order, read when a tween starts on it; a path without nodes uses
// `points`, in world space. Only enabled paths on active objects are found by name; with two of
// one name, the one enabled first wins.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class TweenPath final : public Component {
    ZK_TYPE(TweenPath)
    std::string pathName;
    std::vector<Ref<GameObject>> nodes;
    std::vector<Vec3> points;

    ~TweenPath() override;
    static void describe(TypeBuilder<TweenPath>& t);

    // Fills `out` (cleared first). Nodes destroyed since the scene was made are skipped.
    void positions(std::vector<Vec3>& out) const;

    // The enabled path of that name in `world`, or nullptr.
    static TweenPath* find(std::string_view name, const World& world);

    void onEnable() override;
    void onDisable() override;
};

} // namespace zk
