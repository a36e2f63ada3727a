#include "controllers/TimeController.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(TimeController, "TimeController")

void TimeController::describe(TypeBuilder<TimeController>& t) {
    t.field("EnemyKilled", &TimeController::EnemyKilled, Required);
    t.field("AnimalKilled", &TimeController::AnimalKilled, Required);
    t.field("timeToCompleteLevel", &TimeController::timeToCompleteLevel);
    t.field("maincamera", &TimeController::maincamera, Required);
    t.field("captureZombie", &TimeController::captureZombie);
    t.field("alertDialoge", &TimeController::alertDialoge);
    t.field("door", &TimeController::door);
    t.field("check1", &TimeController::check1);
}

void TimeController::start() {
    enemyCounter = 0;
    animalCounter = 0;
    policeCounter = 0;
    heliIsCrashed = false;
    isTimeOver = false;
    isGamePaused = false;
    check1 = false;
}

} // namespace zk
