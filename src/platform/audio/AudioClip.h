#pragma once
// Sound data: mono samples in -1..1 at a sample rate (44.1 kHz for everything the game makes
// itself). Clips are immutable once built and shared (std::shared_ptr<const AudioClip>) between
// the SoundLibrary's cache and the voices playing them, so a clip outlives every voice using it.
#include <cstddef>
#include <string>
#include <vector>

namespace zk {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size(); }
    // Seconds.
    float duration() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = kSampleRate;
};

} // namespace zk
