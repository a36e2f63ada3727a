#pragma once
// What the enemy and tank spawners share: waves sized by the current level record, placed at the
// level's spawn points by tag (away from the player), each walker handed a path. Sits disabled on
// the game manager until the mission controller enables it at play; that first enable starts the
// first wave. Further waves come only after reSpawnEnemies(true). Everything it places, and the
// path each walker follows, hangs under its own "Enemies" object.
// The record's EnemyLives and EnemyDamage multiply each placed gunner's lives and damage.
//
// A scene that is no numbered mission (the timed missions, chosen by build index with no level
// record) sizes the waves itself: with `sceneWaves` set, `sceneTotal`, `sceneWaveSize` and
// `sceneWaveWait` stand for the record's three counts, `enemies` is the pool, and no record is
// read; with `sceneWavesFollow` the waves follow each other from the first one on, as they do
// after reSpawnEnemies(true).
#include "opponents/spawners/SpawnPoints.h"
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;
class LevelManager;

class WaveSpawner : public Behaviour {
    ZK_TYPE(WaveSpawner)
    Ref<GameObject> Player;
    std::vector<Template> enemies;
    std::vector<Template> Paths;
    float spawnWait = 0;
    int startWait = 0;
    bool randomSpawnPositions = false;
    bool canReSpwan = false;
    int eneCount = 0;
    int totalCount = 0;
    bool sceneWaves = false;
    int sceneTotal = 0;
    int sceneWaveSize = 0;
    int sceneWaveWait = 0;
    bool sceneWavesFollow = false;

    static void describe(TypeBuilder<WaveSpawner>& t);

    void awake() override;
    void start() override;

    void reSpawnEnemies(bool can);
    Sequence SpawnWaves();
    Sequence SpawnEnemies();

    // For tests and tools.
    int currentSpawnIndex() const { return currentSpawnPosition; }
    int spawnPointCount() const { return spawnObjects.size(); }
    GameObject* parentObject() const { return enemyParent.get(); }

protected:
    struct Wave {
        int total;   // everything the mission sends
        int initial; // the size of each wave
        int wait;    // seconds between waves
    };
    virtual Wave waveOf(const LevelManager& level) const = 0;
    virtual const char* spawnTag() const = 0;
    // The templates this level sends, or nullptr when it sends none (passes still count down).
    virtual const std::vector<Template>* poolFor(int levelNumber) const = 0;

private:
    void placeOne();
    // The record's counts, or the scene's own.
    Wave plan() const;
    const std::vector<Template>* pool() const;

    int initialCount = 0;
    Ref<GameObject> enemyParent;
    SpawnPoints spawnObjects;
    int currentSpawnPosition = 0;
};

} // namespace zk
