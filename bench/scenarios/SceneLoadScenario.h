#pragma once
// Scene loads as a player meets them, in one process from the main menu: the menu's play
// button to the level select, then the level select's level button through the loading screen
// to the mission's first frame, frames run back to back (a frame's wall time is its work). With
// the navigation mesh cached (`cached`: the executable has played into the mission on the same
// data directory first) or not (a new data directory). Prints each load's wall time, its frames
// and its longest frame.
// A story scene's load the same way, from the main menu with its navigation mesh cached by a
// run of the executable into the scene; not available while the build list lacks the scene.
#include <string>

namespace zk {

int runSceneLoad(bool cached);
int runSceneLoad(const std::string& scene);

} // namespace zk
