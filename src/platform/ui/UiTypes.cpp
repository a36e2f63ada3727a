/*
 * Hands the static type record of each UI component, and of the two base classes they share, to
 * the TypeRegistry. It creates no components and keeps no state of its own.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyLegend.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace zk {

void registerUiTypes() {
    // The two bases have no create: listed so that references may name them.
    TypeRegistry::add(Graphic::staticType());
    TypeRegistry::add(Selectable::staticType());
    // A new component type needs its own line here, since including its header adds nothing to the
    // registry in this function.
    TypeRegistry::add(Canvas::staticType());
    TypeRegistry::add(RectTransform::staticType());
    TypeRegistry::add(Image::staticType());
    TypeRegistry::add(Text::staticType());
    TypeRegistry::add(Button::staticType());
    TypeRegistry::add(Slider::staticType());
    TypeRegistry::add(Toggle::staticType());
    TypeRegistry::add(SpriteRenderer::staticType());
    TypeRegistry::add(KeyShortcut::staticType());
    TypeRegistry::add(KeyLegend::staticType());
}

} // namespace zk
