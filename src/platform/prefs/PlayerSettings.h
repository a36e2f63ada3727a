#pragma once
// What the player chooses on the settings screen: volumes, the window, the picture's quality,
// vsync, the frame-time read-out, the stick's inversion and the keyboard's bindings. Kept in the
// saved preferences (Prefs), each under a key of its own ("settings.musicVolume",
// "settings.key.forward" ...), written when it changes and read back at start (load()).
//
// Every value is a whole number with its range or its list of choices; a stored value that is
// out of range (a damaged store, an older or newer game, a hand edit) is not used: the setting
// keeps its default and the log says which key held what. A set() out of range is brought into
// range (the nearest choice), so a caller cannot store what load() would refuse.
//
// Those who apply a setting (the mixer's volumes, the window, the renderer, the key table) read
// it with get() or listen for changes; set() tells the listeners at once. Main thread only.
#include "platform/input/Input.h"

#include <functional>
#include <string>
#include <vector>

namespace zk {

class PlayerSettings {
public:
    enum class Id {
        MasterVolume, // percent, 0 to 100
        MusicVolume,
        EffectsVolume,
        Fullscreen,  // 0 or 1
        WindowWidth, // pixels of the window when not full screen
        WindowHeight,
        Shadows,       // 0 or 1
        ShadowMapSize, // texels across: 512, 1024, 2048, 4096
        Detail,        // level of detail of curved shapes: 0 low, 1 medium, 2 high
        RenderScale,   // percent of the window's pixels the 3D scene is drawn at: 50, 75, 100
        Vsync,         // 0 or 1
        FrameTime,     // the frame-time read-out: 0 or 1
        InvertStick,   // the gamepad stick's vertical axis turned over: 0 or 1
        Count
    };
    struct Definition {
        Id id;
        const char* key; // in the saved preferences
        int defaultValue;
        int min, max;
        std::vector<int> choices; // when not empty, the only values allowed
    };

    static const std::vector<Definition>& definitions();
    static const Definition& definition(Id id);
    static int get(Id id);
    static bool on(Id id) { return get(id) != 0; }
    // Brings `value` into range, keeps and saves it, and tells the listeners if it changed.
    static void set(Id id, int value);
    // As set(), for this run only: nothing is saved (the command line's --fullscreen).
    static void setForThisRun(Id id, int value);
    // The value brought into range, as set() would keep it.
    static int constrain(Id id, int value);

    // Reads every setting and the key bindings from the saved preferences; those not stored,
    // or stored out of range (warned about), keep their defaults.
    static void load();
    // Everything back to its default in memory, the store untouched (tests, a new process).
    static void reset();

    // A stick's axes as the device gives them (x right, y up), turned as the settings say.
    static Vec2 stickAsSet(Vec2 device);

    // The keyboard's bindings (KeyBindings) are saved through here.
    static std::string keyPrefsKey(const std::string& action);
    static bool rebindKey(const std::string& action, Key key);
    static void resetKeys();

    // Called with the setting that changed, or with Id::Count for the key bindings and load().
    using Listener = std::function<void(Id)>;
    static int listen(Listener l);
    static void unlisten(int id);
};

} // namespace zk
