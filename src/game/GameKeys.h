#pragma once
// The mission's keyboard actions, for the key bindings beside the engine's walk and flight:
// punch J, jab L, kick K, the gun G, fire F, car or robot C, fly or land V, get in the car E.
// The mission scene's buttons take their keys by these names (KeyShortcut), so the player can
// rebind them on the settings screen. Defined with the game's types.
namespace zk {

void defineGameKeys();

} // namespace zk
