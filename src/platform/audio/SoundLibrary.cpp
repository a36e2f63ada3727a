/*
 * Answers a sound name with shared, read-only audio data. get() asks one process-wide cache, which
 * uses resolve() for a name it does not hold; resolve() tries the WAV file first, then SoundSynth,
 * then MusicSynth. The directory calls, add() and clear() work on that same cache.
 */
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/MusicSynth.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/DataDir.h"
#include "platform/core/DataFileCache.h"
#include "platform/core/Log.h"

#include <filesystem>

namespace zk {

namespace {
DataFileCache<AudioClip>& cache() {
    // Built on the first call, which is when DataDir::path() is read.
    static DataFileCache<AudioClip> c("sound", DataDir::path() + "/sounds");
    return c;
}

std::shared_ptr<const AudioClip> resolve(const std::string& dir, std::string_view name) {
    const std::string path = fmt::format("{}/{}.wav", dir, name);
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) {
        try {
            return std::make_shared<const AudioClip>(WavFile::load(path));
        } catch (const WavError& e) {
            Log::error("{}", e.what());
        }
    }
    if (auto made = SoundSynth::make(name)) return std::make_shared<const AudioClip>(std::move(*made));
    if (auto made = MusicSynth::make(name)) return std::make_shared<const AudioClip>(std::move(*made));
    Log::warn("sound \"{}\": no {} and no built-in sound of that name", name, path);
    return nullptr;
}
} // namespace

std::shared_ptr<const AudioClip> SoundLibrary::get(std::string_view name) {
    if (name.empty()) return nullptr;
    return cache().get(name, resolve);
}

void SoundLibrary::setSoundDir(std::string dir) { cache().setDir(std::move(dir)); }

const std::string& SoundLibrary::soundDir() { return cache().dir(); }

void SoundLibrary::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    // Copied out first, because clip is moved from in the next call.
    std::string name = clip->name();
    cache().add(std::move(name), std::move(clip));
}

void SoundLibrary::clear() { cache().clear(); }

} // namespace zk
