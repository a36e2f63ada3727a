#pragma once
// Lays out a low-poly city under its object when it wakes: a square grid of blocks separated by
// roads (asphalt with dashed centre lines), each block a raised pavement carrying buildings, a
// park or an open plaza, with street lamps and trees along the kerbs. Everything it makes is an
// ordinary child object with MeshRenderers; every solid part has a static BoxCollider, so ray
// casts and the navigation mesh (built from the static colliders once the scene has loaded) see
// the city.
//
// The same fields give the same city on every run and machine: the builder draws from its own
// generator seeded by `seed`, never from the game's Random. The city is centred on the object;
// the grid has roads on all sides, so the outermost road rings the city. Building it again (a
// second build() call) replaces what the last one made.
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class CityBuilder final : public Component {
    ZK_TYPE(CityBuilder)
    int seed = 1;
    int blocksAcross = 8;
    float blockSize = 40;     // a block's side, pavement included
    float roadWidth = 10;
    float pavementWidth = 3;  // the walkway round each block, kept free of buildings
    float kerbHeight = 0.15f; // low enough for agents and wheels to step onto
    float minHeight = 6;      // building heights; the centre of the city builds taller
    float maxHeight = 42;
    float parkChance = 0.08f;
    float plazaChance = 0.06f;
    bool centralPlaza = true; // the blocks round the middle crossing are one open square
    float windowChance = 0.75f;
    std::string buildingTag = "crash"; // the flying car's sensors treat this tag as an obstacle
    std::string groundTag;             // of the ground and the pavements (shells vanish on it); empty: none
    float groundSize = 1200;           // the grass beyond the outer road

    std::vector<Material> buildingMaterials{{"buildingCream"}, {"buildingBrick"}, {"buildingBlue"},
                                            {"buildingTeal"},  {"buildingGray"},  {"buildingPeach"}};
    Material groundMaterial{"ground"};
    Material roadMaterial{"road"};
    Material lineMaterial{"roadLine"};
    Material pavementMaterial{"pavement"};
    Material plazaMaterial{"plaza"};
    Material parkMaterial{"grass"};
    Material roofMaterial{"roof"};
    Material windowMaterial{"window"};
    Material trunkMaterial{"treeTrunk"};
    Material leavesMaterial{"treeLeaves"};
    Material lampMaterial{"metalDark"};
    Material lampLightMaterial{"lampLight"};

    enum class BlockKind { Buildings, Park, Plaza };

    static void describe(TypeBuilder<CityBuilder>& t);
    void awake() override;
    void build();

    // Layout, in the builder object's local frame (no rotation or scale assumed).
    // The side of the whole grid, outer roads included.
    float extent() const;
    // Centre of block (column, row), columns along +X and rows along +Z, from 0.
    Vec3 blockCenter(int column, int row) const;
    // Centre line of road k (0..blocksAcross) across X (a road running along Z) or Z.
    float roadCenter(int k) const;
    // What the last build put on each block, row-major (row * blocksAcross + column).
    const std::vector<BlockKind>& blockKinds() const { return kinds_; }
    int buildingCount() const { return buildings_; }

private:
    std::vector<BlockKind> kinds_;
    int buildings_ = 0;
    Ref<GameObject> built_;
};

} // namespace zk
