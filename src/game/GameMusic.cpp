/*
 * Chooses between two tracks by scene name and plays the choice at each scene load; a name missing
 * from the menu list gets the play track.
 */
#include "game/GameMusic.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicSynth.h"
#include "platform/scene/SceneManager.h"

#include <array>
#include <string_view>

namespace zk {
namespace {

constexpr std::array<std::string_view, 5> kMenus{"MainMenu", "Garage", "LevelSelect", "StorySelect",
                                                 "NumberedSelect"};

void follow(World& world, const std::string& scene) {
    // An empty name would match no menu and so start the play track.
    if (scene.empty()) return;
    if (auto* audio = world.system<AudioSystem>()) audio->playMusic(GameMusic::forScene(scene));
}

} // namespace

const char* GameMusic::forScene(const std::string& scene) {
    for (std::string_view menu : kMenus)
        if (scene == menu) return MusicSynth::kMenu.data();
    return MusicSynth::kPlay.data();
}

void GameMusic::attach(Engine& engine) {
    engine.scenes().onSceneLoaded(follow);
    // Covers a scene that was already active before the callback was registered.
    follow(engine.world(), engine.scenes().activeSceneName());
}

} // namespace zk
