/*
 * Turns a stored setting into the text a player reads and moves it to a neighbouring choice. Both
 * halves read PlayerSettings afresh on each call and keep no state of their own. step knows three
 * kinds: the window size, which changes two settings together, settings with a list of choices,
 * and plain ranges.
 */
#include "frontend/SettingChoices.h"

#include <algorithm>
#include <fmt/format.h>

namespace zk {
namespace {

using Id = PlayerSettings::Id;

// A switch is known by its definition alone: no list of choices and a range of exactly 0 to 1.
bool isSwitch(Id id) {
    const PlayerSettings::Definition& s = PlayerSettings::definition(id);
    return s.choices.empty() && s.min == 0 && s.max == 1;
}

// In C++ the remainder of a negative number is negative, so n is added before the second one:
// wrap(-1, 5) goes -1, 4, 4. n must be above 0.
int wrap(int i, int n) { return ((i % n) + n) % n; }

} // namespace

std::span<const SettingChoices::Size> SettingChoices::windowSizes() {
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr Size kSizes[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return kSizes;
}

std::string SettingChoices::text(Id id) {
    const int v = PlayerSettings::get(id);
    switch (id) {
    case Id::MasterVolume:
    case Id::MusicVolume:
    case Id::EffectsVolume: return fmt::format("{} %", v);
    case Id::WindowWidth:
    case Id::WindowHeight:
        return fmt::format("{} x {}", PlayerSettings::get(Id::WindowWidth), PlayerSettings::get(Id::WindowHeight));
    case Id::ShadowMapSize: return fmt::format("{} x {}", v, v);
    case Id::Detail: return v <= 0 ? "Low" : v == 1 ? "Medium" : "High";
    case Id::RenderScale: return fmt::format("{} %", v);
    default: break;
    }
    if (isSwitch(id)) return v ? "On" : "Off";
    return std::to_string(v);
}

void SettingChoices::step(Id id, int by) {
    if (id == Id::WindowWidth || id == Id::WindowHeight) {
        const auto& sizes = windowSizes();
        const int w = PlayerSettings::get(Id::WindowWidth), h = PlayerSettings::get(Id::WindowHeight);
        // From a size not in the list, the first step lands on the nearest one.
        int at = 0;
        // Nearness is the sum of both differences; a tie keeps the smaller size. From 1300 x 700
        // the nearest is 1280 x 720, 40 away, and the step lands there whatever its direction.
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (std::abs(sizes[i].width - w) + std::abs(sizes[i].height - h) <
                std::abs(sizes[static_cast<std::size_t>(at)].width - w) +
                    std::abs(sizes[static_cast<std::size_t>(at)].height - h))
                at = static_cast<int>(i);
        const bool onList = sizes[static_cast<std::size_t>(at)].width == w &&
                            sizes[static_cast<std::size_t>(at)].height == h;
        const Size next = sizes[static_cast<std::size_t>(wrap(onList ? at + by : at, static_cast<int>(sizes.size())))];
        PlayerSettings::set(Id::WindowWidth, next.width);
        PlayerSettings::set(Id::WindowHeight, next.height);
        return;
    }
    const PlayerSettings::Definition& s = PlayerSettings::definition(id);
    const int v = PlayerSettings::get(id);
    if (!s.choices.empty()) {
        const auto it = std::find(s.choices.begin(), s.choices.end(), v);
        // A value not on the list counts as the first choice, so one step forward gives the
        // second.
        const int at = it == s.choices.end() ? 0 : static_cast<int>(it - s.choices.begin());
        PlayerSettings::set(id, s.choices[static_cast<std::size_t>(wrap(at + by, static_cast<int>(s.choices.size())))]);
        return;
    }
    // Volumes step by tens; switches and levels by one, round the ends.
    const int unit = s.max - s.min > 10 ? 10 : 1;
    const int n = (s.max - s.min) / unit + 1;
    // The division drops the part below a unit. In a range of 0 to 100, n is 11: 75 counts as
    // place 7, so it steps up to 80 or down to 60, and 100 steps up to 0.
    PlayerSettings::set(id, s.min + wrap((v - s.min) / unit + by, n) * unit);
}

} // namespace zk
