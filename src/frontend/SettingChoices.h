#pragma once
// What the settings screen shows of each setting and the choices its arrows step through:
// "On" and "Off", the window sizes, the shadow maps' sizes, "Low", "Medium" and "High", the
// render scales, the volumes in percent. Steps wrap around; the window's size steps both its
// width and its height (its row stands for both).
#include "platform/prefs/PlayerSettings.h"

#include <span>
#include <string>

namespace zk {

class SettingChoices {
public:
    struct Size {
        int width, height;
    };
    // The window sizes offered, smallest first.
    static std::span<const Size> windowSizes();

    // The setting's value as shown ("On", "1280 x 720", "High", "75 %").
    static std::string text(PlayerSettings::Id id);
    // Moves the setting `by` choices on (negative: back) and keeps it.
    static void step(PlayerSettings::Id id, int by);
};

} // namespace zk
