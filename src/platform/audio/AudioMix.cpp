/*
 * Keeps the volumes in process-wide atomics, which the setters clamp and gain() multiplies
 * together.
 */
#include "platform/audio/AudioMix.h"

#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zk {
namespace {
std::atomic<float> masterVolume{1.0f};
std::atomic<float> busVolume[2] = {1.0f, 1.0f};

// NaN is caught first because std::clamp would hand it back unchanged and it would spread through
// gain().
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
std::atomic<float>& slot(AudioBus b) { return busVolume[b == AudioBus::Music ? 1 : 0]; }
} // namespace

float AudioMix::master() { return masterVolume.load(std::memory_order_relaxed); }
float AudioMix::bus(AudioBus b) { return slot(b).load(std::memory_order_relaxed); }
void AudioMix::setMaster(float v) { masterVolume.store(unit(v), std::memory_order_relaxed); }
void AudioMix::setBus(AudioBus b, float v) { slot(b).store(unit(v), std::memory_order_relaxed); }
// Master 0.5, bus 0.8 and listener 1 give 0.4.
float AudioMix::gain(AudioBus b) { return master() * bus(b) * AudioListener::volume(); }

} // namespace zk
