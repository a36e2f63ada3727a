/*
 * Hands the static type of each graphics component to the TypeRegistry, one call per type, so a
 * further type needs a line of its own.
 */
#include "platform/graphics/GraphicsTypes.h"

#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"

namespace zk {
void registerGraphicsTypes() {
    TypeRegistry::add(MeshRenderer::staticType());
    TypeRegistry::add(Light::staticType());
    TypeRegistry::add(LineRenderer::staticType());
    TypeRegistry::add(ParticleEffect::staticType());
}
} // namespace zk
