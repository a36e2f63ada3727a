#pragma once
// Sends the mission's criminals (aliens from level 16 on) in waves sized by the current level
// record. Sits disabled on the game manager until the mission controller enables it at play;
// that first enable starts the first wave. Further waves come only after reSpawnEnemies(true).
// Everything it places, and the path each walker follows, hangs under its own "Enemies" object.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "opponents/SpawnPoints.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class EnemySpawner final : public Behaviour {
    ZK_TYPE(EnemySpawner)
    Ref<GameObject> Player;
    std::vector<Template> enemies;
    std::vector<Template> Aliens;
    std::vector<Template> Paths;
    float spawnWait = 0;
    int startWait = 0;
    bool randomSpawnPositions = false;
    bool canReSpwan = false;
    int eneCount = 0;
    int totalCount = 0;

    static void describe(TypeBuilder<EnemySpawner>& t);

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
