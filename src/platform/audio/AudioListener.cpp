/*
 * Keeps the master volume and pause flag in file-level atomics, shared by all listeners. Relaxed
 * order is enough because each value stands alone and guards no other data.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/TypeBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(AudioListener, "AudioListener")

void AudioListener::describe(TypeBuilder<AudioListener>& t) { (void)t; }

namespace {
std::atomic<float> masterVolume{1.0f};
std::atomic<bool> pausedFlag{false};
} // namespace

float AudioListener::volume() { return masterVolume.load(std::memory_order_relaxed); }

void AudioListener::setVolume(float v) {
    // NaN would pass through clamp unchanged, so it is turned into silence first.
    masterVolume.store(std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f), std::memory_order_relaxed);
}

bool AudioListener::paused() { return pausedFlag.load(std::memory_order_relaxed); }

void AudioListener::setPaused(bool p) { pausedFlag.store(p, std::memory_order_relaxed); }

} // namespace zk
