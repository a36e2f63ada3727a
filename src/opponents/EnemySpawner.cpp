/*
 * Places waves of enemies at the level's spawn points, running each wave as a sequence. awake
 * takes the counts from the level record and must come before start, whose first wave uses them.
 * `totalCount` holds what is still to come after the waves already started, and `eneCount` counts
 * down the current one. SpawnWaves and SpawnEnemies start each other in turn until `totalCount`
 * runs out, but only once reSpawnEnemies has allowed it.
 */
#include "opponents/EnemySpawner.h"

#include "mission/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/kits/AgentPathMover.h"
#include "platform/kits/PathContainer.h"

namespace zk {

namespace {
constexpr float kNearPlayer = 10.0f;
} // namespace

ZK_DEFINE_TYPE(EnemySpawner, "EnemySpawner")

void EnemySpawner::describe(TypeBuilder<EnemySpawner>& t) {
    t.field("Player", &EnemySpawner::Player);
    t.field("enemies", &EnemySpawner::enemies);
    t.field("Aliens", &EnemySpawner::Aliens);
    t.field("Paths", &EnemySpawner::Paths);
    t.field("spawnWait", &EnemySpawner::spawnWait);
    t.field("startWait", &EnemySpawner::startWait);
    t.field("randomSpawnPositions", &EnemySpawner::randomSpawnPositions);
    t.op("reSpawnEnemies", &EnemySpawner::reSpawnEnemies);
    t.op("SpawnWaves", &EnemySpawner::SpawnWaves);
    t.op("SpawnEnemies", &EnemySpawner::SpawnEnemies);
}

void EnemySpawner::awake() {
    const LevelManager& level = LevelManager::current();
    totalCount = level.NumOfEnemies;
    eneCount = level.NumOfInitialEnemies;
    enemyParent = &world().createObject("Enemies");
    // The mission controller's set-up has switched the level's spawn-point groups on by now.
    spawnObjects.gather(world(), "Enemy spawn position");
    canReSpwan = false;
    // The first wave is taken off at once: with 9 enemies in waves of 3, 6 remain here,
    // reSpawnEnemies(true) leaves 3, and SpawnEnemies takes the last 3.
    totalCount -= eneCount;
    initialCount = eneCount;
}

void EnemySpawner::start() {
    currentSpawnPosition = 0;
    // Replaces whatever the scene gave the field with the level's own wait.
    spawnWait = static_cast<float>(LevelManager::current().EnemieSpawnWait);
    startSequence(SpawnWaves());
}

// With `can` false this sends a single wave; with true, further waves follow until none remain.
void EnemySpawner::reSpawnEnemies(bool can) {
    if (totalCount <= 0) return;
    canReSpwan = can;
    eneCount = initialCount;
    totalCount -= initialCount;
    startSequence(SpawnWaves());
}

Sequence EnemySpawner::SpawnWaves() {
    // Comes before every wave, so with a `spawnWait` of 5 and a `startWait` of 2 the follow-up
    // waves are 7 s apart.
    co_await wait(static_cast<float>(startWait));
    // The whole wave comes in one frame.
    while (eneCount > 0) {
        placeOne();
        --eneCount;
    }
    if (totalCount > 0 && canReSpwan) startSequence(SpawnEnemies());
}

Sequence EnemySpawner::SpawnEnemies() {
    co_await wait(spawnWait);
    eneCount = initialCount;
    totalCount -= initialCount;
    startSequence(SpawnWaves());
}

void EnemySpawner::placeOne() {
    const int level = LevelManager::current().levelNumber;
    // The first two levels have no criminals to fight; their passes only count down.
    const std::vector<Template>* pool = level >= 16 ? &Aliens : level >= 3 ? &enemies : nullptr;
    // A pass that places nothing still counts, because SpawnWaves lowers `eneCount` either way.
    if (pool && !pool->empty() && !spawnObjects.empty()) {
        const Template& chosen = (*pool)[static_cast<std::size_t>(Random::range(0, static_cast<int>(pool->size())))];
        Transform& here = spawnObjects.at(currentSpawnPosition).transform();
        Transform& at = spawnObjects.at(spawnObjects.placeFor(currentSpawnPosition, Player, kNearPlayer)).transform();
        GameObject* spawned = world().instantiate(chosen, at.position(), at.rotation());
        if (auto* mover = spawned->getComponent<AgentPathMover>(); mover && !Paths.empty()) {
            // The path starts where the wave was meant to come from, even when the walker was
            // moved to the neighbouring point to keep it out of the player's face.
            GameObject* path = world().instantiate(Paths.front(), here.position(), here.rotation());
            mover->setPathContainer(path->getComponent<PathContainer>());
            path->transform().setParent(&enemyParent->transform());
        }
        spawned->transform().setParent(&enemyParent->transform());
    }
    // With no points there is no position to move on to.
    if (spawnObjects.empty()) return;
    currentSpawnPosition = randomSpawnPositions ? spawnObjects.randomBelowLast() : spawnObjects.next(currentSpawnPosition);
}

} // namespace zk
