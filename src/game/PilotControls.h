#pragma once
// The autopilot's hands: what a player can touch on the screen and the stick it holds. Buttons
// are found by what their click calls (a binding's operation, and its number for the level
// buttons), so the pilot needs no object names and follows whatever the scenes are laid out
// like; a button counts only while a finger could press it: active, interactable, on screen and
// on top at its centre.
//
// Everything goes through Input, as the window's mouse and gamepad do: a tap is the pointer (and
// its touch) down in one frame and up in the next, the stick is the gamepad's left stick. So a
// recording of a piloted run replays without the pilot.
//
// Lifetime: one per run. Call afterFrame() once after every frame, then act for the next one.
#include "platform/core/Math.h"

#include <optional>
#include <string_view>

namespace zk {

class Button;
class GameObject;
class World;

class PilotControls {
public:
    explicit PilotControls(World& world) : world_(world) {}

    // The first pressable button whose click calls `op` (with `number` as its int argument when
    // given), searched under `within` when set, else on every live canvas.
    Button* find(std::string_view op, std::optional<int> number = {}, const GameObject* within = nullptr) const;
    bool canPress(std::string_view op, std::optional<int> number = {}, const GameObject* within = nullptr) const {
        return find(op, number, within) != nullptr;
    }
    // Taps the button found so; false when there is none or a tap is still under way.
    bool press(std::string_view op, std::optional<int> number = {}, const GameObject* within = nullptr);
    // Taps the button on the active object of that name or path (the kits' own screens, whose
    // buttons call code rather than an operation).
    bool pressObject(std::string_view nameOrPath);
    // A tap takes two frames; nothing else is tapped meanwhile.
    bool tapping() const { return tap_.has_value(); }

    // The stick, x right and y up, each in -1..1; held until changed.
    void hold(Vec2 axes);
    Vec2 held() const { return stick_; }

    // Finishes the tap begun a frame ago.
    void afterFrame();
    // Lifts the finger and lets the stick go (a scene change, the end of the run).
    void letGo();

    // Taps made and stick movements, for the summary.
    long long actions() const { return actions_; }

private:
    bool pressable(const Button& b) const;
    bool tap(const Button& b);

    World& world_;
    std::optional<Vec2> tap_; // where the finger is down
    bool lift_ = false;       // the finger goes up after this frame
    Vec2 stick_{0, 0};
    long long actions_ = 0;
};

} // namespace zk
