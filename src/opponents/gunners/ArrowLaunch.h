#pragma once
// The launch and the push that the archer and the gunner's launcher share. The arrow is made at
// the spawner and knows its owner at once, so it never sticks in the one that loosed it. Its one
// push comes after all frame updates, in the gunner's own frame: up by 12 a unit of distance
// and 45 a unit of height to climb, forward by the launcher's own force a unit of distance.
#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <optional>

namespace zk {

class GameObject;
class Transform;
class World;

Ref<GameObject> launchArrow(World& world, const Template& arrow, const Vec3& at, const Quat& facing,
                            GameObject& owner);

// Pushes the arrow towards the target of the Shooter beside `gunner` and gives the distance to
// it; nothing while there is no target, arrow or spawner, so the push waits for them.
std::optional<float> pushArrow(const GameObject& gunner, const Ref<GameObject>& arrow,
                               const Ref<Transform>& spawner, float forwardPerUnit);

} // namespace zk
