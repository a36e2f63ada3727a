#pragma once
// Finds the data of a SoundClip by its name: data/sounds/<name>.wav when that file exists, else
// the built-in sound or music of that name (SoundSynth, MusicSynth). Each name is resolved once per process and kept,
// misses included, so a frame never touches the disk twice for the same sound. A bad file or an
// unknown name is logged once and plays nothing; a bad file falls back to the built-in sound of
// its name when there is one.
#include "platform/audio/AudioClip.h"
#include "platform/core/Assets.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

class SoundLibrary {
public:
    // nullptr for an empty or unknown name.
    static std::shared_ptr<const AudioClip> get(const SoundClip& clip) { return get(clip.name); }
    static std::shared_ptr<const AudioClip> get(std::string_view name);

    // DataDir::path()/sounds unless set. Changing it forgets what was resolved so far.
    static void setSoundDir(std::string dir);
    static const std::string& soundDir();
    // Makes a clip available under its name ahead of files and built-ins (tools, tests).
    static void add(std::shared_ptr<const AudioClip> clip);
    static void clear();
};

} // namespace zk
