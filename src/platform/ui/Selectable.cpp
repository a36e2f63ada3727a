/*
 * Supplies the shared state of pointer controls: the tint for the current state, a default target
 * graphic, and registration with the UiSystem. Derived controls that override onEnable must call
 * this one, or they are not registered.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace zk {

ZK_DEFINE_TYPE(Selectable, "Selectable")

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
}

Color Selectable::currentTint() const {
    // Checked first, so a control made non-interactable while held shows the disabled colour, not
    // the pressed one.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Rect Selectable::screenRect() const { return RectTransform::screenRectOf(transform()); }

void Selectable::awake() {
    // A graphic already set, for instance by scene data, is kept.
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
    if (auto* ui = world().system<UiSystem>()) ui->add(*this);
}

void Selectable::onDisable() {
    // Cleared before the tint is computed, otherwise the graphic would keep its pressed colour
    // while the control is disabled.
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->setTint(currentTint());
    if (auto* ui = world().system<UiSystem>()) ui->remove(*this);
}

} // namespace zk
