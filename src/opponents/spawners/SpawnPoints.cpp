/*
 * Index arithmetic over the list that gather() fills, replacing what it held before. Valid indices
 * run from 0 to size() - 1, and at() throws outside that range.
 */
#include "opponents/spawners/SpawnPoints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <glm/geometric.hpp>

namespace zk {

void SpawnPoints::gather(const World& world, std::string_view tag) {
    std::vector<GameObject*> found;
    world.findAllWithTag(tag, found);
    points_.assign(found.begin(), found.end());
}

GameObject& SpawnPoints::at(int index) const { return *points_.at(static_cast<std::size_t>(index)); }

int SpawnPoints::placeFor(int current, const Ref<GameObject>& player, float nearDistance) const {
    if (player) {
        const float d = glm::distance(at(current).transform().position(), player->transform().position());
        if (d > nearDistance) return current;
    }
    if (size() < 2) return current; // no neighbour to move to
    // With four points, 1 gives way to 2, and 3, the last, also to 2.
    return current == size() - 1 ? current - 1 : current + 1;
}

// With four points, 3 wraps to 0; the size test avoids a modulo by zero.
int SpawnPoints::next(int current) const { return size() == 0 ? 0 : (current + 1) % size(); }

int SpawnPoints::randomBelowLast() const { return Random::range(0, size() - 1); }

} // namespace zk
