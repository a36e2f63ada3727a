/*
 * Copies the slider's normalised value into the fill's scale and position, then optionally matches
 * the camera's rotation.
 */
#include "platform/kits/hud/SliderGauge.h"

#include "platform/core/Camera.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(SliderGauge, "SliderGauge")

void SliderGauge::describe(TypeBuilder<SliderGauge>& t) {
    t.field("slider", &SliderGauge::slider);
    t.field("fill", &SliderGauge::fill);
    t.field("width", &SliderGauge::width);
    t.field("faceCamera", &SliderGauge::faceCamera);
}

void SliderGauge::lateUpdate() {
    const Slider* s = slider ? slider.get() : getComponent<Slider>();
    if (Transform* f = fill.get(); f && s) {
        const float t = s->normalizedValue();
        const Vec3 scale = f->localScale();
        const Vec3 at = f->localPosition();
        f->setLocalScale({width * t, scale.y, scale.z});
        // Moves the centre by half the lost width to pin the left end: width 1 at 0.25 gives x
        // -0.375, so a unit-wide fill spans -0.5 to -0.25.
        f->setLocalPosition({-width * (1 - t) / 2, at.y, at.z});
    }
    if (faceCamera)
        if (const Camera* cam = Camera::main()) transform().setRotation(cam->transform().rotation());
}

} // namespace zk
