#pragma once
// A mission pauses when the player leaves the window (it loses the focus or is minimised), so
// that the pause dialog is up when they come back. It presses the mission's own pause button,
// as the player would (PilotControls), which keeps every rule of the controllers (no pause over
// an outcome, none with the pause dialog already up) and is recorded like any tap, so a replay
// of the run pauses where it did. Off a mission, or with no pause button to press, nothing
// happens.
#include "game/PilotControls.h"

namespace zk {

class Engine;
class World;

class FocusPause {
public:
    // The operations the pause buttons call: the robot missions' and the timed missions'.
    static constexpr const char* kPauseOps[] = {"PauseGame", "Pause"};

    explicit FocusPause(World& world) : hands_(world) {}
    // After every frame: a focus lost since the last one presses pause (the tap ends a frame on).
    void afterFrame();

    // Watches Application::isFocused() after every frame of the engine's from now on.
    static void attach(Engine& engine);

private:
    PilotControls hands_;
    bool focused_ = true;
};

} // namespace zk
