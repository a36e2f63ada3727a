#pragma once
// What onCollisionEnter receives: the other collider and the contact points, seen from the
// receiving side (normals point from the other collider towards this one). The pointers are
// valid during the callback; keep Ref<> handles to hold on to anything longer.
#include "platform/core/Math.h"

#include <vector>

namespace zk {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float separation = 0; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if it has one
    // The other's velocity minus this one's, as they met.
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;
};

} // namespace zk
