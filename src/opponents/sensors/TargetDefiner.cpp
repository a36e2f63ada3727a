/*
 * Trigger entries set or clear the static target, and update() logs whatever it holds; a second
 * "ene1" arriving leaves the first in place.
 */
#include "opponents/sensors/TargetDefiner.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace zk {

ZK_DEFINE_TYPE(TargetDefiner, "TargetDefiner")

void TargetDefiner::update() {
    if (target) Log::info("{}", target->name());
}

void TargetDefiner::onTriggerEnter(Collider& other) {
    GameObject& met = other.gameObject();
    if (!met.compareTag("ene1")) target.reset();
    else if (!target) target = &met;
}

} // namespace zk
