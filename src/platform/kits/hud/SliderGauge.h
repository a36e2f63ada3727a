#pragma once
// Shows a Slider's value in the 3D scene: the floating health bars over characters, which have no
// canvas to draw an Image in. Each frame, after the behaviours have written the value, `fill` is
// scaled along its X axis to the slider's normalised value, shrinking towards its left end, and
// (with faceCamera) the gauge's object turns to face the main camera so the bar reads flat on
// screen. The slider is the one on the gauge's own object unless set.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"

namespace zk {

template <class T> class TypeBuilder;

class SliderGauge final : public Behaviour {
    ZK_TYPE(SliderGauge)
    Ref<Slider> slider;
    Ref<Transform> fill;
    float width = 1;  // the fill's X scale when full
    bool faceCamera = true;

    static void describe(TypeBuilder<SliderGauge>& t);
    void lateUpdate() override;
};

} // namespace zk
