/*
 * Holds the record of the mission being played and binds its parameters to their names. A level is
 * picked through choose(), which has to run before current(); later calls to current() read the
 * same copy until the next choice replaces it. The holder is itself a LevelManager, but its own
 * parameter fields are not what current() returns.
 */
#include "mission/LevelManager.h"

#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

LevelManager& LevelManager::Instance() {
    static LevelManager holder;
    return holder;
}

// The reference is borrowed from the holder: the next choose() drops the holder's share of that
// record, so don't keep it across a new choice.
LevelManager& LevelManager::current() {
    LevelManager* level = Instance().currentLevel.get();
    if (!level) throw MissingReference("no level was chosen: use --level N");
    return *level;
}

void LevelManager::choose(const LevelManager& record, int number) {
    // The copy is made before the holder changes, so passing current() itself as the record works.
    // Copying also copies `currentLevel`; the reset stops the new record from keeping another one
    // alive.
    auto chosen = std::make_shared<LevelManager>(record);
    chosen->currentLevel.reset();
    Instance().currentLevel = std::move(chosen);
    Instance().currentLevel->levelNumber = number;
}

void LevelManager::describe(RecordBuilder<LevelManager>& r) {
    r.field("NumOfEnemies", &LevelManager::NumOfEnemies)
        .field("NumOfInitialEnemies", &LevelManager::NumOfInitialEnemies)
        .field("EnemieSpawnWait", &LevelManager::EnemieSpawnWait)
        .field("NumOfTanks", &LevelManager::NumOfTanks)
        .field("NumOfInitialTanks", &LevelManager::NumOfInitialTanks)
        .field("TankSpawnWait", &LevelManager::TankSpawnWait)
        .field("isPlayerHelper", &LevelManager::isPlayerHelper)
        .field("Time", &LevelManager::Time)
        .field("levelStartTime", &LevelManager::levelStartTime)
        .field("isEnableTime", &LevelManager::isEnableTime)
        .field("CoinsOnComplete", &LevelManager::CoinsOnComplete)
        .field("levelNumber", &LevelManager::levelNumber)
        .field("willStartWithVideo", &LevelManager::willStartWithVideo)
        .field("willEndWithVideo", &LevelManager::willEndWithVideo)
        .field("willStartWithDailog", &LevelManager::willStartWithDailog)
        .field("willEndWithDailog", &LevelManager::willEndWithDailog)
        .field("endVideoTime", &LevelManager::endVideoTime)
        .field("completeDialogArivalTime", &LevelManager::completeDialogArivalTime)
        .field("MissionStatement", &LevelManager::MissionStatement)
        .field("EnemyLives", &LevelManager::EnemyLives)
        .field("EnemyDamage", &LevelManager::EnemyDamage);
}

} // namespace zk
