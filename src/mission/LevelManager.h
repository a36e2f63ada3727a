#pragma once
// One mission's parameters (a level record), and the process-wide holder of the record being
// played. The level select keeps an array of records in its scene; choosing a level puts a
// copy of the chosen record into the holder's `currentLevel` and stamps its number, and every
// behaviour of the mission scene reads its parameters from there. The holder outlives scene
// loads, so replaying the mission scene sees the same record.
//
// The holder owns its record (a shared copy), so the level-select scene may go away while the
// mission plays. Readers go through current(), which throws MissingReference when no level has
// been chosen (the engine logs it once per behaviour and the frame goes on).
#include <memory>
#include <string>

namespace zk {

template <class R> class RecordBuilder;

class LevelManager {
public:
    // The holder: created on first use, never replaced. Main thread only.
    static LevelManager& Instance();
    // Instance().currentLevel, or MissingReference when none has been chosen.
    static LevelManager& current();
    // What the level select does when a level button is pressed: the record becomes the current
    // level, then it carries the button's number.
    static void choose(const LevelManager& record, int number);

    // Used on the holder only.
    std::shared_ptr<LevelManager> currentLevel;

    int NumOfEnemies = 0;
    int NumOfInitialEnemies = 0;
    int EnemieSpawnWait = 0;
    int NumOfTanks = 0;
    int NumOfInitialTanks = 0;
    int TankSpawnWait = 0;
    bool isPlayerHelper = false;
    float Time = 0;
    float levelStartTime = 0;
    bool isEnableTime = false;
    int CoinsOnComplete = 0;
    int levelNumber = 0;
    bool willStartWithVideo = false;
    bool willEndWithVideo = false;
    bool willStartWithDailog = false;
    bool willEndWithDailog = false;
    float endVideoTime = 0;
    float completeDialogArivalTime = 0;
    std::string MissionStatement;
    // How much tougher and harder-hitting than their templates the level's criminals and tanks
    // are: their lives and their damage are multiplied by these as they spawn (1: as made).
    float EnemyLives = 1;
    float EnemyDamage = 1;

    static void describe(RecordBuilder<LevelManager>& r);
};

} // namespace zk
