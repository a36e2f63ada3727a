/*
 * Maps action names to keys in one process-wide table and answers whether an action's keys are
 * down. A query finds the action's row by name and then asks Input, so it reflects the last
 * beginFrame(). define() adds rows, rebind() and the two resets alter the keys in them, and
 * version() exposes a counter by which a caller can notice a change. code() and fromCode()
 * translate keys to and from the numbers that settings store.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zk {
namespace {

std::vector<KeyBindings::Action> engineActions() {
    return {
        {"walkForward", "Walk forward", Key::W, Key::W, Key::Up},
        {"walkBack", "Walk back", Key::S, Key::S, Key::Down},
        {"turnLeft", "Turn left", Key::A, Key::A, Key::Left},
        {"turnRight", "Turn right", Key::D, Key::D, Key::Right},
        {"flyUp", "Fly up", Key::Space, Key::Space, Key::Unknown},
        {"flyDown", "Fly down", Key::LeftShift, Key::LeftShift, Key::Q},
    };
}

std::vector<KeyBindings::Action>& table() {
    static std::vector<KeyBindings::Action> t = engineActions();
    return t;
}

unsigned& changes() {
    static unsigned n = 0;
    return n;
}

// The pointer goes into the table's vector, so it holds only until define() adds an action or
// reset() replaces the table.
KeyBindings::Action* findMutable(std::string_view name) {
    for (auto& a : table())
        if (a.name == name) return &a;
    return nullptr;
}

// A second key counts while no action has it as its own.
bool secondFree(Key k) {
    if (k == Key::Unknown) return false;
    for (const auto& a : table())
        if (a.key == k) return false;
    return true;
}

// The named keys' numbers; everything named by one character is stored as that character.
struct Named {
    const char* name;
    int code;
};
// Saved settings contain these numbers, so an entry must keep its number and a new key needs an
// unused one. The names must match what keyName() returns.
constexpr std::array<Named, 16> kNamed{{{"escape", 1001},
                                        {"return", 1002},
                                        {"space", 1003},
                                        {"backspace", 1004},
                                        {"tab", 1005},
                                        {"up", 1006},
                                        {"down", 1007},
                                        {"left", 1008},
                                        {"right", 1009},
                                        {"shift", 1010},
                                        {"control", 1011},
                                        {"f1", 1012},
                                        {"f2", 1013},
                                        {"f3", 1014},
                                        {"f11", 1015},
                                        {"unknown", 0}}};

} // namespace

const std::vector<KeyBindings::Action>& KeyBindings::actions() { return table(); }

const KeyBindings::Action* KeyBindings::find(std::string_view name) { return findMutable(name); }

void KeyBindings::define(std::string name, std::string label, Key defaultKey, Key second) {
    if (Action* a = findMutable(name)) {
        // Tested before defaultKey is overwritten below. An action still on its old default W
        // moves to the new default, while one the player put on T stays on T.
        if (a->key == a->defaultKey) a->key = defaultKey;
        a->label = std::move(label);
        a->defaultKey = defaultKey;
        a->second = second;
        return;
    }
    table().push_back({std::move(name), std::move(label), defaultKey, defaultKey, second});
    ++changes();
}

Key KeyBindings::key(std::string_view action) {
    const Action* a = find(action);
    return a ? a->key : Key::Unknown;
}

bool KeyBindings::held(std::string_view action) {
    const Action* a = find(action);
    if (!a) return false;
    // Once turnLeft is rebound to Up, secondFree(Up) is false and Up no longer walks forward,
    // though W still does.
    return (a->key != Key::Unknown && Input::getKey(a->key)) || (secondFree(a->second) && Input::getKey(a->second));
}

bool KeyBindings::pressed(std::string_view action) {
    const Action* a = find(action);
    if (!a) return false;
    // Either key sets this by itself, so pressing the second while the first is held counts as a
    // new press.
    return (a->key != Key::Unknown && Input::getKeyDown(a->key)) ||
           (secondFree(a->second) && Input::getKeyDown(a->second));
}

bool KeyBindings::bindable(Key k) {
    switch (k) {
    case Key::Unknown:
    case Key::Escape:
    case Key::Tab:
    case Key::Return:
    case Key::F1:
    case Key::F2:
    case Key::F3:
    case Key::F11:
    case Key::Count: return false;
    default: return true;
    }
}

bool KeyBindings::rebind(std::string_view action, Key k) {
    Action* a = findMutable(action);
    if (!a || !bindable(k)) return false;
    // Runs before a->key changes, because the other action takes the old key: moving walkForward
    // from W to S first puts walkBack on W.
    for (Action& other : table())
        if (&other != a && other.key == k) other.key = a->key;
    a->key = k;
    ++changes();
    return true;
}

void KeyBindings::resetToDefaults() {
    for (Action& a : table()) a.key = a.defaultKey;
    ++changes();
}

// Also drops the actions that define() added, which resetToDefaults() keeps.
void KeyBindings::reset() {
    table() = engineActions();
    ++changes();
}

unsigned KeyBindings::version() { return changes(); }

std::string KeyBindings::displayName(Key k) {
    std::string s = keyName(k);
    if (s == "control") return "Ctrl";
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.size() > 1 && s[0] != 'F') // "Space", "Shift", "Up"; "F1" as it is
        for (std::size_t i = 1; i < s.size(); ++i)
            s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    return s;
}

int KeyBindings::code(Key k) {
    const std::string_view name = keyName(k);
    // W is stored as 119, the character code of "w", while Up gets 1006 from the table.
    if (name.size() == 1) return static_cast<unsigned char>(name[0]);
    for (const Named& n : kNamed)
        if (name == n.name) return n.code;
    return 0;
}

Key KeyBindings::fromCode(int code) {
    if (code <= 0) return Key::Unknown;
    // keyFromName() ignores case, so 87 and 119 both give W. Codes from 128 up are looked up in
    // kNamed, and a number not found there gives Unknown.
    if (code < 128) return keyFromName(std::string(1, static_cast<char>(code)));
    for (const Named& n : kNamed)
        if (n.code == code) return keyFromName(n.name);
    return Key::Unknown;
}

} // namespace zk
