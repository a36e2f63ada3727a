#pragma once
// The ways a player goes back to the main menu, tried from wherever the game is: the advert's
// close button or the phone's exit confirmation's "no", then the settings screen's back button, a
// button that goes home or back (the dialogs', the level select's, the story screens'), the back
// key on Android, then whatever leads to one of those (the pause buttons, the panels' skip, close
// and play buttons, the story briefing's close), and out of the garage its select with the free
// robot. Only what a finger or the back key could do now: a control counts while it is active,
// interactable, on screen and on top at its middle (PilotControls).
//
// Lifetime: one per way home; step() once a frame, after the frame, until the main menu is up.
#include "game/PilotControls.h"

#include <string>

namespace zk {

class Engine;

class WayHome {
public:
    explicit WayHome(Engine& engine);

    // Does the next thing on the way (or waits for the game); what it did, empty when nothing.
    std::string step();
    // The main menu is loaded, nothing is loading and no settings screen covers it.
    bool arrived() const;
    // The steps taken, for a dead end's report: "Skip, PauseGame, Home", repeats counted.
    std::string taken() const;

private:
    std::string pressFirst(std::initializer_list<const char*> ops);

    Engine& engine_;
    PilotControls controls_;
    bool backDown_ = false;
    std::string taken_;
    std::string last_; // the last step, and how many times in a row
    int repeats_ = 0;
};

} // namespace zk
