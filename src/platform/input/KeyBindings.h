#pragma once
// The keyboard's actions by name, each with the key that does it. The engine's own actions (the
// walk, the flying car's climb and sink) are defined here with their defaults; the game and the
// kits may define more (define()). A player rebinds an action to another key and may reset them
// all; the settings keep the bindings between runs (PlayerSettings).
//
// An action has its key, which the player chooses, and may have a second, fixed key (the arrows
// beside W A S D), which counts only while no action has it as its own key, so a key never does
// two things. Binding a key that another action has swaps the two actions' keys. The keys the
// window and the user interface keep for themselves (Escape, the back key; Tab and Return, the
// focus; F1 to F11) are not bindable.
//
// Main thread only. The table is process-wide; reset() puts the defaults back (tests).
#include "platform/input/Input.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class KeyBindings {
public:
    struct Action {
        std::string name;  // "walkForward", as settings store it
        std::string label; // "Walk forward", as a settings screen shows it
        Key key = Key::Unknown;
        Key defaultKey = Key::Unknown;
        Key second = Key::Unknown; // fixed
    };

    // In the order they were defined, which is the order a settings screen lists them.
    static const std::vector<Action>& actions();
    static const Action* find(std::string_view name);
    // Adds an action with its default, or gives an existing one a new label, default and second
    // key (its own key then follows the default if it was on the old one).
    static void define(std::string name, std::string label, Key defaultKey, Key second = Key::Unknown);

    // The key of `action` (Key::Unknown for an unknown action).
    static Key key(std::string_view action);
    // Held, pressed or released this frame, by its key or its second key.
    static bool held(std::string_view action);
    static bool pressed(std::string_view action);

    static bool bindable(Key k);
    // Gives `action` the key `k`; an action that had `k` gets `action`'s old key. False (and no
    // change) for an unknown action or a key that is not bindable.
    static bool rebind(std::string_view action, Key k);
    // Every action back on its default key.
    static void resetToDefaults();
    // The engine's actions only, on their defaults (tests).
    static void reset();

    // Goes up with every change of a binding (a legend shown on screen redraws when it moves).
    static unsigned version();
    // How a key is shown to the player: "W", "Space", "Shift", "Up", "F1".
    static std::string displayName(Key k);

    // A number that stands for a key in saved settings and does not change when keys are added:
    // a letter's or a symbol's character code, 1000 and up for the named keys. 0 for Unknown.
    static int code(Key k);
    static Key fromCode(int code);
};

} // namespace zk
