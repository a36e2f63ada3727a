#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with the world values cached
// behind a dirty flag. Children are ordered (child(i) is what designers mean by "child i").
// Every GameObject has exactly one Transform, created with it and destroyed with it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

enum class Space { Self, World };

class Transform;

// Hears of moves of the transforms it watches (the physics world, for colliders that stand still).
class TransformWatcher {
public:
    virtual void transformMoved(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
    ZK_TYPE(Transform)

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    Vec3 position() const { return Vec3(localToWorld()[3]); }
    void setPosition(const Vec3& p);
    Quat rotation() const {
        localToWorld();
        return worldRotation_;
    }
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorld() const {
        if (dirty_) clean();
        return world_;
    }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    void lookAt(const Transform& target, const Vec3& up = Vec3(0, 1, 0)) { lookAt(target.position(), up); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as designers expect when re-parenting in play.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;

    // Moves on each time the world pose changes; lets physics tell moved objects apart.
    std::uint32_t version() const { return version_; }
    // Moves on with every new value written to any transform's pose, and with every new parent:
    // nothing has moved anywhere while it stands still (the desktop player keeps a still
    // picture on the screen then). Writing the value a transform already has is no move.
    static std::uint64_t moves() { return moves_; }

    // A watcher hears of the first change to the world pose after it last called clearMoved(), so
    // a transform moved many times between two looks costs one call; a parent's move counts. Watches
    // are counted (one per collider on the object, say) and all of them must be by the same watcher.
    // The watcher cleans the pose (localToWorld()) before clearMoved(), or it would miss moves of a
    // parent that is still dirty.
    void watch(TransformWatcher& w);
    void unwatch();
    void clearMoved() { moveHeard_ = false; }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void clean() const; // works out the world values

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    std::uint32_t version_ = 0;
    TransformWatcher* watcher_ = nullptr;
    std::uint32_t watches_ = 0;
    bool moveHeard_ = false;
    static inline std::uint64_t moves_ = 0;
};

} // namespace zk
