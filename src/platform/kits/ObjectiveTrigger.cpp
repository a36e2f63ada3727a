/*
 * Two routes lead to reach(): update() notices that the watched object has gone, and
 * onTriggerEnter() matches the tag of what came in. Whichever comes first sets reached, and later
 * ones do nothing.
 */
#include "platform/kits/ObjectiveTrigger.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace zk {

ZK_DEFINE_TYPE(ObjectiveTrigger, "ObjectiveTrigger")

void ObjectiveTrigger::describe(TypeBuilder<ObjectiveTrigger>& t) {
    t.field("enteredBy", &ObjectiveTrigger::enteredBy);
    t.field("watched", &ObjectiveTrigger::watched);
    t.field("onReached", &ObjectiveTrigger::onReached);
    t.field("reached", &ObjectiveTrigger::reached);
}

void ObjectiveTrigger::start() { watching_ = static_cast<bool>(watched); }

void ObjectiveTrigger::update() {
    if (watching_ && !watched) reach();
}

void ObjectiveTrigger::onTriggerEnter(Collider& other) {
    if (!enteredBy.empty() && isActiveAndEnabled() && other.gameObject().compareTag(enteredBy)) reach();
}

void ObjectiveTrigger::reach() {
    if (reached) return;
    // Set before the event runs, so a handler that leads back here does not fire it twice.
    reached = true;
    onReached.invoke(*this, "onReached");
}

} // namespace zk
