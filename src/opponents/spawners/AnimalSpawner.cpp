/*
 * Runs a sequence that spawns one animal per pass and counts animalCount down, while update()
 * watches for an empty field and starts the next batch. awake() has to run before the sequence,
 * because it creates the parent object and gathers the points that SpawnWaves() uses. animalCount
 * is a member, so sequences running at the same time draw on the same count.
 */
#include "opponents/spawners/AnimalSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/kits/paths/SplinePathMover.h"

namespace zk {

namespace {
constexpr float kNearPlayer = 20.0f;
constexpr int kRefill = 5;
} // namespace

ZK_DEFINE_TYPE(AnimalSpawner, "AnimalSpawner")

void AnimalSpawner::describe(TypeBuilder<AnimalSpawner>& t) {
    t.field("Player", &AnimalSpawner::Player);
    t.field("animals", &AnimalSpawner::animals);
    t.field("Paths", &AnimalSpawner::Paths);
    t.field("animalCount", &AnimalSpawner::animalCount);
    t.field("spawnWait", &AnimalSpawner::spawnWait);
    t.field("randomSpawnPositions", &AnimalSpawner::randomSpawnPositions);
    t.op("reSpawnEnemies", &AnimalSpawner::reSpawnEnemies);
    t.op("SpawnWaves", &AnimalSpawner::SpawnWaves);
}

void AnimalSpawner::awake() {
    animalParent = &world().createObject("Animals");
    spawnObjects.gather(world(), "Animal spawn position");
}

void AnimalSpawner::start() {
    currentSpawnPosition = 0;
    startSequence(SpawnWaves());
}

void AnimalSpawner::update() {
    // The field never stays empty: once the last animal is gone and the batch is used up,
    // another batch follows.
    if (animalCount <= 0 && !world().findWithTag("animal")) {
        // Refilling the count makes the condition above false again, so the next update() does not
        // start another sequence.
        animalCount = kRefill;
        startSequence(SpawnWaves());
    }
}

void AnimalSpawner::reSpawnEnemies(int count) {
    animalCount = count;
    startSequence(SpawnWaves());
}

Sequence AnimalSpawner::SpawnWaves() {
    co_await nextFrame();
    while (animalCount > 0) {
        if (!animals.empty() && !spawnObjects.empty()) {
            // The upper bound is exclusive: with three animals the index is 0, 1 or 2.
            const Template& chosen = animals[static_cast<std::size_t>(Random::range(0, static_cast<int>(animals.size())))];
            // The path is laid at the chosen point, while the animal may be placed at a
            // neighbouring one when the player is near, so the two positions can differ.
            Transform& here = spawnObjects.at(currentSpawnPosition).transform();
            Transform& at = spawnObjects.at(spawnObjects.placeFor(currentSpawnPosition, Player, kNearPlayer)).transform();
            GameObject* animal = world().instantiate(chosen, at.position(), at.rotation());
            if (auto* mover = animal->getComponent<SplinePathMover>(); mover && !Paths.empty()) {
                GameObject* path = world().instantiate(Paths.front(), here.position(), here.rotation());
                mover->setPathContainer(path->getComponent<PathContainer>());
                path->transform().setParent(&animalParent->transform());
            }
            animal->transform().setParent(&animalParent->transform());
            if (randomSpawnPositions) currentSpawnPosition = spawnObjects.randomBelowLast();
        }
        co_await wait(spawnWait);
        if (!randomSpawnPositions) currentSpawnPosition = spawnObjects.next(currentSpawnPosition);
        // Counts down even when nothing was spawned, so the loop also ends with an empty list or
        // no points.
        --animalCount;
        co_await nextFrame();
    }
}

} // namespace zk
