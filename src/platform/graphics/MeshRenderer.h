#pragma once
// Draws one primitive mesh (box, sphere, cylinder, capsule, cone, plane) with a material, in
// the object's transform. Composite models (robots, cars, buildings) are trees of these in
// templates. Headless runs keep the component and draw nothing.
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Cone, Plane };
bool primitiveFromName(std::string_view name, PrimitiveMesh& out);

class MeshRenderer final : public Component {
    ZK_TYPE(MeshRenderer)
    std::string mesh = "box";  // a primitive's name
    Material material;         // by name from data/materials.json
    Color color{1, 1, 1, 1};   // multiplies the material's colour
    bool castShadows = true;

    static void describe(TypeBuilder<MeshRenderer>& t);
    void onEnable() override;
    void onDisable() override;
    PrimitiveMesh primitive() const;
};

} // namespace zk
