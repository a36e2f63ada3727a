#pragma once
// The base of the controls the pointer works: Button, Slider, Toggle. The UiSystem hands a
// control the pointer when the topmost graphic under it is on the control's object or below
// it. A control that is not interactable still takes the pointer (it blocks what lies below)
// but does nothing with it.
//
// Press, drag and click: the pointer going down on a control presses it (isPressed() until the
// pointer goes up); going up over the same control clicks it. targetGraphic (by default the
// Graphic on the same object) is tinted normalColor, pressedColor or disabledColor.
//
// Lifetime: tracked by the world's UiSystem from onEnable to onDisable; disabling a pressed
// control releases it without a click.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace zk {

template <class T> class TypeBuilder;

class Selectable : public Component {
    ZK_TYPE(Selectable)
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(TypeBuilder<Selectable>& t);

    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_ && isInteractable(); }
    // The tint its state gives the target graphic; a disabled component keeps the look of its
    // interactable flag, as it would in the usual engines.
    Color currentTint() const;
    Rect screenRect() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

protected:
    Selectable() = default;
    friend class UiSystem;
    // Pixels, as the pointer was this frame.
    virtual void onPointerDown(Vec2 pixel) { (void)pixel; }
    virtual void onDrag(Vec2 pixel) { (void)pixel; }
    virtual void onPointerClick() {}

private:
    bool pressed_ = false;
};

} // namespace zk
