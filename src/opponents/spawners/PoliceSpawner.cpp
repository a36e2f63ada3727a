/*
 * Places officers from a sequence that start() launches and reSpawnEnemies() can launch again.
 * Each pass draws a random template, takes the current point or its neighbour when the player is
 * near, then waits and counts policeCount down. awake() must have created the parent object and
 * gathered the points before the first pass.
 */
#include "opponents/spawners/PoliceSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr float kNearPlayer = 20.0f;
} // namespace

ZK_DEFINE_TYPE(PoliceSpawner, "PoliceSpawner")

void PoliceSpawner::describe(TypeBuilder<PoliceSpawner>& t) {
    t.field("Player", &PoliceSpawner::Player);
    t.field("Police", &PoliceSpawner::Police);
    t.field("spawnWait", &PoliceSpawner::spawnWait);
    t.field("waveWait", &PoliceSpawner::waveWait);
    t.field("startWait", &PoliceSpawner::startWait);
    t.field("randomSpawnPositions", &PoliceSpawner::randomSpawnPositions);
    t.field("policeCount", &PoliceSpawner::policeCount);
    t.op("reSpawnEnemies", &PoliceSpawner::reSpawnEnemies);
    t.op("SpawnWaves", &PoliceSpawner::SpawnWaves);
}

void PoliceSpawner::awake() {
    policeParent = &world().createObject("Police");
    spawnObjects.gather(world(), "Police spawn position");
}

void PoliceSpawner::start() {
    currentSpawnPosition = 0;
    startSequence(SpawnWaves());
}

void PoliceSpawner::reSpawnEnemies(int count) {
    // A sequence still running shares the new count.
    policeCount = count;
    // The new sequence begins with startWait again, while one still running carries on in the
    // meantime.
    startSequence(SpawnWaves());
}

Sequence PoliceSpawner::SpawnWaves() {
    co_await wait(static_cast<float>(startWait));
    while (policeCount > 0) {
        if (!Police.empty() && !spawnObjects.empty()) {
            const Template& chosen = Police[static_cast<std::size_t>(Random::range(0, static_cast<int>(Police.size())))];
            // When placeFor() diverts the officer, currentSpawnPosition itself stays unchanged, so
            // the cyclic order goes on from the chosen point.
            Transform& at = spawnObjects.at(spawnObjects.placeFor(currentSpawnPosition, Player, kNearPlayer)).transform();
            GameObject* officer = world().instantiate(chosen, at.position(), at.rotation());
            officer->transform().setParent(&policeParent->transform());
            if (randomSpawnPositions) currentSpawnPosition = spawnObjects.randomBelowLast();
        }
        co_await wait(spawnWait);
        if (!randomSpawnPositions) currentSpawnPosition = spawnObjects.next(currentSpawnPosition);
        // Reached whether or not an officer was placed, so an empty list or no points still lets
        // the loop end.
        --policeCount;
        co_await wait(static_cast<float>(waveWait));
    }
}

} // namespace zk
