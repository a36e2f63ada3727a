#pragma once
// On a scene's settings button (the main menu's, the pause dialogs'): its click calls
// OpenSettings, which puts the settings screen up over the scene.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class SettingsButton final : public Behaviour {
    ZK_TYPE(SettingsButton)
public:
    static void describe(TypeBuilder<SettingsButton>& t);
    void OpenSettings();
};

} // namespace zk
