/*
 * Shaking is split between a static countdown and a jolt size held by each camera. startShake
 * raises the countdown and sets the sizes, then every lateUpdate moves its camera by one jolt and
 * takes its own step off the shared time.
 */
#include "camera/CameraShake.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <algorithm>

namespace zk {

namespace {
constexpr float kShakeStepPerFrame = 0.05f;
} // namespace

ZK_DEFINE_TYPE(CameraShake, "CameraShake")

void CameraShake::describe(TypeBuilder<CameraShake>& t) {
    t.op("setShake", &CameraShake::setShake);
    t.order(kExecutionOrder);
}

void CameraShake::setShake(float someY) { ShakeY = someY; }

void CameraShake::startShake(float duration, float size) {
    // Overlapping shakes do not add up: with 0.5 left, a request for 0.3 leaves 0.5.
    Shakeduration = std::max(Shakeduration, duration);
    if (World* world = World::current())
        for (GameObject* o : world->findAllWithTag("MainCamera"))
            if (auto* shake = o->getComponent<CameraShake>()) shake->setShake(size);
}

void CameraShake::shakeFrom(const Vec3& at, float reach, float duration, float size) {
    const Camera* camera = Camera::main();
    if (!camera || reach <= 0) return;
    const float d = glm::distance(camera->transform().position(), at);
    // Linear falloff: 5 units away with a reach of 20, a size of 1 becomes 0.75.
    if (d < reach) startShake(duration, size * (1 - d / reach));
}

void CameraShake::lateUpdate() {
    if (Shakeduration <= 0) return;
    const float jolt = ShakeY;
    // Shrinking only after a negative jolt keeps each pair equal and opposite: 0.5, -0.5, then
    // 0.485, -0.485.
    if (ShakeY < 0) ShakeY *= ShakeYSpeed;
    ShakeY = -ShakeY;
    transform().translate(Vec3(0, 0, jolt), Space::Self);
    Shakeduration -= kShakeStepPerFrame;
}

} // namespace zk
