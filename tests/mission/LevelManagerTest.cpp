#include "mission/LevelManager.h"

#include "platform/core/Ref.h"

#include <gtest/gtest.h>

namespace zk {

TEST(LevelManagerTest, ChoosingStampsTheNumberIntoTheHeldRecord) {
    LevelManager seventh;
    seventh.NumOfEnemies = 12;
    seventh.levelNumber = 99; // whatever the designer typed
    LevelManager::choose(seventh, 7);
    LevelManager& current = LevelManager::current();
    EXPECT_EQ(current.levelNumber, 7);
    EXPECT_EQ(current.NumOfEnemies, 12);
    EXPECT_EQ(&current, LevelManager::Instance().currentLevel.get());
    // The holder keeps its own record: the level select's scene may go away.
    seventh.NumOfEnemies = 0;
    EXPECT_EQ(LevelManager::current().NumOfEnemies, 12);
}

TEST(LevelManagerTest, NoLevelChosenIsAMissingReference) {
    auto kept = LevelManager::Instance().currentLevel;
    LevelManager::Instance().currentLevel.reset();
    EXPECT_THROW(LevelManager::current(), MissingReference);
    LevelManager::Instance().currentLevel = kept;
}

} // namespace zk
