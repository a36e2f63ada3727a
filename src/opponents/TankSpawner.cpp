/*
 * Places waves of tanks, counting them down from the level record. awake sets the counts and
 * gathers the points, start sends the first wave, and reSpawnEnemies opens the way for more. From
 * then on SpawnWaves ends by starting SpawnEnemies, which waits, refills `eneCount` from
 * `initialCount` and starts SpawnWaves again, as long as `totalCount` is above 0. placeOne does
 * the work for one tank and moves the spawn position on.
 */
#include "opponents/TankSpawner.h"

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

ZK_DEFINE_TYPE(TankSpawner, "TankSpawner")

void TankSpawner::describe(TypeBuilder<TankSpawner>& t) {
    t.field("Player", &TankSpawner::Player);
    t.field("enemies", &TankSpawner::enemies);
    t.field("Paths", &TankSpawner::Paths);
    t.field("spawnWait", &TankSpawner::spawnWait);
    t.field("startWait", &TankSpawner::startWait);
    t.field("randomSpawnPositions", &TankSpawner::randomSpawnPositions);
    t.op("reSpawnEnemies", &TankSpawner::reSpawnEnemies);
    t.op("SpawnWaves", &TankSpawner::SpawnWaves);
    t.op("SpawnEnemies", &TankSpawner::SpawnEnemies);
}

void TankSpawner::awake() {
    const LevelManager& level = LevelManager::current();
    totalCount = level.NumOfTanks;
    eneCount = level.NumOfInitialTanks;
    enemyParent = &world().createObject("Enemies");
    // The mission controller's set-up has switched the level's spawn-point groups on by now.
    spawnObjects.gather(world(), "Tank spawn position");
    // Holds the chain back after the first wave, whatever `totalCount` says.
    canReSpwan = false;
    totalCount -= eneCount;
    // Kept because each wave runs `eneCount` down to 0 and the next one needs the size back.
    initialCount = eneCount;
}

void TankSpawner::start() {
    currentSpawnPosition = 0;
    spawnWait = static_cast<float>(LevelManager::current().TankSpawnWait);
    startSequence(SpawnWaves());
}

void TankSpawner::reSpawnEnemies(bool can) {
    // Nothing is left to send, so `canReSpwan` and the counts stay as they are.
    if (totalCount <= 0) return;
    canReSpwan = can;
    eneCount = initialCount;
    totalCount -= initialCount;
    startSequence(SpawnWaves());
}

Sequence TankSpawner::SpawnWaves() {
    co_await wait(static_cast<float>(startWait));
    // The whole wave comes in one frame.
    while (eneCount > 0) {
        placeOne();
        --eneCount;
    }
    // With 4 tanks in waves of 2, awake leaves 2; reSpawnEnemies(true) then sends the second wave
    // and leaves 0, so the chain ends here.
    if (totalCount > 0 && canReSpwan) startSequence(SpawnEnemies());
}

Sequence TankSpawner::SpawnEnemies() {
    co_await wait(spawnWait);
    eneCount = initialCount;
    totalCount -= initialCount;
    startSequence(SpawnWaves());
}

void TankSpawner::placeOne() {
    const int level = LevelManager::current().levelNumber;
    // Tanks come from level 4 on; earlier passes only count down.
    const std::vector<Template>* pool = level > 3 ? &enemies : nullptr;
    // An empty list of templates or points is caught here, before either is indexed.
    if (pool && !pool->empty() && !spawnObjects.empty()) {
        const Template& chosen = (*pool)[static_cast<std::size_t>(Random::range(0, static_cast<int>(pool->size())))];
        Transform& here = spawnObjects.at(currentSpawnPosition).transform();
        Transform& at = spawnObjects.at(spawnObjects.placeFor(currentSpawnPosition, Player, kNearPlayer)).transform();
        GameObject* spawned = world().instantiate(chosen, at.position(), at.rotation());
        if (auto* mover = spawned->getComponent<AgentPathMover>(); mover && !Paths.empty()) {
            // The path starts at the intended point even when the tank went to its neighbour.
            GameObject* path = world().instantiate(Paths.front(), here.position(), here.rotation());
            mover->setPathContainer(path->getComponent<PathContainer>());
            path->transform().setParent(&enemyParent->transform());
        }
        spawned->transform().setParent(&enemyParent->transform());
    }
    // Below level 4 the position still moves on, though no tank is placed.
    if (spawnObjects.empty()) return;
    currentSpawnPosition = randomSpawnPositions ? spawnObjects.randomBelowLast() : spawnObjects.next(currentSpawnPosition);
}

} // namespace zk
