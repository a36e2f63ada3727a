#pragma once
namespace zk {
// Lists MeshRenderer, Light, LineRenderer and ParticleEffect with the type registry.
void registerGraphicsTypes();
} // namespace zk
