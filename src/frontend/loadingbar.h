#pragma once
// The loading screen of the level select: on the loading panel, which is also the bar's fill
// image. When the panel is first shown it flips the saved hint ("swither") between its two
// panels and loads the mission scene in the background; each frame the bar shows the load's
// progress.
#include "platform/core/Behaviour.h"

#include <memory>

namespace zk {

class Image;
class RectTransform;
class SceneLoad;
template <class T> class TypeBuilder;

class loadingbar : public Behaviour {
    ZK_TYPE(loadingbar)
    Ref<GameObject> UpgradeRobot;
    Ref<GameObject> UseGun;

    static void describe(TypeBuilder<loadingbar>& t);

    void start() override;
    void update() override;

    const std::shared_ptr<const SceneLoad>& load() const { return asych; }

private:
    Sequence loadGameplay();

    Ref<RectTransform> rectComponent;
    Ref<Image> imageComp;
    std::shared_ptr<const SceneLoad> asych;
};

} // namespace zk
