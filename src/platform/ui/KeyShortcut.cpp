#include "platform/ui/KeyShortcut.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace zk {

ZK_DEFINE_TYPE(KeyShortcut, "KeyShortcut")

void KeyShortcut::describe(TypeBuilder<KeyShortcut>& t) {
    t.field("key", &KeyShortcut::key);
    t.field("onKey", &KeyShortcut::onKey);
}

Key KeyShortcut::boundKey() const {
    if (parsedFrom_ != key) {
        parsedFrom_ = key;
        key_ = keyFromName(key);
        if (key_ == Key::Unknown) Log::warn("KeyShortcut on '{}': unknown key \"{}\"", gameObject().path(), key);
    }
    return key_;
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
