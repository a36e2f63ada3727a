/*
 * Keeps the check mark in step with the on/off state and reports changes. The new state and the
 * mark are in place before the event runs, so whatever it calls sees the toggle already switched.
 */
#include "platform/ui/Toggle.h"

namespace zk {

ZK_DEFINE_TYPE(Toggle, "Toggle")

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.base<Selectable>();
    t.field("isOn", &Toggle::isOn_);
    t.field("graphic", &Toggle::graphic);
    t.field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // Applied even when the state is unchanged, which repairs a mark that was out of step.
    if (Graphic* g = graphic.get()) g->setEnabled(on);
    if (changed) onValueChanged.invoke(*this, "onValueChanged", on);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    // Shows the loaded state without firing onValueChanged.
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

} // namespace zk
