#pragma once
// A text that shows the keys of some actions of the key bindings, as the player has bound them:
// "J   L   K" for `actions` "punch jab kick". It follows a rebind at once (the settings screen
// may be opened over the dialog that shows it). Needs a Text on its object.
#include "platform/core/Behaviour.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class KeyLegend final : public Behaviour {
    ZK_TYPE(KeyLegend)
public:
    std::string actions;        // names of actions, separated by spaces
    std::string joiner = "   "; // between two keys

    static void describe(TypeBuilder<KeyLegend>& t);
    // The keys' names joined, for `actions` as they are bound now.
    static std::string keysOf(const std::string& actions, const std::string& joiner);

    void onEnable() override;
    void update() override;

private:
    void show();
    unsigned shown_ = ~0u;
};

} // namespace zk
