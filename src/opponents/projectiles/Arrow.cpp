#include "opponents/projectiles/Arrow.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

namespace {
constexpr float kLifetime = 5;
} // namespace

ZK_DEFINE_TYPE(Arrow, "Arrow")

void Arrow::describe(TypeBuilder<Arrow>& t) { t.field("arrowOwner", &Arrow::arrowOwner); }

void Arrow::start() { world().destroy(gameObject(), kLifetime); }

void Arrow::onTriggerEnter(Collider& other) {
    GameObject& met = other.gameObject();
    if ((met.compareTag("Enemy") || met.compareTag("Knight")) && arrowOwner.get() != &met) {
        if (auto* body = getComponent<Rigidbody>()) {
            body->setVelocity(Vec3(0.0f));
            body->isKinematic = true;
        }
        transform().setParent(&met.transform());
    } else if (met.compareTag("Battle ground")) {
        world().destroy(gameObject());
    }
}

} // namespace zk
