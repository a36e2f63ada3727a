/*
 * Supplies the tank counts and the template pool that WaveSpawner's shared wave sequence asks for;
 * the timing, the counting down and the placing all stay in the base class.
 */
#include "opponents/spawners/TankSpawner.h"

#include "mission/LevelManager.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(TankSpawner, "TankSpawner")

void TankSpawner::describe(TypeBuilder<TankSpawner>& t) { t.base<WaveSpawner>(); }

WaveSpawner::Wave TankSpawner::waveOf(const LevelManager& level) const {
    return {level.NumOfTanks, level.NumOfInitialTanks, level.TankSpawnWait};
}

const std::vector<Template>* TankSpawner::poolFor(int level) const {
    // Earlier passes only count down.
    return level > 3 ? &enemies : nullptr;
}

} // namespace zk
