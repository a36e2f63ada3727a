#pragma once
// Start-up: from asking for the executable's process to its first frame of the main menu, as
// the game's own log line "first frame shown: scene "MainMenu"" tells it, headless and in a
// window (the window needs a display: `make bench` gives it one). The first run starts on a new
// data directory (the menu city's navigation mesh is built and cached), the others on that one.
namespace zk {

int runStartup(int runs);

} // namespace zk
