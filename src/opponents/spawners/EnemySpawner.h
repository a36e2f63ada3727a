#pragma once
// Sends the mission's criminals (aliens from level 16 on) in waves sized by the current level
// record's enemy counts, at the "Enemy spawn position" points.
#include "opponents/spawners/WaveSpawner.h"

namespace zk {

class EnemySpawner final : public WaveSpawner {
    ZK_TYPE(EnemySpawner)
    std::vector<Template> Aliens;

    static void describe(TypeBuilder<EnemySpawner>& t);

protected:
    Wave waveOf(const LevelManager& level) const override;
    const char* spawnTag() const override { return "Enemy spawn position"; }
    const std::vector<Template>* poolFor(int levelNumber) const override;
};

} // namespace zk
