/*
 * Lets an object walk the mesh by holding its settings and passing its requests to the NavSystem
 * it has joined. onEnable joins the world's system if there is one; onDisable and onDestroy leave
 * it. In between, requests and queries go through system_, and without one they answer false, zero
 * velocity or kUnknownDistance. Setters store the value first and push it second, so a setting
 * made outside a system is still kept.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"

namespace zk {

ZK_DEFINE_TYPE(NavMeshAgent, "NavMeshAgent")

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed_);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed_);
    t.field("acceleration", &NavMeshAgent::acceleration_);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance_);
    t.field("radius", &NavMeshAgent::radius_);
    t.field("height", &NavMeshAgent::height_);
    t.field("autoBraking", &NavMeshAgent::autoBraking_);
    t.field("updateRotation", &NavMeshAgent::updateRotation_);
}

void NavMeshAgent::onEnable() {
    if (NavSystem* s = world().system<NavSystem>()) s->join(*this);
}

void NavMeshAgent::onDisable() {
    if (system_) system_->leave(*this);
}

void NavMeshAgent::onDestroy() {
    if (system_) system_->leave(*this);
}

bool NavMeshAgent::setDestination(const Vec3& target) { return system_ && system_->requestDestination(*this, target); }

void NavMeshAgent::resetPath() {
    if (system_) system_->resetPath(*this);
}

bool NavMeshAgent::warp(const Vec3& position) { return system_ && system_->warp(*this, position); }

// False while a search is running, even when a destination is set.
bool NavMeshAgent::hasPath() const { return hasDestination_ && isOnNavMesh() && !pathPending(); }
bool NavMeshAgent::pathPending() const { return system_ && system_->pathPending(*this); }
float NavMeshAgent::remainingDistance() const { return system_ ? system_->remainingDistance(*this) : kUnknownDistance; }
Vec3 NavMeshAgent::velocity() const { return system_ ? system_->velocity(*this) : Vec3(0); }
bool NavMeshAgent::isOnNavMesh() const { return system_ && system_->isOnNavMesh(*this); }

void NavMeshAgent::setIsStopped(bool stopped) {
    stopped_ = stopped;
    paramsChanged();
}

void NavMeshAgent::setSpeed(float s) {
    speed_ = s < 0 ? 0 : s;
    speedLimit_ = speed_;
    paramsChanged();
}

void NavMeshAgent::setAcceleration(float a) {
    acceleration_ = a < 0 ? 0 : a;
    paramsChanged();
}

void NavMeshAgent::setRadius(float r) {
    radius_ = r < 0 ? 0 : r;
    paramsChanged();
}

// Zero is raised as well as negatives, unlike for speed and radius: 0 and -1 both become 0.01, so
// the height stays positive.
void NavMeshAgent::setHeight(float h) {
    height_ = h <= 0 ? 0.01f : h;
    paramsChanged();
}

// Must run after the field is stored, since the system receives the whole agent and not the
// changed value.
void NavMeshAgent::paramsChanged() {
    if (system_) system_->pushParams(*this);
}

} // namespace zk
