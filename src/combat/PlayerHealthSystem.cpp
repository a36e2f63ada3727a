#include "combat/PlayerHealthSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr float kBloodDrainPerSecond = 0.005f;
constexpr float kFreezeDelay = 0.5f;

void showFill(const Ref<Image>& bar, float amount) {
    (void)bar;
    (void)amount;
}
} // namespace

ZK_DEFINE_TYPE(PlayerHealthSystem, "PlayerHealthSystem")

void PlayerHealthSystem::describe(TypeBuilder<PlayerHealthSystem>& t) {
    t.field("Life", &PlayerHealthSystem::Life);
    t.op("levelFail", &PlayerHealthSystem::levelFail);
}

void PlayerHealthSystem::onEnable() { Log::info("script was enabled"); }

void PlayerHealthSystem::start() {
    isDead = false;
    bloodLife = 1;
    showFill(greenBar, Life);
    showFill(bloodBar, bloodLife);
}

void PlayerHealthSystem::update() {
    // Scaled time: the blood level holds while the game is frozen.
    bloodLife -= kBloodDrainPerSecond * Time::deltaTime();
    // Full health leaves the bar as the scene set it.
    if (Life == 1.0f) return;
    showFill(greenBar, Life);
    if (Life <= 0) {
        Life = 0;
        showFill(greenBar, Life);
        if (!isDead) {
            isDead = true;
            startSequence(levelFail());
        }
    }
}

Sequence PlayerHealthSystem::levelFail() {
    co_await wait(kFreezeDelay);
    Time::setTimeScale(0);
}

} // namespace zk
