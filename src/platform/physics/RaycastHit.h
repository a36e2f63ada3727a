#pragma once
// The result of a ray cast: the collider hit, where, the surface normal there (facing the ray's
// origin) and the distance along the ray.
#include "platform/core/Math.h"

namespace zk {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, if it has one
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

} // namespace zk
