/*
 * Turns the screen's pixel size into a scale for user interface laid out at a reference size, and
 * enters the canvas in the world's UiSystem while it is enabled. Both factors are worked out on
 * every call from the current screen, so nothing cached goes stale on a resize. A bad mode or a
 * parented canvas only warns and is still added.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Screen.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {
constexpr const char* kMatch = "MatchWidthOrHeight";
constexpr const char* kExpand = "Expand";
constexpr const char* kShrink = "Shrink";
} // namespace

ZK_DEFINE_TYPE(Canvas, "Canvas")

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceWidth", &Canvas::referenceWidth);
    t.field("referenceHeight", &Canvas::referenceHeight);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("screenMatchMode", &Canvas::screenMatchMode);
    t.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor() const {
    // Written as negations so that NaN, like zero or less, gives 1 instead of reaching the
    // division and the logarithm.
    if (!(referenceWidth > 0) || !(referenceHeight > 0)) return 1;
    const float byWidth = std::log2(static_cast<float>(Screen::width()) / referenceWidth);
    const float byHeight = std::log2(static_cast<float>(Screen::height()) / referenceHeight);
    // On a 1280x960 screen with a 1280x720 reference the factors are 1 and 1.33: Expand takes 1
    // (1280x960 units), Shrink 1.33 (960x720 units).
    if (screenMatchMode == kExpand) return std::exp2(std::min(byWidth, byHeight));
    if (screenMatchMode == kShrink) return std::exp2(std::max(byWidth, byHeight));
    return std::exp2(lerp(byWidth, byHeight, clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

void Canvas::onEnable() {
    if (screenMatchMode != kMatch && screenMatchMode != kExpand && screenMatchMode != kShrink)
        Log::warn("Canvas on '{}': unknown screenMatchMode \"{}\", matching width or height", gameObject().path(),
                  screenMatchMode);
    if (transform().parent())
        Log::warn("Canvas on '{}' is not on a root object: it is laid out as a plain element", gameObject().path());
    if (auto* ui = world().system<UiSystem>()) ui->add(*this);
}

void Canvas::onDisable() {
    if (auto* ui = world().system<UiSystem>()) ui->remove(*this);
}

} // namespace zk
