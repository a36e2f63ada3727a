#pragma once
// Turns the window's SDL events into the engine's input queue: the mouse as the primary pointer
// and first touch, SDL touches as further touches, keys, and the gamepad's left stick and
// buttons. Window-level keys (F11, F3, closing) come back as requests for the player loop.
#include "platform/desktop/GlWindow.h"

namespace zk {

class DesktopEvents {
public:
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;
        bool toggleFrameTime = false;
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
