/*
 * Schedules the object's removal once, in start(), so changing destroyTime after that no longer
 * moves the moment.
 */
#include "opponents/projectiles/destroyAnimal.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

ZK_DEFINE_TYPE(destroyAnimal, "destroyAnimal")

void destroyAnimal::describe(TypeBuilder<destroyAnimal>& t) { t.field("destroyTime", &destroyAnimal::destroyTime); }

void destroyAnimal::start() { world().destroy(gameObject(), destroyTime); }

} // namespace zk
