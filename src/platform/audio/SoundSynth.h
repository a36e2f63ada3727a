#pragma once
// The game's built-in sounds, made in code so that a fresh checkout plays without sound files:
// short noise bursts and sine sweeps under envelopes, and one loopable engine hum. A WAV file of
// the same name in data/sounds/ takes precedence (SoundLibrary).
//
// Every sound is the same on every run: the noise comes from a fixed-seed generator of its own,
// so making a sound never disturbs the game's seeded random numbers.
#include "platform/audio/AudioClip.h"

#include <optional>
#include <span>
#include <string_view>

namespace zk {

class SoundSynth {
public:
    // nullopt for a name it does not know.
    static std::optional<AudioClip> make(std::string_view name);
    // "click", "punch", "kick", "shot", "explosion", "engine", "react", "hit", ...
    static std::span<const std::string_view> names();
};

} // namespace zk
