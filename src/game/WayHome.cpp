/*
 * Takes at most one action per frame towards the main menu and logs it. step() works down a fixed
 * priority chain: overlays first, then direct ways home, the back key, and last the controls that
 * merely lead on. The name of each action goes into last_, repeats_ and taken_, which taken()
 * joins into one line.
 */
#include "game/WayHome.h"

#include "frontend/SettingsScreen.h"
#include "frontend/excavatorselectionscript.h"
#include "platform/app/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/scene/SceneManager.h"

namespace zk {
namespace {
constexpr const char* kMenu = "MainMenu";
constexpr const char* kAdvert = "HouseAdInterstitial";
constexpr const char* kAdvertClose = "HouseAdInterstitial/Shade/Close";
constexpr const char* kExitNo = "ExitDialog/Shade/Box/No";
} // namespace

WayHome::WayHome(Engine& engine) : engine_(engine), controls_(engine.world()) {}

bool WayHome::arrived() const {
    SceneManager& scenes = engine_.scenes();
    // The settings screen over the menu hides it: not there yet.
    return !scenes.isLoading() && scenes.activeSceneName() == kMenu && !SettingsScreen::find(engine_.world());
}

// List order is priority: the first control that accepts the press ends the search and gives the
// step its name.
std::string WayHome::pressFirst(std::initializer_list<const char*> ops) {
    for (const char* op : ops)
        if (controls_.press(op)) return op;
    return {};
}

std::string WayHome::step() {
    controls_.afterFrame();
    if (backDown_) {
        // The back key acts as it comes up.
        Input::queueKey(Key::Escape, false);
        backDown_ = false;
        return {};
    }
    // Tested after the key release above, so a back key that has already started a load still
    // comes up.
    if (arrived() || engine_.scenes().isLoading() || controls_.tapping()) return {};
    World& world = engine_.world();
    std::string did;
    if (world.find(kAdvert)) {
        // While the advert exists no later branch is tried; if its close button can't be pressed,
        // the step is idle.
        if (controls_.pressObject(kAdvertClose)) did = "close the advert";
    } else if (AndroidBridge::isExitDialogShowing()) {
        // The phone's exit confirmation, which the story screen's back key asks for: stay.
        if (controls_.pressObject(kExitNo)) did = "stay";
    } else if (did = pressFirst({"CloseSettings", "Home", "homeButtonPressed", "backBtnPressed", "backlevel", "btnBack",
                                 "Back_btn", "backbuttton"});
               !did.empty()) {
    } else if (Input::platform() == Platform::Android && world.findObjectOfType<excavatorselectionscript>()) {
        Input::queueKey(Key::Escape, true);
        backDown_ = true;
        did = "back key";
    } else if (did = pressFirst(
                   {"PauseGame", "Pause", "Cross", "Skip", "skip1", "skip2", "skip", "Play", "close_func"});
               !did.empty()) {
    } else if (const auto* garage = world.findObjectOfType<excavatorselectionscript>()) {
        // The free robot can always be taken, and the level select has a home button.
        did = pressFirst({garage->displayed() > 1 ? "btnLeft" : "btnSelect"});
    }
    // An idle frame leaves last_ alone, so equal presses on either side of a wait count as one
    // run.
    if (did.empty()) return did;
    if (did == last_) {
        ++repeats_;
        return did;
    }
    // Folds in the finished run while last_ and repeats_ still describe it. Skip, Skip, Home
    // leaves "Skip x2" in taken_ and "Home" in last_.
    taken_ = taken();
    last_ = did;
    repeats_ = 1;
    return did;
}

std::string WayHome::taken() const {
    if (last_.empty()) return taken_;
    std::string s = taken_.empty() ? last_ : taken_ + ", " + last_;
    if (repeats_ > 1) s += " x" + std::to_string(repeats_);
    return s;
}

} // namespace zk
