#include "game/GameTypes.h"

#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "opponents/AnimalSpawner.h"
#include "opponents/EnemySpawner.h"
#include "opponents/PlayerSpawner.h"
#include "opponents/PoliceSpawner.h"
#include "opponents/TankSpawner.h"
#include "platform/core/TypeInfo.h"

namespace zk {
void registerGameTypes() {
    TypeRegistry::add(EnemySpawner::staticType());
    TypeRegistry::add(TankSpawner::staticType());
    TypeRegistry::add(PoliceSpawner::staticType());
    TypeRegistry::add(AnimalSpawner::staticType());
    TypeRegistry::add(PlayerSpawner::staticType());
    TypeRegistry::add(PlayerHealthSystem::staticType());
    TypeRegistry::add(PlayerDeath::staticType());
}
} // namespace zk
