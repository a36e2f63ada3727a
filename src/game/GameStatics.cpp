#include "game/GameStatics.h"

#include "frontend/excavatorselectionscript.h"
#include "mission/LevelManager.h"

namespace zk {

void resetGameStatics() {
    excavatorselectionscript::robot = 1;
    excavatorselectionscript::sel = false;
    excavatorselectionscript::isPopUpAppeard = false;
    LevelManager::Instance().currentLevel.reset();
}

} // namespace zk
