/*
 * Records when an effect was started and whether it is playing; no particles are stored or stepped
 * here.
 */
#include "platform/graphics/ParticleEffect.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"

namespace zk {

ZK_DEFINE_TYPE(ParticleEffect, "ParticleEffect")

void ParticleEffect::onEnable() { RenderList<ParticleEffect>::add(this); }
void ParticleEffect::onDisable() { RenderList<ParticleEffect>::remove(this); }

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
    t.field("effect", &ParticleEffect::effect);
    t.field("playOnAwake", &ParticleEffect::playOnAwake);
    t.field("loop", &ParticleEffect::loop);
    t.op("Play", &ParticleEffect::play);
}

void ParticleEffect::awake() {
    if (playOnAwake) play();
}

void ParticleEffect::play() {
    // Playing again while already playing restarts the age at zero. The flag then stays set until
    // stop().
    playing_ = true;
    startedAt_ = Time::timeAsDouble();
}

// Subtracts in double before narrowing, so a short age stays precise late in a long session.
float ParticleEffect::age() const { return static_cast<float>(Time::timeAsDouble() - startedAt_); }

} // namespace zk
