/*
 * Writes the keys bound to a list of actions into the Text beside it, on enabling and again
 * whenever the bindings' version number differs from the one last shown.
 */
#include "platform/ui/KeyLegend.h"

#include "platform/core/TypeBuilder.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Text.h"

#include <sstream>

namespace zk {

ZK_DEFINE_TYPE(KeyLegend, "KeyLegend")

void KeyLegend::describe(TypeBuilder<KeyLegend>& t) {
    t.field("actions", &KeyLegend::actions);
    t.field("joiner", &KeyLegend::joiner);
}

std::string KeyLegend::keysOf(const std::string& actions, const std::string& joiner) {
    std::istringstream names(actions);
    std::string name, out;
    while (names >> name) {
        if (!out.empty()) out += joiner;
        const Key k = KeyBindings::key(name);
        // An action without a known key keeps its place: "J   ?   K" when the middle one has none.
        out += k == Key::Unknown ? "?" : KeyBindings::displayName(k);
    }
    return out;
}

void KeyLegend::onEnable() { show(); }

void KeyLegend::update() {
    if (shown_ != KeyBindings::version()) show();
}

void KeyLegend::show() {
    shown_ = KeyBindings::version();
    if (auto* t = getComponent<Text>()) t->text = keysOf(actions, joiner);
}

} // namespace zk
