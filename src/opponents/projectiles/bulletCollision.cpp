/*
 * Steps the object forward in each update and removes it by the timer set in start() or on
 * entering a matching character, whichever comes first.
 */
#include "opponents/projectiles/bulletCollision.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace zk {

namespace {
constexpr float kLifetime = 5;
constexpr float kStepPerFrame = 10;
} // namespace

ZK_DEFINE_TYPE(bulletCollision, "bulletCollision")

void bulletCollision::describe(TypeBuilder<bulletCollision>& t) {
    t.field("arrowOwner", &bulletCollision::arrowOwner);
}

void bulletCollision::start() { world().destroy(gameObject(), kLifetime); }

// No delta time enters here: at 60 frames a second this covers 600 units a second, at 30 only 300.
void bulletCollision::update() { transform().translate(Vec3(0, 0, kStepPerFrame), Space::Self); }

void bulletCollision::onTriggerEnter(Collider& other) {
    GameObject& met = other.gameObject();
    if ((met.compareTag("Player") || met.compareTag("Knight")) && arrowOwner.get() != &met)
        world().destroy(gameObject());
}

} // namespace zk
