/*
 * Hands the static type of the collider base, the four collider shapes, the rigid body and the
 * vehicle to the TypeRegistry in one call; a new physics component needs its header and its own
 * line here to be listed with them.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleBody.h"

namespace zk {

void registerPhysicsTypes() {
    // The base has no create: listed so that references may name it.
    TypeRegistry::add(Collider::staticType());
    TypeRegistry::add(BoxCollider::staticType());
    TypeRegistry::add(SphereCollider::staticType());
    TypeRegistry::add(CapsuleCollider::staticType());
    TypeRegistry::add(MeshCollider::staticType());
    TypeRegistry::add(Rigidbody::staticType());
    TypeRegistry::add(VehicleBody::staticType());
}

} // namespace zk
