#pragma once
// The strip along the foot of a level button that says the level is won and its best result
// (LevelResults::text). Made in code on the button the first time and updated after; it takes
// no pointer, so the button stays pressable through it. It goes after the button's own children,
// whose places by index (the lock, the wrong-robot marker) stay as they were.
#include <string>

namespace zk {

class GameObject;

class LevelBadge {
public:
    static constexpr const char* kName = "Result";
    // `height`: of the strip, which stands 4 units clear of the foot (2 when it is under 20).
    static void show(GameObject& button, const std::string& text, float height = 26);
    // The text shown on the button, empty when it has none.
    static std::string shown(const GameObject& button);
};

} // namespace zk
