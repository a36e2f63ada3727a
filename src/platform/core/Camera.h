#pragma once
// A perspective camera. The main camera is the first active, enabled camera tagged "MainCamera";
// a disabled camera renders nothing. Screen points are pixels with the origin at the bottom left.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class Camera final : public Component {
    ZK_TYPE(Camera)
    float fieldOfView = 60;   // vertical, degrees
    // On a screen narrower than this aspect (width / height) the vertical view widens so that the
    // horizontal view stays what it is at this aspect: what is framed for a landscape screen is
    // not cut off at the sides in portrait. 0 keeps the vertical view on every screen.
    float minAspect = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;            // cameras render in rising depth
    Color background{0.45f, 0.62f, 0.85f, 1};

    static void describe(TypeBuilder<Camera>& t);
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allEnabled();
    void onEnable() override;
    void onDisable() override;

    // tan of half the vertical view on a screen of this aspect (minAspect applied).
    float tanHalfVertical(float aspect) const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Ray screenPointToRay(const Vec2& pixel) const;
    // x, y in pixels; z the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;
};

} // namespace zk
