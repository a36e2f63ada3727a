/*
 * Turns the drop in life since the previous frame into a flash alpha that then decays, and the
 * life level itself into a sign that is switched on and off and pulses while shown. start takes
 * the first reading and clears both warnings, so update has a real value to compare with. The
 * flash is worked out every frame, the pulse only while the sign is up.
 */
#include "combat/HealthWarning.h"

#include "combat/PlayerHealthSystem.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {
// A graze still shows; a tenth of the bar or more flashes at full strength.
constexpr float kMinFlash = 0.25f;
constexpr float kMaxFlash = 0.55f;
constexpr float kFullHit = 0.1f;
constexpr float kPulsePerSecond = 2.5f;

void setAlpha(Image& img, float a) {
    Color c = img.color;
    c.a = a;
    img.color = c;
}
} // namespace

ZK_DEFINE_TYPE(HealthWarning, "HealthWarning")

void HealthWarning::describe(TypeBuilder<HealthWarning>& t) {
    t.field("health", &HealthWarning::health, Required);
    t.field("flash", &HealthWarning::flash, Required);
    t.field("lowSign", &HealthWarning::lowSign, Required);
    t.field("lowLife", &HealthWarning::lowLife);
    t.field("flashTime", &HealthWarning::flashTime);
}

void HealthWarning::start() {
    lastLife_ = health->Life;
    flashAlpha_ = 0;
    setAlpha(*flash, 0);
    lowSign->setActive(false);
}

void HealthWarning::update() {
    // Scaled time: a paused or frozen game holds the warning as it stands.
    const float dt = Time::deltaTime();
    const float life = health->Life;
    if (life < lastLife_ - 1e-5f) {
        // Losing 0.05 of life gives a hit of 0.5 and an alpha of 0.25 + 0.3 * 0.5 = 0.4. The max
        // below keeps a graze from dimming a stronger flash that is still fading.
        const float hit = std::min(1.0f, (lastLife_ - life) / kFullHit);
        flashAlpha_ = std::max(flashAlpha_, kMinFlash + (kMaxFlash - kMinFlash) * hit);
    }
    lastLife_ = life;
    // The rate is fixed by the strongest flash: 0.55 takes flashTime seconds to fade, a weaker one
    // less.
    if (flashTime > 0 && flashAlpha_ > 0) flashAlpha_ = std::max(0.0f, flashAlpha_ - kMaxFlash * dt / flashTime);
    setAlpha(*flash, flashAlpha_);

    const bool low = life <= lowLife && life > 0;
    if (low != lowSign->activeSelf()) lowSign->setActive(low);
    if (!low) return;
    pulse_ = std::fmod(pulse_ + dt * kPulsePerSecond, 1.0f);
    // Swings between 1 and 0.1; the texts below follow it between 1 and 0.46.
    const float glow = 0.55f + 0.45f * std::cos(pulse_ * 6.2831853f);
    images_.clear();
    texts_.clear();
    lowSign->getComponentsInChildren<Image>(images_);
    lowSign->getComponentsInChildren<Text>(texts_);
    for (Image* img : images_) setAlpha(*img, glow);
    for (Text* txt : texts_) {
        Color c = txt->color;
        c.a = 0.4f + 0.6f * glow;
        txt->color = c;
    }
}

} // namespace zk
