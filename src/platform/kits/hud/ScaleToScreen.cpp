/*
 * Takes the object's depth in camera space and sets its local x and y scale to the view's size
 * there, leaving z alone. With no camera, or a depth of zero or less, the old scale stays.
 */
#include "platform/kits/hud/ScaleToScreen.h"

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeBuilder.h"

#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(ScaleToScreen, "ScaleToScreen")

void ScaleToScreen::describe(TypeBuilder<ScaleToScreen>& t) { t.field("margin", &ScaleToScreen::margin); }

void ScaleToScreen::lateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 local = cam->transform().inverseTransformPoint(transform().position());
    if (local.z <= 0) return;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float h = 2 * local.z * cam->tanHalfVertical(aspect) * margin;
    const float w = h * aspect;
    const Vec3 s = transform().localScale();
    transform().setLocalScale({w, h, s.z});
}

} // namespace zk
