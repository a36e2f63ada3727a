#pragma once
// The player's volumes: the master volume over everything, and one each for the music and the
// effects (every other sound). Process-wide, read by the back ends as they mix, so a change is
// heard at once on sounds already playing; the settings set them. Apart from the listener's
// volume, which is the game's own (its mute), and multiplied with it.
// Safe to read from the audio thread.
namespace zk {

enum class AudioBus { Effects, Music };

class AudioMix {
public:
    // 0..1, values outside are clamped; 1 at start.
    static float master();
    static float bus(AudioBus b);
    static void setMaster(float v);
    static void setBus(AudioBus b, float v);
    // What a voice on `b` is multiplied by: the master, the bus and the listener's volume.
    static float gain(AudioBus b);
};

} // namespace zk
