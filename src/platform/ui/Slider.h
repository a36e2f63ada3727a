#pragma once
// A value between minValue and maxValue that the pointer drags along the slider's rectangle,
// left (minValue) to right (maxValue). value() is always in range (and whole with
// wholeNumbers), whatever scene data or code wrote.
//
// fillRect shows the value: an Image with a fill method gets fillAmount = the normalised value;
// one without has its anchorMax.x set to it (a bar that stretches from its anchorMin.x).
// handleRect, if set, has both its x anchors set to the normalised value. onValueChanged fires
// when setValue or the pointer changes the value; a binding with argType "value" gets it as a
// float.
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace zk {

class Slider final : public Selectable {
    ZK_TYPE(Slider)
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<Image> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged;

    static void describe(TypeBuilder<Slider>& t);

    float value() const { return constrain(value_); }
    void setValue(float v);
    // 0 at minValue, 1 at maxValue (0 when they are equal).
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Brings the fill and the handle to the value (after minValue or maxValue changed).
    void updateVisuals();

    void onEnable() override;

protected:
    void onPointerDown(Vec2 pixel) override;
    void onDrag(Vec2 pixel) override;

private:
    float constrain(float v) const;

    float value_ = 0;
};

} // namespace zk
