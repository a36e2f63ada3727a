#pragma once
// The progress of a scene load asked for with SceneManager::loadSceneAsync. Shared between the
// manager and whoever asked, and valid for as long as either holds it, whatever became of the
// load. Progress moves 0 -> 0.5 (file read) -> 0.9 (templates read) -> 1 (the new scene replaced
// the old one at an end of frame), one step per frame.
#include <string>

namespace zk {

class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    float progress() const { return progress_; }
    // Loaded, failed or replaced by a later request.
    bool isDone() const { return done_; }
    // The scene could not be loaded (unknown, missing, bad data) or a later request replaced it.
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

} // namespace zk
