#pragma once
// Places the player's helpers one at a time, the last of `dummyPlayers` first, `spawnWait` +
// `waveWait` seconds apart. Disabled until the mission controller enables it at play. Helpers
// hang under its "DummyPlayers" object.
#include "opponents/spawners/SpawnPoints.h"
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class PlayerSpawner final : public Behaviour {
    ZK_TYPE(PlayerSpawner)
    std::vector<Template> dummyPlayers;
    float spawnWait = 0;
    int waveWait = 0;
    int startWait = 0;
    bool randomSpawnPositions = false;
    int PlayerCount = 0;

    static void describe(TypeBuilder<PlayerSpawner>& t);

    void awake() override;
    void start() override;

    Sequence SpawnWaves();

    int currentSpawnIndex() const { return currentSpawnPosition; }
    GameObject* parentObject() const { return playerParrent.get(); }

private:
    Ref<GameObject> playerParrent;
    SpawnPoints spawnObjects;
    int currentSpawnPosition = 0;
};

} // namespace zk
