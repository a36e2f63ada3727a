#pragma once
// The game's music, made in code like its sounds (SoundSynth): "musicMenu", a calm loop for the
// menus, and "musicPlay", a driving one for the missions. Each is a whole number of bars whose
// notes ring on past the end into the start, so it loops without a seam. The same on every run.
// A WAV file of the same name in data/sounds/ takes precedence (SoundLibrary).
#include "platform/audio/AudioClip.h"

#include <optional>
#include <string_view>

namespace zk {

class MusicSynth {
public:
    static constexpr std::string_view kMenu = "musicMenu";
    static constexpr std::string_view kPlay = "musicPlay";
    static bool isMusic(std::string_view name) { return name == kMenu || name == kPlay; }
    // nullopt for a name that is not a piece of music. Touches nothing shared: any thread.
    static std::optional<AudioClip> make(std::string_view name);
};

} // namespace zk
