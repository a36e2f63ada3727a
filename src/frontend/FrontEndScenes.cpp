/*
 * Passes scene changes from the screens to the scene manager of the world the calling component
 * lives in. Every entry point looks the manager up afresh and gives up quietly when there is none.
 */
#include "frontend/FrontEndScenes.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace zk {
namespace {

SceneManager* scenes(const Component& from) {
    SceneManager* m = from.world().system<SceneManager>();
    if (!m) Log::warn("no scene manager in the world: the scene change is ignored");
    return m;
}

} // namespace

void FrontEndScenes::loadRelative(const Component& from, int delta) {
    SceneManager* m = scenes(from);
    if (!m) return;
    // A negative index has no neighbours. Without this test, -1 with a delta of 1 would give 0 and
    // load the first scene of the list.
    if (m->activeSceneIndex() < 0) {
        Log::error("scene \"{}\" is not in the build list, so there is no scene {} of it", m->activeSceneName(),
                   delta < 0 ? "before" : "after");
        return;
    }
    // The sum is passed on without a range check, so callers choose a delta that stays inside the
    // list.
    m->loadScene(m->activeSceneIndex() + delta);
}

void FrontEndScenes::loadIndex(const Component& from, int buildIndex) {
    if (SceneManager* m = scenes(from)) m->loadScene(buildIndex);
}

void FrontEndScenes::load(const Component& from, const std::string& name) {
    if (SceneManager* m = scenes(from)) m->loadScene(name);
}

std::shared_ptr<const SceneLoad> FrontEndScenes::loadAsync(const Component& from, const std::string& name) {
    SceneManager* m = scenes(from);
    // Callers that keep the result must test it before use.
    return m ? m->loadSceneAsync(name) : nullptr;
}

} // namespace zk
