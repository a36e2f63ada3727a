#pragma once
// Sends the mission's tanks in waves sized by the current level record, from level 4 on. Works
// as the enemy spawner does: disabled until play, first wave on the first enable, further waves
// after reSpawnEnemies(true). It keeps its own "Enemies" object, so a mission with both
// spawners has two objects of that name.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "opponents/SpawnPoints.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class TankSpawner final : public Behaviour {
    ZK_TYPE(TankSpawner)
    Ref<GameObject> Player;
    std::vector<Template> enemies;
    std::vector<Template> Paths;
    float spawnWait = 0;
    int startWait = 0;
    bool randomSpawnPositions = false;
    bool canReSpwan = false;
    int eneCount = 0;
    int totalCount = 0;

    static void describe(TypeBuilder<TankSpawner>& t);

    void awake() override;
    void start() override;

    void reSpawnEnemies(bool can);
    Sequence SpawnWaves();
    Sequence SpawnEnemies();

    // For tests and tools.
    int currentSpawnIndex() const { return currentSpawnPosition; }
    int spawnPointCount() const { return spawnObjects.size(); }
    GameObject* parentObject() const { return enemyParent.get(); }

private:
    void placeOne();

    int initialCount = 0;
    Ref<GameObject> enemyParent;
    SpawnPoints spawnObjects;
    int currentSpawnPosition = 0;
};

} // namespace zk
