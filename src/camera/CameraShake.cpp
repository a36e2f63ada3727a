#include "camera/CameraShake.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

namespace {
constexpr float kShakeStepPerFrame = 0.05f;
} // namespace

ZK_DEFINE_TYPE(CameraShake, "CameraShake")

void CameraShake::describe(TypeBuilder<CameraShake>& t) { t.op("setShake", &CameraShake::setShake); }

void CameraShake::setShake(float someY) { ShakeY = someY; }

void CameraShake::update() {
    if (Shakeduration <= 0) return;
    const float jolt = ShakeY;
    if (ShakeY < 0) ShakeY *= ShakeYSpeed;
    ShakeY = -ShakeY;
    transform().translate(Vec3(0, 0, jolt), Space::Self);
    Shakeduration -= kShakeStepPerFrame;
}

} // namespace zk
