#pragma once
// A box of `size` around `center` (both in the object's local frame, scaled with it).
#include "platform/physics/Collider.h"

namespace zk {

class BoxCollider final : public Collider {
    ZK_TYPE(BoxCollider)
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    Vec3 size() const { return size_; }
    void setSize(const Vec3& size);

    static void describe(TypeBuilder<BoxCollider>& t);

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

} // namespace zk
