/*
 * Builds clips, replacing a rate of zero or less with the default, so duration() never divides by
 * zero.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

namespace zk {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

float AudioClip::duration() const { return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_); }

} // namespace zk
