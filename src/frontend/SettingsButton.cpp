/*
 * Opens the settings screen in the button's own world; while one is up, open returns that one, so
 * repeated clicks add none.
 */
#include "frontend/SettingsButton.h"

#include "frontend/SettingsScreen.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(SettingsButton, "SettingsButton")

void SettingsButton::describe(TypeBuilder<SettingsButton>& t) { t.op("OpenSettings", &SettingsButton::OpenSettings); }

void SettingsButton::OpenSettings() { SettingsScreen::open(world()); }

} // namespace zk
