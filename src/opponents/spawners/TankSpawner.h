#pragma once
// Sends the mission's tanks in waves sized by the current level record's tank counts, at the
// "Tank spawn position" points; tanks come from level 4 on.
#include "opponents/spawners/WaveSpawner.h"

namespace zk {

class TankSpawner final : public WaveSpawner {
    ZK_TYPE(TankSpawner)

    static void describe(TypeBuilder<TankSpawner>& t);

protected:
    Wave waveOf(const LevelManager& level) const override;
    const char* spawnTag() const override { return "Tank spawn position"; }
    const std::vector<Template>* poolFor(int levelNumber) const override;
};

} // namespace zk
