/*
 * Maps a sound name to shared clip data through one process-wide cache. A lookup tries the cache,
 * then a WAV file in the sound directory, then the synthesiser, and stores the outcome even when
 * it is null. Changing the directory or clearing empties the cache, while clips already handed out
 * live on through their shared pointers.
 */
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <map>

#ifndef ZK_DATA_DIR
#define ZK_DATA_DIR "data"
#endif

namespace zk {

namespace {
std::string& dirSetting() {
    static std::string dir = std::string(ZK_DATA_DIR) + "/sounds";
    return dir;
}
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> c;
    return c;
}

std::shared_ptr<const AudioClip> resolve(std::string_view name) {
    if (name.find_first_of("/\\") != std::string_view::npos) {
        // Names come from scene files; they must not reach outside the sound directory.
        Log::error("sound \"{}\": names a path; give the file name without directories", name);
        return nullptr;
    }
    const std::string path = fmt::format("{}/{}.wav", dirSetting(), name);
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, so lookup moves
    // on to the synthesiser.
    if (std::filesystem::is_regular_file(path, ec)) {
        try {
            return std::make_shared<const AudioClip>(WavFile::load(path));
        } catch (const WavError& e) {
            Log::error("{}", e.what());
        }
    }
    // Also reached after a WavError, once the bad file has been logged.
    if (auto made = SoundSynth::make(name)) return std::make_shared<const AudioClip>(std::move(*made));
    Log::warn("sound \"{}\": no {} and no built-in sound of that name", name, path);
    return nullptr;
}
} // namespace

std::shared_ptr<const AudioClip> SoundLibrary::get(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    auto clip = resolve(name);
    c.emplace(std::string(name), clip);
    return clip;
}

void SoundLibrary::setSoundDir(std::string dir) {
    dirSetting() = std::move(dir);
    cache().clear();
}

const std::string& SoundLibrary::soundDir() { return dirSetting(); }

void SoundLibrary::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    // Replaces any entry of that name, including a remembered miss.
    cache()[std::move(name)] = std::move(clip);
}

void SoundLibrary::clear() { cache().clear(); }

} // namespace zk
