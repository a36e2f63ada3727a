#pragma once
// Which scene is loaded, and the switch to another. The manager is a WorldSystem: add it to the
// World (world.addSystem(&manager)) and keep it alive while it is added.
//
// A load asked for during a frame happens at that frame's end, after the destroy queue: the
// World is cleared (every scene object gets onDisable/onDestroy; template objects and class
// statics stay) and the new scene is built, its objects waking before the next frame. A
// background load (loadSceneAsync) spreads reading and building over frames and reports its
// progress. A later request replaces one that has not happened yet. An unknown scene is logged
// and changes nothing; so is a scene file that is missing or malformed (the old scene stays).
// A scene whose data has mistakes is logged issue by issue and leaves an empty scene.
//
// Scenes are the build list's (data/scenes/<name>.json) or built in code (registerScene), which
// tests and tools use; a registered name wins over a file of the same name.
#include "platform/core/WorldSystem.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneLoad.h"
#include "platform/scene/SceneLoader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zk {

class SceneManager final : public WorldSystem {
public:
    using SceneBuild = std::function<void(World&)>;
    using SceneLoadedHook = std::function<void(World&, const std::string& sceneName)>;

    explicit SceneManager(std::string dataDir);

    // Reads data/scenes/build.json. Throws DataError.
    void readBuildList();
    void setBuildList(BuildList list) { buildList_ = std::move(list); }
    const BuildList& buildList() const { return buildList_; }
    int sceneCount() const { return buildList_.size(); }
    void registerScene(std::string name, SceneBuild build);
    // In the build list or registered.
    bool hasScene(std::string_view name) const {
        return code_.find(name) != code_.end() || buildList_.indexOf(name) >= 0;
    }

    // "" and -1 before the first load; the index is -1 for a scene outside the build list.
    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name);
    std::shared_ptr<const SceneLoad> loadSceneAsync(int buildIndex);
    // Loads the active scene again, from its file.
    void reloadScene();
    // A load has been asked for and has not happened yet.
    bool isLoading() const { return pending_ != nullptr; }
    // Loads that failed on their own (an unknown scene, a file that cannot be read, data with
    // mistakes), not those a later request replaced.
    int failedLoads() const { return failedLoads_; }

    // Runs after each successful load, once the new objects are awake (navigation rebuilds here).
    void onSceneLoaded(SceneLoadedHook hook) { hooks_.push_back(std::move(hook)); }

    SceneLoader& loader() { return loader_; }

    void endOfFrame(World& world) override;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<SceneLoad> handle; // null for loadScene
        const SceneBuild* code = nullptr;
        std::shared_ptr<const SceneFile> file;
        int stage = 0;
    };

    std::shared_ptr<SceneLoad> request(const std::string& name, bool async);
    std::shared_ptr<SceneLoad> requestIndex(int index, bool async);
    void finish(Pending& p, bool ok);
    void switchTo(World& world, Pending& p);

    SceneLoader loader_;
    BuildList buildList_;
    std::map<std::string, SceneBuild, std::less<>> code_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::unique_ptr<Pending> pending_;
    std::vector<SceneLoadedHook> hooks_;
    int failedLoads_ = 0;
};

} // namespace zk
