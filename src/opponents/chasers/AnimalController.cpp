#include "opponents/chasers/AnimalController.h"

#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr float kBloodPerKill = 0.4f;
} // namespace

ZK_DEFINE_TYPE(AnimalController, "AnimalController")

void AnimalController::describe(TypeBuilder<AnimalController>& t) {
    t.field("lives", &AnimalController::lives);
    t.field("dieEffect", &AnimalController::dieEffect, Required);
}

void AnimalController::update() {
    if (lives > 0) return;
    ++TimeController::animalCounter;
    PlayerHealthSystem::bloodLife += kBloodPerKill;
    // Counted once: nothing missing in the scene may keep a dead animal around to count again.
    GameObject* manager = world().find("GameManager");
    const Transform& self = transform();
    if (dieEffect) world().instantiate(dieEffect, self.position(), self.rotation(), manager ? &manager->transform() : nullptr);
    world().destroy(gameObject());
}

} // namespace zk
