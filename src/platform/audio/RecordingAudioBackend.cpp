/*
 * Logs each request, then starts it in a mixer that never renders: update() turns elapsed time
 * into frames and skips the voices forward by that many.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace zk {

AudioBackend::VoiceId RecordingAudioBackend::play(const PlayRequest& r) {
    // Trimming at 2048 entries leaves the newest 1024, so the costly shift happens once per 1024
    // requests.
    if (played_.size() >= 2 * kKept) played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kKept));
    played_.push_back({std::string(r.clipName), std::string(r.source), r.volume, AudioMix::gain(r.bus), r.loop,
                       r.clip != nullptr, Time::time(), Time::frameCount(), r.bus});
    return mixer_.start(r.clip, r.volume, r.loop, r.bus);
}

void RecordingAudioBackend::update(float unscaledDt) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (AudioListener::paused() || !(unscaledDt > 0)) return;
    // Whole frames only; the remainder carries over so that many short frames add up exactly.
    pendingFrames_ += static_cast<double>(unscaledDt) * mixer_.outputRate();
    // At 44100 Hz a 1/144 s frame is 306.25: 306 are skipped and 0.25 waits.
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_.skip(static_cast<std::size_t>(whole));
}

int RecordingAudioBackend::count(std::string_view clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& p) { return p.clip == clip; }));
}

} // namespace zk
