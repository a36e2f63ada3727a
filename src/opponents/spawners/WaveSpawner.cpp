/*
 * Sends units in waves: awake takes the counts and gathers the spawn points, start launches
 * SpawnWaves, and that calls placeOne until eneCount is used up. While canReSpwan is set and
 * totalCount is positive, SpawnWaves and SpawnEnemies start each other in turn. A wave is taken
 * off totalCount before its units are placed, so awake has to run before start or reSpawnEnemies.
 */
#include "opponents/spawners/WaveSpawner.h"

#include "mission/LevelManager.h"
#include "opponents/gunners/Shooter.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/kits/paths/AgentPathMover.h"
#include "platform/kits/paths/PathContainer.h"

namespace zk {

namespace {
constexpr float kNearPlayer = 10.0f;
} // namespace

ZK_DEFINE_TYPE(WaveSpawner, "WaveSpawner")

void WaveSpawner::describe(TypeBuilder<WaveSpawner>& t) {
    t.field("Player", &WaveSpawner::Player);
    t.field("enemies", &WaveSpawner::enemies);
    t.field("Paths", &WaveSpawner::Paths);
    t.field("spawnWait", &WaveSpawner::spawnWait);
    t.field("startWait", &WaveSpawner::startWait);
    t.field("randomSpawnPositions", &WaveSpawner::randomSpawnPositions);
    t.field("sceneWaves", &WaveSpawner::sceneWaves);
    t.field("sceneTotal", &WaveSpawner::sceneTotal);
    t.field("sceneWaveSize", &WaveSpawner::sceneWaveSize);
    t.field("sceneWaveWait", &WaveSpawner::sceneWaveWait);
    t.field("sceneWavesFollow", &WaveSpawner::sceneWavesFollow);
    t.op("reSpawnEnemies", &WaveSpawner::reSpawnEnemies);
    t.op("SpawnWaves", &WaveSpawner::SpawnWaves);
    t.op("SpawnEnemies", &WaveSpawner::SpawnEnemies);
}

WaveSpawner::Wave WaveSpawner::plan() const {
    if (sceneWaves) return {sceneTotal, sceneWaveSize, sceneWaveWait};
    return waveOf(LevelManager::current());
}

const std::vector<Template>* WaveSpawner::pool() const {
    return sceneWaves ? &enemies : poolFor(LevelManager::current().levelNumber);
}

void WaveSpawner::awake() {
    const Wave wave = plan();
    totalCount = wave.total;
    eneCount = wave.initial;
    enemyParent = &world().createObject("Enemies");
    // The mission controller's set-up has switched the level's spawn-point groups on by now.
    spawnObjects.gather(world(), spawnTag());
    canReSpwan = sceneWaves && sceneWavesFollow;
    // The first wave is paid for here, not when it is placed. A total of 12 in waves of 4 leaves
    // 8; two later waves bring it to 4 and then 0, where SpawnWaves stops the chain.
    totalCount -= eneCount;
    initialCount = eneCount;
}

void WaveSpawner::start() {
    currentSpawnPosition = 0;
    // Replaces whatever the registered spawnWait field held, so the plan's wait is the one that
    // counts.
    spawnWait = static_cast<float>(plan().wait);
    startSequence(SpawnWaves());
}

// Starts a wave without spawnWait, though startWait still applies. With false just this wave
// comes; with true the rest follow by themselves. Once the total is used up the call changes
// nothing, canReSpwan included.
void WaveSpawner::reSpawnEnemies(bool can) {
    if (totalCount <= 0) return;
    canReSpwan = can;
    eneCount = initialCount;
    totalCount -= initialCount;
    startSequence(SpawnWaves());
}

// startWait is served before every wave, not just the first, so chained waves are spawnWait plus
// startWait apart: 5 and 2 give 7 seconds.
Sequence WaveSpawner::SpawnWaves() {
    co_await wait(static_cast<float>(startWait));
    // The whole wave comes in one frame.
    while (eneCount > 0) {
        placeOne();
        // Counted even when placeOne had no pool or no spawn point to work with; otherwise the
        // loop would never end.
        --eneCount;
    }
    if (totalCount > 0 && canReSpwan) startSequence(SpawnEnemies());
}

Sequence WaveSpawner::SpawnEnemies() {
    co_await wait(spawnWait);
    eneCount = initialCount;
    totalCount -= initialCount;
    startSequence(SpawnWaves());
}

void WaveSpawner::placeOne() {
    const std::vector<Template>* from = pool();
    if (from && !from->empty() && !spawnObjects.empty()) {
        const Template& chosen = (*from)[static_cast<std::size_t>(Random::range(0, static_cast<int>(from->size())))];
        Transform& here = spawnObjects.at(currentSpawnPosition).transform();
        Transform& at = spawnObjects.at(spawnObjects.placeFor(currentSpawnPosition, Player, kNearPlayer)).transform();
        GameObject* spawned = world().instantiate(chosen, at.position(), at.rotation());
        // The level's toughness; a scene's own waves come as their templates made them.
        if (auto* gunner = spawned->getComponent<Shooter>(); gunner && !sceneWaves) {
            const LevelManager& level = LevelManager::current();
            gunner->lives *= level.EnemyLives;
            gunner->damage *= level.EnemyDamage;
        }
        if (auto* mover = spawned->getComponent<AgentPathMover>(); mover && !Paths.empty()) {
            // The path starts where the wave was meant to come from, even when the walker was
            // moved to the neighbouring point to keep it out of the player's face.
            GameObject* path = world().instantiate(Paths.front(), here.position(), here.rotation());
            mover->setPathContainer(path->getComponent<PathContainer>());
            path->transform().setParent(&enemyParent->transform());
        }
        spawned->transform().setParent(&enemyParent->transform());
    }
    // The index moves on even when the pool gave nothing to place; only a level without points
    // leaves it alone.
    if (spawnObjects.empty()) return;
    currentSpawnPosition = randomSpawnPositions ? spawnObjects.randomBelowLast() : spawnObjects.next(currentSpawnPosition);
}

} // namespace zk
