/*
 * Registers each mission action with an id, a label and a default key; buttons find their keys by
 * id, so a renamed id loses its shortcut.
 */
#include "game/GameKeys.h"

#include "platform/input/KeyBindings.h"

namespace zk {

void defineGameKeys() {
    KeyBindings::define("punch", "Punch", Key::J);
    KeyBindings::define("jab", "Jab", Key::L);
    KeyBindings::define("kick", "Kick", Key::K);
    KeyBindings::define("gun", "Draw the gun", Key::G);
    KeyBindings::define("fire", "Fire", Key::F);
    KeyBindings::define("car", "Car or robot", Key::C);
    KeyBindings::define("fly", "Fly or land", Key::V);
    KeyBindings::define("getin", "Get in the car", Key::E);
}

} // namespace zk
