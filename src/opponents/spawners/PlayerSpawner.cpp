/*
 * Runs one sequence from start() that handles one helper per pass and counts PlayerCount down to
 * zero. awake() has to come first, since it creates the parent object and gathers the spawn
 * points. The point index moves on either at random right after a spawn or in cyclic order after
 * spawnWait.
 */
#include "opponents/spawners/PlayerSpawner.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

ZK_DEFINE_TYPE(PlayerSpawner, "PlayerSpawner")

void PlayerSpawner::describe(TypeBuilder<PlayerSpawner>& t) {
    t.field("dummyPlayers", &PlayerSpawner::dummyPlayers);
    t.field("spawnWait", &PlayerSpawner::spawnWait);
    t.field("waveWait", &PlayerSpawner::waveWait);
    t.field("startWait", &PlayerSpawner::startWait);
    t.field("randomSpawnPositions", &PlayerSpawner::randomSpawnPositions);
    t.field("PlayerCount", &PlayerSpawner::PlayerCount);
    t.op("SpawnWaves", &PlayerSpawner::SpawnWaves);
}

void PlayerSpawner::awake() {
    playerParrent = &world().createObject("DummyPlayers");
    spawnObjects.gather(world(), "Player spawn position");
}

void PlayerSpawner::start() {
    currentSpawnPosition = 0;
    startSequence(SpawnWaves());
}

Sequence PlayerSpawner::SpawnWaves() {
    co_await wait(static_cast<float>(startWait));
    while (PlayerCount > 0) {
        // The count doubles as the index: the last helper of the list comes first.
        const auto index = static_cast<std::size_t>(PlayerCount - 1);
        // With PlayerCount at 5 and three helpers in the list, indices 4 and 3 spawn nothing, yet
        // those passes still wait and count down before index 2 places the first helper.
        if (index < dummyPlayers.size() && !spawnObjects.empty()) {
            // Helpers fight beside the player, so they need no distance from it.
            Transform& at = spawnObjects.at(currentSpawnPosition).transform();
            GameObject* helper = world().instantiate(dummyPlayers[index], at.position(), at.rotation());
            helper->transform().setParent(&playerParrent->transform());
            if (randomSpawnPositions) currentSpawnPosition = spawnObjects.randomBelowLast();
        }
        co_await wait(spawnWait);
        // With two points, successive passes use points 0, 1, 0 and so on.
        if (!randomSpawnPositions) currentSpawnPosition = spawnObjects.next(currentSpawnPosition);
        --PlayerCount;
        co_await wait(static_cast<float>(waveWait));
    }
}

} // namespace zk
