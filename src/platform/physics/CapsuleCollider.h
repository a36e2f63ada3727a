#pragma once
// A capsule around `center` along a local axis (direction 0 X, 1 Y, 2 Z). `height` is the whole
// length, caps included; a height under twice the radius makes a sphere. The radius scales with
// the larger of the other two axes' scale.
#include "platform/physics/Collider.h"

namespace zk {

class CapsuleCollider final : public Collider {
    ZK_TYPE(CapsuleCollider)
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);

    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

} // namespace zk
