#pragma once
// A burst or stream of particles for show (death, hit, dust, muzzle flash, explosion, blood).
// The look comes from data/effects.json by name; the particles themselves are computed by the
// renderer from the time since the effect started, so headless runs pay nothing for them.
#include "platform/core/Component.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class ParticleEffect final : public Component {
    ZK_TYPE(ParticleEffect)
    std::string effect = "hit";
    bool playOnAwake = true;
    bool loop = false;

    static void describe(TypeBuilder<ParticleEffect>& t);
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Seconds of scaled time since play().
    float age() const;

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

} // namespace zk
