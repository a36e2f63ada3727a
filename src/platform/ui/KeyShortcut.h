#pragma once
// A key for an on-screen action, so that everything a finger can do has a key on the desktop.
// When `key` is pressed (the back key, Escape, as it is released, as a phone's back key acts), the
// control on this object is clicked as a finger would click it, if a finger could: the control is
// active and interactable and nothing covers its centre (an open dialog, an advert). An object
// without a control (a 3D button) calls its `onKey` bindings instead, while it is active.
//
// Several shortcuts may share a key, as long as one at a time can act: Escape pauses in play and
// resumes in the pause dialog. Each press clicks one control, the one drawn on top; a binding
// acts only when no control took the press.
//
// Lifetime: tracked by the world's UiSystem from onEnable to onDisable; the UiSystem reads keys in
// its beforeUpdate, so the action runs before the behaviours' updates of that frame.
#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class KeyShortcut final : public Component {
    ZK_TYPE(KeyShortcut)
    // A key's name, as scripts write it: "j", "escape", "f1" ...; or, when it names no key, an
    // action of the key bindings ("punch"), whose key the player chooses (KeyBindings).
    std::string key;
    UiEvent onKey;

    static void describe(TypeBuilder<KeyShortcut>& t);

    // The key named, the action's key, or Key::Unknown (a name that is neither is warned about
    // once).
    Key boundKey() const;
    // Whether the key acted this frame: pressed, or for the back key released.
    bool firedThisFrame() const;

    void onEnable() override;
    void onDisable() override;

private:
    mutable std::string parsedFrom_;
    mutable Key key_ = Key::Unknown;
    mutable bool action_ = false;
};

} // namespace zk
