#pragma once
// Turns the window's SDL events into the engine's input queue: the mouse as the primary pointer
// and first touch, SDL touches as further touches, keys, and the gamepad's left stick and
// buttons. Closing and the window's focus come back as requests for the player loop (F11 and F3
// are keys like the others: the engine turns them into settings, so that a replay sees them).
// The stick's vertical axis is turned over when the settings say so, here where it comes in, so
// that a recording holds the stick as the game saw it.
#include "platform/desktop/GlWindow.h"

namespace zk {

class DesktopEvents {
public:
    struct Requests {
        bool quit = false;
        bool focusLost = false; // the window lost the keyboard's focus, or was minimised
        bool focusGained = false;
        bool minimised = false;
        bool restored = false; // shown again after being minimised
        bool exposed = false;  // what the window showed is lost (uncovered, resized, restored)
    };
    DesktopEvents() = default;
    ~DesktopEvents();
    DesktopEvents(const DesktopEvents&) = delete;
    DesktopEvents& operator=(const DesktopEvents&) = delete;

    // Drains the event queue into Input; call once a frame before the frame runs.
    Requests pump(const GlWindow& window);

private:
    void* pad_ = nullptr; // SDL_GameController
};

} // namespace zk
