/*
 * Turns a named key or key binding action into a press check for the shortcut's object. The
 * UiSystem asks firedThisFrame(), which resolves the name through boundKey().
 */
#include "platform/ui/KeyShortcut.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/UiSystem.h"

namespace zk {

ZK_DEFINE_TYPE(KeyShortcut, "KeyShortcut")

void KeyShortcut::describe(TypeBuilder<KeyShortcut>& t) {
    t.field("key", &KeyShortcut::key);
    t.field("onKey", &KeyShortcut::onKey);
}

Key KeyShortcut::boundKey() const {
    // The name is parsed again only when `key` has changed, so the lookups and the warning don't
    // run each frame. A key name wins over an action of the same name.
    if (parsedFrom_ != key) {
        parsedFrom_ = key;
        key_ = keyFromName(key);
        action_ = key_ == Key::Unknown && KeyBindings::find(key);
        if (key_ == Key::Unknown && !action_)
            Log::warn("KeyShortcut on '{}': unknown key or action \"{}\"", gameObject().path(), key);
    }
    // An action's name: its key, as the player has bound it now.
    return action_ ? KeyBindings::key(key) : key_;
}

bool KeyShortcut::firedThisFrame() const {
    const Key k = boundKey();
    if (k == Key::Unknown) return false;
    return k == Key::Escape ? Input::getKeyUp(k) : Input::getKeyDown(k);
}

void KeyShortcut::onEnable() {
    if (auto* ui = world().system<UiSystem>()) ui->add(*this);
}

void KeyShortcut::onDisable() {
    if (auto* ui = world().system<UiSystem>()) ui->remove(*this);
}

} // namespace zk
