/*
 * Takes a mission from the command line to its scene in two stages: the level select is loaded,
 * then a callback on that load passes the level to openLevel, which invokes the select's own
 * operation or chooses the record and loads the mission scene itself.
 */
#include "game/GameStart.h"

#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/LevelManager.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace zk {

void startFromCommandLine(Engine& engine, const Options& o) {
    if (o.level <= 0) return;
    excavatorselectionscript::robot = o.robot;
    SceneManager& scenes = engine.scenes();
    const int levelSelect = 2;
    if (scenes.sceneCount() <= levelSelect) {
        Log::error("--level needs the level select at build index {}; the build list has {} scenes", levelSelect,
                   scenes.sceneCount());
        return;
    }
    scenes.loadScene(levelSelect);
    // Lets the callback act on one load only. The flag is set before openLevel, which may itself
    // ask for another load.
    auto done = std::make_shared<bool>(false);
    scenes.onSceneLoaded([done, level = o.level, &scenes](World& world, const std::string&) {
        if (*done) return;
        *done = true;
        openLevel(world, scenes, level);
    });
}

bool openLevel(World& world, SceneManager& scenes, int level) {
    auto* select = world.findObjectOfType<SelectionScene>();
    if (!select) {
        Log::error("the level select has no SelectionScene; level {} cannot start", level);
        return false;
    }
    if (SelectionScene::allows(excavatorselectionscript::robot, level)) {
        select->invoke("OpenLevel", level);
        return true;
    }
    // Levels count from 1, records from 0: with 20 records, level 20 reads index 19 and 21 is
    // refused. `level` must be at least 1.
    if (static_cast<std::size_t>(level) > select->levels.size()) {
        Log::error("there is no record for level {} (the level select has {})", level, select->levels.size());
        return false;
    }
    LevelManager::choose(select->levels[static_cast<std::size_t>(level - 1)], level);
    scenes.loadScene(kMissionScene);
    return true;
}

} // namespace zk
