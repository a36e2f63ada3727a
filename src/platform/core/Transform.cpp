/*
 * Keeps a tree of local poses and works out world poses on demand. Local setters store a value and
 * call markDirty(), which spreads down to the children; reading localToWorld() or rotation() runs
 * clean() when needed, which asks the parent first and so cleans the ancestors too. World setters
 * convert their argument into the parent's space and go through the local ones.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace zk {

ZK_DEFINE_TYPE(Transform, "Transform")

void Transform::markDirty() {
    // Every write moves the version, so whoever compares it sees each change, even one made
    // before anybody read the pose.
    ++version_;
    if (watcher_ && !moveHeard_) {
        moveHeard_ = true;
        watcher_->transformMoved(*this);
    }
    // A dirty transform has dirty descendants: cleaning any of them would have cleaned it first.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::watch(TransformWatcher& w) {
    watcher_ = &w;
    ++watches_;
}

void Transform::unwatch() {
    // With two watches, the first call leaves one and keeps the watcher, the second forgets it. A
    // surplus call at zero does nothing, where a decrement would wrap the unsigned count.
    if (watches_ == 0 || --watches_ > 0) return;
    watcher_ = nullptr;
    moveHeard_ = false;
}

// A write of the value already there still marks the pose (physics hears of every write), but
// only a new value counts as a move that a picture would show.
void Transform::setLocalPosition(const Vec3& p) {
    if (p != localPosition_) ++moves_;
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (n != localRotation_) ++moves_;
    localRotation_ = n;
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    if (s != localScale_) ++moves_;
    localScale_ = s;
    markDirty();
}

void Transform::clean() const {
    // Applies scale, then rotation, then position. With scale 2, a yaw of 90 and position (10, 0,
    // 0), the local point (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        world_ = parent_->localToWorld() * local;
        // Tracked apart from the matrix, whose axes also carry scale.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setPosition(const Vec3& p) {
    // Undoes the parent's scale as well: under an unrotated parent at (10, 0, 0) with scale 2, the
    // world point (14, 0, 0) is stored as (2, 0, 0).
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores the rotations between levels, so it is an approximation
    // where a turned child sits under an unevenly scaled parent.
    for (Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& euler, Space space) {
    const Quat q = quatFromEuler(euler);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return; // a transform cannot become its own descendant
    ++moves_;
    // Read before parent_ changes, because the old world pose cannot be worked out afterwards.
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 becomes 3. On an axis where the parent's
        // scale is 0, the world value is taken as the local one to avoid the division.
        localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
        markDirty();
        setPosition(p);
        setRotation(r);
    } else {
        markDirty();
    }
    gameObject().onParentChanged();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    // Takes the first child with a matching name and does not go back: if two children are named a
    // and just the second has a child b, a/b gives nullptr. An empty path gives this transform.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

} // namespace zk
