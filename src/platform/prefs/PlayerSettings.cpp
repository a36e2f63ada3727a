/*
 * Holds the current settings in one array in memory and moves values between it, the saved
 * preferences and the listeners. A fixed table drives this: it gives each setting's key, default
 * and limits to the checks, to load() and to reset(). The array starts out with the defaults, so
 * get() works before load(), and load() then replaces them with the stored values that pass. Key
 * bindings live in KeyBindings; here they are only read from the store, saved and announced.
 */
#include "platform/prefs/PlayerSettings.h"

#include "platform/core/Log.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fmt/format.h>
#include <map>

namespace zk {
namespace {

using Id = PlayerSettings::Id;
constexpr std::size_t kCount = static_cast<std::size_t>(Id::Count);

// definition() indexes this table by the Id's number, so the rows must stand in the order of the
// enum, one for each Id before Count.
const std::vector<PlayerSettings::Definition>& table() {
    static const std::vector<PlayerSettings::Definition> t{
        {Id::MasterVolume, "settings.masterVolume", 100, 0, 100, {}},
        {Id::MusicVolume, "settings.musicVolume", 60, 0, 100, {}},
        {Id::EffectsVolume, "settings.effectsVolume", 100, 0, 100, {}},
        {Id::Fullscreen, "settings.fullscreen", 0, 0, 1, {}},
        {Id::WindowWidth, "settings.windowWidth", 1280, 640, 7680, {}},
        {Id::WindowHeight, "settings.windowHeight", 720, 360, 4320, {}},
        {Id::Shadows, "settings.shadows", 1, 0, 1, {}},
        {Id::ShadowMapSize, "settings.shadowMapSize", 1024, 512, 4096, {512, 1024, 2048, 4096}},
        {Id::Detail, "settings.detail", 2, 0, 2, {}},
        {Id::RenderScale, "settings.renderScale", 100, 50, 100, {50, 75, 100}},
        {Id::Vsync, "settings.vsync", 1, 0, 1, {}},
        {Id::FrameTime, "settings.frameTime", 0, 0, 1, {}},
        {Id::InvertStick, "settings.invertStick", 0, 0, 1, {}},
    };
    return t;
}

struct State {
    std::array<int, kCount> values{};
    std::map<int, PlayerSettings::Listener> listeners;
    int nextListener = 1;
    State() {
        for (const auto& s : table()) values[static_cast<std::size_t>(s.id)] = s.defaultValue;
    }
};

State& state() {
    static State s;
    return s;
}

// Tests a stored value without adjusting it, unlike constrain(): a stored render scale of 60 is
// refused and load() takes 100, while set() with 60 would keep 50.
bool allowed(const PlayerSettings::Definition& s, int v) {
    if (!s.choices.empty()) return std::find(s.choices.begin(), s.choices.end(), v) != s.choices.end();
    return v >= s.min && v <= s.max;
}

std::string rangeText(const PlayerSettings::Definition& s) {
    if (s.choices.empty()) return fmt::format("{} to {}", s.min, s.max);
    return fmt::format("one of {}", fmt::join(s.choices, ", "));
}

// Goes through a copy, since a listener that calls listen() or unlisten() changes the map. The
// lookup skips those removed during the round; those added during it are first called in the next
// one.
void tell(Id id) {
    // A listener may stop listening while it is told.
    const auto listeners = state().listeners;
    for (const auto& [n, l] : listeners)
        if (state().listeners.count(n)) l(id);
}

} // namespace

const std::vector<PlayerSettings::Definition>& PlayerSettings::definitions() { return table(); }

const PlayerSettings::Definition& PlayerSettings::definition(Id id) { return table()[static_cast<std::size_t>(id)]; }

int PlayerSettings::get(Id id) { return state().values[static_cast<std::size_t>(id)]; }

// With choices, the nearest wins and a tie keeps the one listed first: a shadow map size of 768 is
// 256 from both 512 and 1024, and becomes 512. The subtraction is done in long long because an
// extreme int would overflow.
int PlayerSettings::constrain(Id id, int value) {
    const Definition& s = definition(id);
    if (s.choices.empty()) return std::clamp(value, s.min, s.max);
    int best = s.choices.front();
    for (int c : s.choices)
        if (std::abs(static_cast<long long>(c) - value) < std::abs(static_cast<long long>(best) - value)) best = c;
    return best;
}

void PlayerSettings::set(Id id, int value) {
    const int v = constrain(id, value);
    int& slot = state().values[static_cast<std::size_t>(id)];
    const bool changed = slot != v;
    slot = v;
    // Compared with the store, not with the slot, which setForThisRun() may have changed unsaved:
    // after it turned Fullscreen on, set() with 1 changes nothing in memory but must still save. A
    // missing key is written even when the value is the default.
    if (Prefs::getInt(definition(id).key, definition(id).defaultValue) != v || !Prefs::hasKey(definition(id).key))
        Prefs::setInt(definition(id).key, v);
    if (changed) tell(id);
}

// Call it after load(), which overwrites every slot.
void PlayerSettings::setForThisRun(Id id, int value) {
    int& slot = state().values[static_cast<std::size_t>(id)];
    const int v = constrain(id, value);
    if (slot == v) return;
    slot = v;
    tell(id);
}

void PlayerSettings::load() {
    for (const Definition& s : table()) {
        int v = s.defaultValue;
        if (Prefs::hasKey(s.key)) {
            const int stored = Prefs::getInt(s.key);
            if (allowed(s, stored)) v = stored;
            else
                Log::warn("settings: \"{}\" holds {}, which is not {}; using its default, {}", s.key, stored,
                          rangeText(s), s.defaultValue);
        }
        state().values[static_cast<std::size_t>(s.id)] = v;
    }
    // Actions without a usable stored key must end on their defaults, so the stored ones are
    // applied on top of a fresh table.
    KeyBindings::resetToDefaults();
    // Bindings in the order defined, so that a stored swap lands as it was made.
    for (const KeyBindings::Action& a : KeyBindings::actions()) {
        const std::string key = keyPrefsKey(a.name);
        if (!Prefs::hasKey(key)) continue;
        const int code = Prefs::getInt(key);
        const Key k = KeyBindings::fromCode(code);
        if (!KeyBindings::bindable(k)) {
            Log::warn("settings: \"{}\" holds {}, which is no key an action can have; using its default, {}", key, code,
                      keyName(a.defaultKey));
            continue;
        }
        KeyBindings::rebind(a.name, k);
    }
    // Slots were filled silently; this single call comes once all are in place, even if none
    // changed.
    tell(Id::Count);
}

// No listener is told, so whoever applied a setting has to read it again.
void PlayerSettings::reset() {
    for (const Definition& s : table()) state().values[static_cast<std::size_t>(s.id)] = s.defaultValue;
    KeyBindings::resetToDefaults();
}

Vec2 PlayerSettings::stickAsSet(Vec2 device) { return on(Id::InvertStick) ? Vec2(device.x, -device.y) : device; }

std::string PlayerSettings::keyPrefsKey(const std::string& action) { return "settings.key." + action; }

bool PlayerSettings::rebindKey(const std::string& action, Key key) {
    if (!KeyBindings::rebind(action, key)) return false;
    // A swap changes two actions: every binding is saved in one transaction.
    std::vector<std::pair<std::string, int>> values;
    // Untouched defaults stay out of the store. An action back on its default is still written if
    // it has a stored key, or load() would bring the old one back.
    for (const KeyBindings::Action& a : KeyBindings::actions())
        if (a.key != a.defaultKey || Prefs::hasKey(keyPrefsKey(a.name)))
            values.emplace_back(keyPrefsKey(a.name), KeyBindings::code(a.key));
    Prefs::setInts(values);
    tell(Id::Count);
    return true;
}

void PlayerSettings::resetKeys() {
    KeyBindings::resetToDefaults();
    std::vector<std::pair<std::string, int>> values;
    // Stored keys are overwritten with the default's code, not deleted.
    for (const KeyBindings::Action& a : KeyBindings::actions())
        if (Prefs::hasKey(keyPrefsKey(a.name))) values.emplace_back(keyPrefsKey(a.name), KeyBindings::code(a.key));
    if (!values.empty()) Prefs::setInts(values);
    tell(Id::Count);
}

int PlayerSettings::listen(Listener l) {
    // Numbers are not reused, so tell() cannot take a new listener for a removed one.
    const int id = state().nextListener++;
    state().listeners.emplace(id, std::move(l));
    return id;
}

void PlayerSettings::unlisten(int id) { state().listeners.erase(id); }

} // namespace zk
