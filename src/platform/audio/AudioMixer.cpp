/*
 * Sums the clips playing in the slots of voices_ into an output buffer, resampling each to the
 * output rate. start() fills a slot and hands out an id, which stop(), setVolume() and isPlaying()
 * look up again through find(). mix() adds the sound and moves the playing voices on, while skip()
 * moves them on without output.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace zk {

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : AudioClip::kSampleRate) {}

AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const { return const_cast<AudioMixer*>(this)->find(id); }

AudioMixer::VoiceId AudioMixer::start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, AudioBus bus) {
    if (!clip || clip->frames() == 0) return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.playing) {
            slot = &v;
            break;
        }
    // With no free slot the oldest one-shot gives way: of ids 5 (looping), 7 and 9, 7 is replaced.
    // Loops are not cut off, so when every slot loops the new sound gets 0.
    if (!slot)
        for (Voice& v : voices_)
            if (!v.loop && (!slot || v.id < slot->id)) slot = &v; // ids rise, so lowest is oldest
    if (!slot) return 0;
    if (nextId_ == 0) nextId_ = 1; // after 4 billion sounds
    slot->clip = std::move(clip);
    slot->id = nextId_++;
    slot->position = 0;
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output moves 0.5 a frame.
    slot->step = static_cast<double>(slot->clip->sampleRate()) / outputRate_;
    slot->volume = std::clamp(volume, 0.0f, 1.0f);
    slot->loop = loop;
    slot->bus = bus;
    slot->playing = true;
    return slot->id;
}

void AudioMixer::stop(VoiceId id) {
    if (Voice* v = find(id)) {
        v->playing = false;
        v->clip.reset();
        v->id = 0;
    }
}

void AudioMixer::stopAll() {
    for (Voice& v : voices_) v = Voice{};
}

void AudioMixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::isPlaying(VoiceId id) const {
    const Voice* v = find(id);
    // A one-shot that ran out keeps its id until its slot is stopped or reused, so finding it is
    // not enough.
    return v && v->playing;
}

std::size_t AudioMixer::playingCount() const {
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void AudioMixer::advance(Voice& v, std::size_t frames) {
    const double length = static_cast<double>(v.clip->frames());
    v.position += v.step * static_cast<double>(frames);
    if (v.position < length) return;
    if (v.loop) {
        // Keeps the overshoot so the loop stays in time: length 100 and position 105 go on at 5.
        v.position = std::fmod(v.position, length);
    } else {
        v.playing = false; // the clip stays until the game thread reuses or stops the slot
    }
}

// Adds to `out`, so the buffer must already hold silence or other sound. Channels are interleaved
// and get the same mono value.
void AudioMixer::mix(float* out, std::size_t frames, int channels, float effects, float music) {
    const std::size_t ch = static_cast<std::size_t>(std::max(channels, 1));
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const std::vector<float>& s = v.clip->samples();
        const std::size_t n = s.size();
        const float gain = v.volume * (v.bus == AudioBus::Music ? music : effects);
        double pos = v.position;
        for (std::size_t f = 0; f < frames; ++f) {
            if (pos >= static_cast<double>(n)) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(n));
            }
            // Linear between neighbours; a looping clip reads its first sample after its last.
            const auto i = static_cast<std::size_t>(pos);
            // At position 2.25, i is 2 and frac 0.25: three quarters of sample 2 and a quarter of
            // sample 3.
            const float frac = static_cast<float>(pos - static_cast<double>(i));
            const float a = s[i];
            const float b = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float value = (a + (b - a) * frac) * gain;
            for (std::size_t c = 0; c < ch; ++c) out[f * ch + c] += value;
            pos += v.step;
        }
        v.position = pos;
        // A one-shot that ends exactly with the block is marked now, not at the next mix.
        if (v.playing && !v.loop && v.position >= static_cast<double>(n)) v.playing = false;
    }
}

void AudioMixer::skip(std::size_t frames) {
    for (Voice& v : voices_)
        if (v.playing) advance(v, frames);
}

} // namespace zk
