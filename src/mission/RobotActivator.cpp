#include "mission/RobotActivator.h"

#include "mission/CustomContoller.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace zk {

ZK_DEFINE_TYPE(RobotActivator, "RobotActivator")

void RobotActivator::describe(TypeBuilder<RobotActivator>& t) { t.field("robot", &RobotActivator::robot, Required); }

void RobotActivator::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The trigger goes at the end of the frame; a second collider of the player entering in the
    // same step must not count the robot twice.
    if (used_) return;
    used_ = true;
    ++CustomContoller::robotActivatorCount;
    robot->setActive(true);
    Log::info("CustomContoller.robotActivatorCount{}", CustomContoller::robotActivatorCount);
    world().destroy(gameObject());
}

} // namespace zk
