#pragma once
// What hears the sounds. Its master volume and pause flag are process-wide (they survive scene
// loads: the game sets the volume to 0 or 1 for its mute setting) and apply at once to sounds
// already playing. The component marks the listening object in scenes; it has no fields.
// Safe to read from the audio thread.
#include "platform/core/Component.h"

namespace zk {

template <class T> class TypeBuilder;

class AudioListener final : public Component {
    ZK_TYPE(AudioListener)
    static void describe(TypeBuilder<AudioListener>& t);

    // 0..1, values outside are clamped; 1 at start.
    static float volume();
    static void setVolume(float v);
    // While paused, sounds hold their place and resume where they were.
    static bool paused();
    static void setPaused(bool p);
};

} // namespace zk
