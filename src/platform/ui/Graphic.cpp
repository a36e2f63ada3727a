/*
 * Keeps a drawable element registered with the UiSystem while it is enabled, and answers for its
 * final colour and pixel rectangle. The rectangle comes from the Transform chain, so it works
 * without a RectTransform on the object.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace zk {

ZK_DEFINE_TYPE(Graphic, "Graphic")

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
    // Alpha multiplies too: a colour alpha of 0.8 under a tint alpha of 0.5 draws at 0.4. The
    // designer's color itself stays unchanged.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

Rect Graphic::screenRect() const { return RectTransform::screenRectOf(transform()); }

void Graphic::onEnable() {
    if (auto* ui = world().system<UiSystem>()) ui->add(*this);
}

void Graphic::onDisable() {
    if (auto* ui = world().system<UiSystem>()) ui->remove(*this);
}

} // namespace zk
