#pragma once
// The spawn points a spawner gathered by tag, with the two choices every spawner makes on them:
// where the next object goes when the player stands close to the chosen point, and which point
// comes next. Holds Refs, so a spawn point destroyed later reads as missing.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace zk {

class GameObject;
class World;

class SpawnPoints {
public:
    // Active objects of the tag, in the order the world's find-all-by-tag gives them.
    void gather(const World& world, std::string_view tag);

    int size() const { return static_cast<int>(points_.size()); }
    bool empty() const { return points_.empty(); }
    GameObject& at(int index) const;

    // The point an object spawned at `current` actually goes to: `current` itself while the
    // player is farther than `nearDistance`; otherwise (player near, or no player) the next
    // point, or the previous one when `current` is the last. A single point is kept.
    int placeFor(int current, const Ref<GameObject>& player, float nearDistance) const;
    // Cyclic order, wrapping to 0 after the last point.
    int next(int current) const;
    // A uniform draw over every point but the last one (which only the near-player rule reaches).
    int randomBelowLast() const;

private:
    std::vector<Ref<GameObject>> points_;
};

} // namespace zk
