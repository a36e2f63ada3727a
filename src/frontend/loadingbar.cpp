/*
 * Starts the mission scene's background load and copies its progress to the bar each frame. The
 * start sequence prepares the load handle and the image that update reads.
 */
#include "frontend/loadingbar.h"

#include "frontend/FrontEndScenes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneLoad.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zk {

ZK_DEFINE_TYPE(loadingbar, "loadingbar")

void loadingbar::describe(TypeBuilder<loadingbar>& t) {
    t.field("UpgradeRobot", &loadingbar::UpgradeRobot, Required);
    t.field("UseGun", &loadingbar::UseGun, Required);
}

void loadingbar::start() { startSequence(loadGameplay()); }

Sequence loadingbar::loadGameplay() {
    // The saved value alternates: 0 shows UseGun and stores 1, so the next showing takes the other
    // branch, shows UpgradeRobot and stores 0.
    if (Prefs::getInt("swither") == 0) {
        Prefs::setInt("swither", 1);
        UseGun->setActive(true);
        UpgradeRobot->setActive(false);
    } else {
        Prefs::setInt("swither", 0);
        UseGun->setActive(false);
        UpgradeRobot->setActive(true);
    }
    // The handle is null without a scene manager; the wait below then ends at once and the bar
    // stays empty.
    asych = FrontEndScenes::loadAsync(*this, "Gameplay");
    // This must stay ahead of the first co_await, because update uses imageComp without testing
    // it.
    rectComponent = getComponent<RectTransform>();
    imageComp = rectComponent ? rectComponent->getComponent<Image>() : nullptr;
    imageComp->setFillAmount(0);
    // The scene manager replaces this scene when the load completes. The awaiter is a named
    // local: GCC 12 destroys temporaries of a co_await expression twice.
    WaitAwaiter loaded = waitUntil([this] { return !asych || asych->isDone(); });
    co_await loaded;
}

void loadingbar::update() {
    if (imageComp->fillAmount() == 1) imageComp->setFillAmount(0);
    else imageComp->setFillAmount(asych ? asych->progress() : 0);
}

} // namespace zk
