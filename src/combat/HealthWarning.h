#pragma once
// The heads-up display's warnings about the player's health: a red flash over the screen each
// time `Life` drops (stronger for a bigger hit), fading out in `flashTime` seconds, and, while
// health is low (at or below `lowLife`, not yet dead), a "LOW HEALTH" sign and a pulsing edge
// that keep telling the player to get away or heal. It only reads the health system.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace zk {

class Image;
class Text;
class PlayerHealthSystem;
template <class T> class TypeBuilder;

class HealthWarning final : public Behaviour {
    ZK_TYPE(HealthWarning)
    Ref<PlayerHealthSystem> health;
    // A full-screen image, clear at rest; its alpha is the flash.
    Ref<Image> flash;
    // Shown while health is low; its images pulse.
    Ref<GameObject> lowSign;
    float lowLife = 0.3f;
    float flashTime = 0.45f;

    static void describe(TypeBuilder<HealthWarning>& t);

    void start() override;
    void update() override;

    float flashAlpha() const { return flashAlpha_; }

private:
    float lastLife_ = 1;
    float flashAlpha_ = 0;
    float pulse_ = 0;
    std::vector<Image*> images_;
    std::vector<Text*> texts_;
};

} // namespace zk
