#pragma once
// The gunner projectile launcher. Its shared flag shields the player from enemy gunners while a
// launcher in tank mode says the shot is blocked.
namespace zk {

class FireController {
public:
    // While set, enemy gunners that attack the player do not lower its health. Cleared when a
    // launcher starts.
    static inline bool behiendTheHouse = false;
};

} // namespace zk
