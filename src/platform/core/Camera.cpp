/*
 * Keeps the list of enabled cameras, finds the main one and converts between world space, eye
 * space and screen pixels. The projection matrix and both point conversions take their view angle
 * from tanHalfVertical(), so picking follows the same widening as drawing.
 */
#include "platform/core/Camera.h"

#include "platform/core/Screen.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(Camera, "Camera")

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("minAspect", &Camera::minAspect);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("depth", &Camera::depth);
    t.field("background", &Camera::background);
}

namespace {
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> v;
    return v;
}
} // namespace

const std::vector<Camera*>& Camera::allEnabled() { return enabledCameras(); }

void Camera::onEnable() { enabledCameras().push_back(this); }

void Camera::onDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
    World* w = World::current();
    if (!w) return nullptr;
    // Cheap: the tag index holds only the tagged objects.
    static thread_local std::vector<GameObject*> tagged;
    w->findAllWithTag("MainCamera", tagged);
    for (GameObject* o : tagged)
        if (auto* c = o->getComponent<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

Mat4 Camera::viewMatrix() const {
    // Our world is left-handed (+Z forward); GL's eye space looks down -Z, so mirror Z.
    const Transform& t = transform();
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // A point 5 units ahead has z = 5 in camera space and -5 after the mirror. The transform's
    // scale plays no part in world.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

float Camera::tanHalfVertical(float aspect) const {
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // With 60 degrees, minAspect 1.5 and aspect 0.75, the tangent grows from 0.577 to 1.155; times
    // 0.75 that is 0.866, the same half width as 0.577 at 1.5.
    return aspect > 0 && aspect < minAspect ? t * minAspect / aspect : t;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(2 * std::atan(tanHalfVertical(aspect)), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(const Vec2& pixel) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float ndcX = pixel.x / w * 2 - 1, ndcY = pixel.y / h * 2 - 1;
    const float tanHalf = tanHalfVertical(w / h);
    // At depth 1 the side offsets are plain tangents; the centre of the screen gives (0, 0, 1).
    const Vec3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1);
    const Transform& t = transform();
    Ray r;
    r.direction = glm::normalize(t.rotation() * local);
    r.origin = t.position() + r.direction * nearClipPlane;
    return r;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 local = transform().inverseTransformDirection(world - transform().position());
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float tanHalf = tanHalfVertical(w / h);
    // In the camera's own plane the division below would be by almost zero, so the screen centre
    // with depth 0 is returned.
    if (std::fabs(local.z) < 1e-6f) return {w * 0.5f, h * 0.5f, 0};
    // Behind the camera the negative z mirrors both x and y, so callers must check the returned z
    // before using them.
    const float ndcX = local.x / (local.z * tanHalf * (w / h)), ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1) * 0.5f * w, (ndcY + 1) * 0.5f * h, local.z};
}

} // namespace zk
