#pragma once
// Keeps animals in the field: places `animalCount` of them one every `spawnWait` seconds, each
// on its own copy of the first path, and once every animal is gone and the count is used up it
// starts a new batch of five. Enabled in the scenes that have it. Animals and their paths hang
// under its "Animals" object.
#include "opponents/spawners/SpawnPoints.h"
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class AnimalSpawner final : public Behaviour {
    ZK_TYPE(AnimalSpawner)
    Ref<GameObject> Player;
    std::vector<Template> animals;
    std::vector<Template> Paths;
    int animalCount = 0;
    float spawnWait = 0;
    bool randomSpawnPositions = false;

    static void describe(TypeBuilder<AnimalSpawner>& t);

    void awake() override;
    void start() override;
    void update() override;

    void reSpawnEnemies(int count);
    Sequence SpawnWaves();

    int currentSpawnIndex() const { return currentSpawnPosition; }
    GameObject* parentObject() const { return animalParent.get(); }

private:
    Ref<GameObject> animalParent;
    SpawnPoints spawnObjects;
    int currentSpawnPosition = 0;
};

} // namespace zk
