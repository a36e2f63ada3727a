/*
 * Maps a pointer position to a value and the value back to the fill and handle. Pointer input goes
 * through setNormalizedValue to setValue, which constrains the value, updates the visuals and then
 * fires the event if the value changed.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(Slider, "Slider")

void Slider::describe(TypeBuilder<Slider>& t) {
    t.base<Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    // Loading writes the raw member and fires no event; value() constrains it on reading, and
    // onEnable brings the visuals into line.
    t.field("value", &Slider::value_);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
}

float Slider::constrain(float v) const {
    // The bounds are sorted because std::clamp needs lo <= hi, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN fails every comparison and would pass through the clamp.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    // Compares against the constrained value: with range 0 to 1 and a stored 5, value() is 1, so
    // setting 1 fires nothing.
    const float before = value();
    value_ = constrain(v);
    updateVisuals();
    if (value_ != before) onValueChanged.invoke(*this, "onValueChanged", value_);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. A reversed range works: from 10 to 0, the value 2.5 gives
    // 0.75.
    if (maxValue == minValue) return 0;
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, clamp01(t))); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (Image* fill = fillRect.get()) {
        if (fill->fillMethod() != FillMethod::None) fill->setFillAmount(t);
        else if (auto* rt = fill->getComponent<RectTransform>()) rt->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::onPointerDown(Vec2 pixel) { onDrag(pixel); }

void Slider::onDrag(Vec2 pixel) {
    const Rect r = screenRect();
    // A rectangle without width has no position to measure, so the value stays as it is.
    if (!(r.width() > 0)) return;
    // On a rectangle from 200 to 400, pixel 250 gives 0.25; pixels beyond either end clamp to 0 or
    // 1.
    setNormalizedValue((pixel.x - r.min.x) / r.width());
}

} // namespace zk
