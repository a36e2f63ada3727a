/*
 * Turns a click reported by Selectable into a run of the onClick event.
 */
#include "platform/ui/Button.h"

namespace zk {

ZK_DEFINE_TYPE(Button, "Button")

void Button::describe(TypeBuilder<Button>& t) {
    t.base<Selectable>();
    t.field("onClick", &Button::onClick);
}

void Button::onPointerClick() { onClick.invoke(*this, "onClick"); }

} // namespace zk
