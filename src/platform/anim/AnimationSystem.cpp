#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/DataDir.h"
#include "platform/core/DataFileCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zk {

namespace {
DataFileCache<AnimatorController>& cache() {
    static DataFileCache<AnimatorController> c("animator controller", DataDir::path() + "/animators");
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

void AnimationSystem::setAnimatorDir(std::string dir) { cache().setDir(std::move(dir)); }

const std::string& AnimationSystem::animatorDir() { return cache().dir(); }

std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view name) {
    return cache().get(name, [](const std::string& dir, std::string_view n) -> std::shared_ptr<const AnimatorController> {
        try {
            return AnimatorController::load(fmt::format("{}/{}.json", dir, n));
        } catch (const AnimatorControllerError& e) {
            Log::error("{}", e.what());
            return nullptr;
        }
    });
}

void AnimationSystem::addController(std::string name, std::shared_ptr<const AnimatorController> ctrl) {
    cache().add(std::move(name), std::move(ctrl));
}

void AnimationSystem::clearControllers() { cache().clear(); }

} // namespace zk
