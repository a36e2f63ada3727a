#include "combat/PlayerHealthSystem.h"

#include "mission/CustomContoller.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace zk {

namespace {
constexpr float kBloodDrainPerSecond = 0.005f;
constexpr float kFreezeDelay = 0.5f;
// A child or image the minimap panel lacks is a configuration error, reported as a missing
// reference like any other.
void enableImage(Transform* t) { Ref<Image>(Ref<Transform>(t)->gameObject().getComponent<Image>())->setEnabled(true); }
} // namespace

ZK_DEFINE_TYPE(PlayerHealthSystem, "PlayerHealthSystem")

void PlayerHealthSystem::describe(TypeBuilder<PlayerHealthSystem>& t) {
    t.field("greenBar", &PlayerHealthSystem::greenBar);
    t.field("bloodBar", &PlayerHealthSystem::bloodBar);
    t.field("Life", &PlayerHealthSystem::Life);
    t.field("armour", &PlayerHealthSystem::armour);
    t.field("repair", &PlayerHealthSystem::repair);
    t.field("onLifeOut", &PlayerHealthSystem::onLifeOut);
    t.op("levelFail", &PlayerHealthSystem::levelFail);
}

void PlayerHealthSystem::onEnable() { Log::info("script was enabled"); }

void PlayerHealthSystem::start() {
    isDead = false;
    cause.clear();
    bloodLife = 1;
    greenBar->setFillAmount(Life);
    bloodBar->setFillAmount(bloodLife);
}

void PlayerHealthSystem::update() {
    // Scaled time: the blood level holds while the game is frozen.
    bloodLife -= kBloodDrainPerSecond * Time::deltaTime();
    // The bar shows the level as it goes (the fill keeps within empty and full).
    bloodBar->setFillAmount(bloodLife);
    // Mending stops at full health and never brings the dead back.
    if (repair > 0 && Life > 0 && Life < 1) {
        Life = std::min(1.0f, Life + repair * Time::deltaTime());
        if (Life == 1.0f) greenBar->setFillAmount(Life);
    }
    // Full health leaves the bar as the scene set it.
    if (Life == 1.0f) return;
    if (Life <= 0) Life = 0;
    greenBar->setFillAmount(Life);
    if (Life <= 0) {
        if (!isDead) {
            isDead = true;
            startSequence(levelFail());
        }
    }
}

Sequence PlayerHealthSystem::levelFail() {
    if (!onLifeOut.bindings.empty()) {
        co_await wait(kFreezeDelay);
        Time::setTimeScale(0);
        onLifeOut.invoke(*this, "onLifeOut");
        co_return;
    }
    Ref<GameObject> camera(world().findWithTag("MainCamera"));
    Ref<CustomContoller> mission(camera->getComponent<CustomContoller>());
    mission->healtbar->setActive(false);
    mission->controlls->setActive(false);
    // The minimap stays on screen behind the lose dialog.
    Transform& map = mission->miniMap->transform();
    enableImage(&map);
    enableImage(map.child(0));
    enableImage(map.child(1));
    enableImage(Ref<Transform>(map.child(0))->child(1));
    co_await wait(kFreezeDelay);
    Time::setTimeScale(0);
    mission->LevelFailed(cause);
}

} // namespace zk
