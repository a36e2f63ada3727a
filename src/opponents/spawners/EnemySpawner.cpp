#include "opponents/spawners/EnemySpawner.h"

#include "mission/LevelManager.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(EnemySpawner, "EnemySpawner")

void EnemySpawner::describe(TypeBuilder<EnemySpawner>& t) {
    t.base<WaveSpawner>();
    t.field("Aliens", &EnemySpawner::Aliens);
}

WaveSpawner::Wave EnemySpawner::waveOf(const LevelManager& level) const {
    return {level.NumOfEnemies, level.NumOfInitialEnemies, level.EnemieSpawnWait};
}

const std::vector<Template>* EnemySpawner::poolFor(int level) const {
    // The first two levels have no criminals to fight; their passes only count down.
    return level >= 16 ? &Aliens : level >= 3 ? &enemies : nullptr;
}

} // namespace zk
