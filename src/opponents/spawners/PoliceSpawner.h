#pragma once
// Places police officers one at a time, `spawnWait` + `waveWait` seconds apart, until
// `policeCount` is used up. Enabled in the scenes that have it, so it starts with the scene.
// Officers hang under its "Police" object.
#include "opponents/spawners/SpawnPoints.h"
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class PoliceSpawner final : public Behaviour {
    ZK_TYPE(PoliceSpawner)
    Ref<GameObject> Player;
    std::vector<Template> Police;
    float spawnWait = 0;
    int waveWait = 0;
    int startWait = 0;
    bool randomSpawnPositions = false;
    int policeCount = 0;

    static void describe(TypeBuilder<PoliceSpawner>& t);

    void awake() override;
    void start() override;

    void reSpawnEnemies(int count);
    Sequence SpawnWaves();

    int currentSpawnIndex() const { return currentSpawnPosition; }
    GameObject* parentObject() const { return policeParent.get(); }

private:
    Ref<GameObject> policeParent;
    SpawnPoints spawnObjects;
    int currentSpawnPosition = 0;
};

} // namespace zk
