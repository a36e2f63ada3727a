#include "platform/app/Engine.h"

#include "platform/app/Options.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Camera.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/kits/KitTypes.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/input/Input.h"

namespace zk {

void registerPlatformTypes() {
    TypeRegistry::add(Transform::staticType());
    TypeRegistry::add(Camera::staticType());
    registerGraphicsTypes();
    registerAnimTypes();
    registerAudioTypes();
    registerKitTypes();
    registerTweenTypes();
    registerNavTypes();
    registerUiTypes();
}

Engine::Engine(const Options& options) {
    // Headless runs record what would have sounded; the desktop plays it.
    systems_.push_back(std::make_unique<AudioSystem>(options.headless ? AudioSystem::Backend::Recording
                                                                      : AudioSystem::Backend::Sdl));
    systems_.push_back(std::make_unique<UiSystem>(world_));
    systems_.push_back(std::make_unique<TweenService>());
    systems_.push_back(std::make_unique<AnimationSystem>());
    systems_.push_back(std::make_unique<NavSystem>());
    for (auto& s : systems_) world_.addSystem(s.get());
}

Engine::~Engine() {
    world_.clear();
    for (auto& s : systems_) world_.removeSystem(s.get());
}

void Engine::frame(double dt, double realDt) {
    Input::beginFrame();
    world_.update(dt, realDt);
    world_.endFrame();
}

} // namespace zk
