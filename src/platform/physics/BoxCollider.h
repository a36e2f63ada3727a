#pragma once
// A box of `size` around `center` (both in the object's local frame, scaled with it).
#include "platform/physics/Collider.h"

namespace zk {

class BoxCollider final : public Collider {
    ZK_TYPE(BoxCollider)
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    static void describe(TypeBuilder<BoxCollider>& t);
};

} // namespace zk
