/*
 * Holds at most one requested scene change and carries it out at frame ends. A request only fills
 * pending_; endOfFrame() then takes it through reading the file, reading its templates and the
 * switch, all in one call for a plain load and one stage per call when there is a handle.
 * switchTo() clears the world, builds the scene and runs the hooks. A load that fails is logged
 * and counted, and its handle, if any, is marked.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zk {
namespace {
void logIssues(const std::string& scene, const DataError& e) {
    for (const DataIssue& i : e.issues()) Log::error("{}", i.text());
    Log::error("scene \"{}\" could not be loaded ({} error{})", scene, e.issues().size(), e.issues().size() == 1 ? "" : "s");
}
} // namespace

SceneManager::SceneManager(std::string dataDir) : loader_(std::move(dataDir)) {}

void SceneManager::readBuildList() { buildList_ = BuildList::read(loader_.dataDir()); }

// Registering a name again replaces its function in place, so a load already pending for that name
// runs the new one.
void SceneManager::registerScene(std::string name, SceneBuild build) { code_[std::move(name)] = std::move(build); }

std::shared_ptr<SceneLoad> SceneManager::request(const std::string& name, bool async) {
    auto handle = async ? std::make_shared<SceneLoad>(name) : nullptr;
    auto code = code_.find(name);
    // Checked before pending_ is touched, so asking for an unknown scene does not cancel a load
    // already waiting.
    if (code == code_.end() && buildList_.indexOf(name) < 0) {
        Log::error("unknown scene \"{}\" (not in the build list)", name);
        ++failedLoads_;
        if (handle) handle->done_ = handle->failed_ = true;
        return handle;
    }
    if (pending_) {
        Log::debug("scene load of \"{}\" replaced by \"{}\"", pending_->name, name);
        // The replaced handle ends as failed, but failedLoads_ stays as it is.
        finish(*pending_, false);
    }
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->handle = handle;
    if (code != code_.end()) pending_->code = &code->second;
    return handle;
}

std::shared_ptr<SceneLoad> SceneManager::requestIndex(int index, bool async) {
    const std::string* name = buildList_.nameAt(index);
    if (!name) {
        Log::error("no scene at build index {} (the build list has {})", index, buildList_.size());
        ++failedLoads_;
        if (!async) return nullptr;
        // Async callers get a handle even here, already done and failed, so they can poll it like
        // any other.
        auto handle = std::make_shared<SceneLoad>("");
        handle->done_ = handle->failed_ = true;
        return handle;
    }
    return request(*name, async);
}

void SceneManager::loadScene(const std::string& name) { request(name, false); }
void SceneManager::loadScene(int buildIndex) { requestIndex(buildIndex, false); }
std::shared_ptr<const SceneLoad> SceneManager::loadSceneAsync(const std::string& name) { return request(name, true); }
std::shared_ptr<const SceneLoad> SceneManager::loadSceneAsync(int buildIndex) { return requestIndex(buildIndex, true); }

void SceneManager::reloadScene() {
    if (activeName_.empty()) {
        Log::error("no scene is loaded, so none can be reloaded");
        return;
    }
    // Goes through the normal lookup, so a scene registered in code is built by its function
    // again.
    request(activeName_, false);
}

// On failure progress stays where the load stopped; only success sets it to 1.
void SceneManager::finish(Pending& p, bool ok) {
    if (!p.handle) return;
    if (ok) p.handle->progress_ = 1;
    p.handle->done_ = true;
    p.handle->failed_ = !ok;
}

void SceneManager::endOfFrame(World& world) {
    if (!pending_) return;
    Pending& p = *pending_;
    const bool async = p.handle != nullptr;
    if (p.stage == 0) {
        if (!p.code) {
            loader_.forgetFiles(); // files edited since the last load are read again
            try {
                p.file = loader_.readFile(BuildList::scenePath(p.name));
            } catch (const DataError& e) {
                logIssues(p.name, e);
                ++failedLoads_;
                // p refers into pending_, so the handle must be settled before the reset. The
                // world has not been touched yet.
                finish(p, false);
                pending_.reset();
                return;
            }
        }
        // Scenes built in code pass through the same stages without a file, so their async loads
        // also take three frame ends.
        p.stage = 1;
        if (async) {
            p.handle->progress_ = 0.5f;
            return;
        }
    }
    if (p.stage == 1) {
        if (p.file) loader_.preloadTemplates(*p.file);
        p.stage = 2;
        if (async) {
            p.handle->progress_ = 0.9f;
            return;
        }
    }
    // Off the list first: a hook or an awake may ask for the next load.
    std::unique_ptr<Pending> mine = std::move(pending_);
    // `mine` keeps the request alive through the switch, even if a new one fills pending_
    // meanwhile.
    switchTo(world, *mine);
}

void SceneManager::switchTo(World& world, Pending& p) {
    world.clear();
    // Set before the build, so after a failed one reloadScene() tries this scene again, not the
    // one before.
    activeName_ = p.name;
    activeIndex_ = buildList_.indexOf(p.name);
    bool ok = true;
    if (p.code) {
        world.beginConstruction();
        try {
            (*p.code)(world);
        } catch (const std::exception& e) {
            Log::error("scene \"{}\" could not be built: {}", p.name, e.what());
            ok = false;
        }
        // Reached after a caught exception too, which keeps it paired with beginConstruction().
        world.endConstruction();
    } else {
        try {
            loader_.build(world, *p.file);
        } catch (const DataError& e) {
            logIssues(p.name, e);
            ok = false;
        } catch (const std::exception& e) {
            Log::error("scene \"{}\" could not be built: {}", p.name, e.what());
            ok = false;
        }
    }
    finish(p, ok);
    if (!ok) {
        ++failedLoads_;
        return;
    }
    // Hooks run after the handle is finished, so one that looks at it sees a completed load.
    for (std::size_t i = 0; i < hooks_.size(); ++i) hooks_[i](world, p.name);
}

} // namespace zk
