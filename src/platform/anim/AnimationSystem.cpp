#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <map>

#ifndef ZK_DATA_DIR
#define ZK_DATA_DIR "data"
#endif

namespace zk {

namespace {
std::string& dirSetting() {
    static std::string dir = std::string(ZK_DATA_DIR) + "/animators";
    return dir;
}
// A failed load is kept as nullptr so that a bad file is read and reported once, not per frame.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> c;
    return c;
}
} // namespace

AnimationSystem::~AnimationSystem() {
    if (World* w = World::current()) w->removeSystem(this);
}

void AnimationSystem::animate(World& world, float dt) {
    // The live list holds only enabled animators on active objects; nothing here can change it,
    // since posing transforms runs no callbacks.
    // A battle has thousands of animators, each with its own objects: the next ones are fetched
    // while this one is worked on.
    const std::vector<Animator*>& live = Animator::live();
    const std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 6 < n) __builtin_prefetch(live[i + 6]);
        if (i + 3 < n) live[i + 3]->fetchAhead();
        if (i + 1 < n) live[i + 1]->fetchLimbsAhead();
        Animator* a = live[i];
        if (&a->world() == &world && !a->gameObject().isTemplate()) a->advance(dt);
    }
}

void AnimationSystem::setAnimatorDir(std::string dir) {
    dirSetting() = std::move(dir);
    cache().clear();
}

const std::string& AnimationSystem::animatorDir() { return dirSetting(); }

std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::shared_ptr<const AnimatorController> loaded;
    if (name.find_first_of("/\\") != std::string_view::npos) {
        // Names come from scene files; they must not reach outside the animator directory.
        Log::error("animator controller \"{}\": names a path; give the file name without directories", name);
    } else {
        try {
            loaded = AnimatorController::load(fmt::format("{}/{}.json", dirSetting(), name));
        } catch (const AnimatorControllerError& e) {
            Log::error("{}", e.what());
        }
    }
    c.emplace(std::string(name), loaded);
    return loaded;
}

void AnimationSystem::addController(std::string name, std::shared_ptr<const AnimatorController> ctrl) {
    cache()[std::move(name)] = std::move(ctrl);
}

void AnimationSystem::clearControllers() { cache().clear(); }

} // namespace zk
