#pragma once
// Something a canvas draws: the base of Image and Text. Only graphics take part in hit tests;
// a raycastTarget graphic under the pointer stops it from reaching whatever lies below, and
// hands the pointer to the nearest enabled Selectable on its object or a parent.
//
// Lifetime: tracked by the world's UiSystem from onEnable to onDisable; drawn only under a live
// Canvas on its root.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace zk {

template <class T> class TypeBuilder;

class Graphic : public Component {
    ZK_TYPE(Graphic)
    Color color;
    bool raycastTarget = true;

    static void describe(TypeBuilder<Graphic>& t);

    // Set by the Selectable that targets this graphic (its normal, pressed or disabled colour);
    // the renderer draws color times tint.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    Color drawColor() const;
    Rect screenRect() const;

    void onEnable() override;
    void onDisable() override;

protected:
    Graphic() = default;

private:
    Color tint_;
};

} // namespace zk
