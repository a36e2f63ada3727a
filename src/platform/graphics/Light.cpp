/*
 * Keeps the render list of lights in step with the enabled ones: a light joins it on enable and
 * leaves on disable. Describe ties each field name to its member, so a new field needs an entry
 * there.
 */
#include "platform/graphics/Light.h"

#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"

namespace zk {

ZK_DEFINE_TYPE(Light, "Light")

void Light::onEnable() { RenderList<Light>::add(this); }
void Light::onDisable() { RenderList<Light>::remove(this); }

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("ambient", &Light::ambient);
    t.field("skyTop", &Light::skyTop);
    t.field("skyHorizon", &Light::skyHorizon);
    t.field("ground", &Light::ground);
    t.field("shadows", &Light::shadows);
}

} // namespace zk
