/*
 * Generates a whole city as child objects from a handful of sizes, chances and materials. awake()
 * calls build(), which removes the previous "CityLayout" object, then makes ground, boundary walls
 * and roads, and finally walks the blocks row by row, choosing a kind for each and filling it.
 * extent(), roadCenter() and blockCenter() supply the positions, so roads and blocks share one set
 * of formulas. Random choices come from a single generator consumed in loop order: adding,
 * removing or moving one draw changes everything generated after it. The block kinds and building
 * count are reset and refilled by each build.
 */
#include "platform/kits/city/CityBuilder.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace zk {

ZK_DEFINE_TYPE(CityBuilder, "CityBuilder")

void CityBuilder::describe(TypeBuilder<CityBuilder>& t) {
    // Registers the inputs of build() by name. The results (kinds_, buildings_, built_) are left
    // out because each build recomputes them.
    t.field("seed", &CityBuilder::seed);
    t.field("blocksAcross", &CityBuilder::blocksAcross);
    t.field("blockSize", &CityBuilder::blockSize);
    t.field("roadWidth", &CityBuilder::roadWidth);
    t.field("pavementWidth", &CityBuilder::pavementWidth);
    t.field("kerbHeight", &CityBuilder::kerbHeight);
    t.field("minHeight", &CityBuilder::minHeight);
    t.field("maxHeight", &CityBuilder::maxHeight);
    t.field("parkChance", &CityBuilder::parkChance);
    t.field("plazaChance", &CityBuilder::plazaChance);
    t.field("centralPlaza", &CityBuilder::centralPlaza);
    t.field("windowChance", &CityBuilder::windowChance);
    t.field("buildingTag", &CityBuilder::buildingTag);
    t.field("groundTag", &CityBuilder::groundTag);
    t.field("groundSize", &CityBuilder::groundSize);
    t.field("buildingMaterials", &CityBuilder::buildingMaterials);
    t.field("groundMaterial", &CityBuilder::groundMaterial);
    t.field("roadMaterial", &CityBuilder::roadMaterial);
    t.field("lineMaterial", &CityBuilder::lineMaterial);
    t.field("pavementMaterial", &CityBuilder::pavementMaterial);
    t.field("plazaMaterial", &CityBuilder::plazaMaterial);
    t.field("parkMaterial", &CityBuilder::parkMaterial);
    t.field("roofMaterial", &CityBuilder::roofMaterial);
    t.field("windowMaterial", &CityBuilder::windowMaterial);
    t.field("trunkMaterial", &CityBuilder::trunkMaterial);
    t.field("leavesMaterial", &CityBuilder::leavesMaterial);
    t.field("lampMaterial", &CityBuilder::lampMaterial);
    t.field("lampLightMaterial", &CityBuilder::lampLightMaterial);
}

namespace {

// Building heights are whole multiples of this, so window bands line up with floors.
constexpr float kFloorHeight = 3.2f;
constexpr float kDash = 3, kDashGap = 3;

// SplitMix64: tiny, fast and the same everywhere, unlike the standard distributions.
class CityRandom {
public:
    // The multiplication and offset spread neighbouring seeds far apart, so seeds 1 and 2 do not
    // start from adjacent states.
    explicit CityRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 of 64 bits, as many as a float represents exactly, so the division cannot
    // round up to 1.
    float value() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); } // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }
    // The upper bound is exclusive, which suits container indices. An empty range returns lo
    // without consuming a draw.
    int range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hiExclusive - lo));
    }
    // Consumes one draw whatever p is. As value() stays below 1, p = 1 always succeeds and p = 0
    // never does.
    bool chance(float p) { return value() < p; }

private:
    std::uint64_t state_;
};

// Sizes of the BoxCollider that wraps each primitive at unit scale.
Vec3 unitBounds(const std::string& mesh) {
    // These meshes are 2 high at scale 1, so their y scale is half the final height: a lamp pole
    // with y scale 2.5 stands 5 high and is centred at 2.5 to rest on its base.
    if (mesh == "cylinder" || mesh == "cone" || mesh == "capsule") return {1, 2, 1};
    if (mesh == "plane") return {1, 0.02f, 1};
    return {1, 1, 1};
}

// Creates the objects of the layout. group() makes an empty parent whose children are placed
// relative to it; part() makes a visible primitive with its own scale and, if solid, a collider.
struct Maker {
    World& world;

    GameObject& group(const std::string& name, Transform& parent, const Vec3& at = Vec3(0), float yaw = 0) {
        GameObject& o = world.createObject(name, &parent);
        o.transform().setLocalPosition(at);
        if (yaw != 0) o.transform().setLocalEulerAngles({0, yaw, 0});
        return o;
    }

    GameObject& part(const std::string& name, Transform& parent, const char* mesh, const Material& material,
                     const Vec3& at, const Vec3& scale, bool solid, bool shadows = true) {
        GameObject& o = world.createObject(name, &parent);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(scale);
        auto* r = o.addComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = material;
        r->castShadows = shadows;
        // The collider is sized for the unscaled mesh; the object's scale then stretches it along
        // with the mesh. Passing the final size here would apply the scale twice.
        if (solid) o.addComponent<BoxCollider>()->setSize(unitBounds(mesh));
        return o;
    }
};

} // namespace

// n blocks need n + 1 roads, as there is one on each outer side. With the defaults this is 8 * 40
// + 9 * 10 = 410. A blocksAcross below 1 counts as 1, as it does in build().
float CityBuilder::extent() const {
    const int n = std::max(blocksAcross, 1);
    return static_cast<float>(n) * blockSize + static_cast<float>(n + 1) * roadWidth;
}

// With the defaults road 0 lies at -205 + 5 = -200, and each further road is 50 on, so road 4
// passes through 0 and road 8 lies at 200.
float CityBuilder::roadCenter(int k) const {
    return -extent() / 2 + roadWidth / 2 + static_cast<float>(k) * (blockSize + roadWidth);
}

// With the defaults the first centre is -205 + 10 + 20 = -175 and the last, seven pitches of 50
// later, is 175. Indices are not checked against the grid.
Vec3 CityBuilder::blockCenter(int column, int row) const {
    const float pitch = blockSize + roadWidth;
    const float first = -extent() / 2 + roadWidth + blockSize / 2;
    return {first + static_cast<float>(column) * pitch, 0, first + static_cast<float>(row) * pitch};
}

// Fields are read at this moment; a change made afterwards shows up when build() is called again.
void CityBuilder::awake() { build(); }

void CityBuilder::build() {
    if (built_) world().destroy(*built_);
    kinds_.clear();
    buildings_ = 0;

    const int n = std::max(blocksAcross, 1);
    const float half = extent() / 2;
    // Widening through a signed type keeps negative seeds well defined: -1 becomes the largest
    // 64-bit value.
    CityRandom rng(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
    Maker make{world()};
    GameObject& city = make.group("CityLayout", transform());
    built_ = &city;
    Transform& root = city.transform();

    // Grass far beyond the city for the view; the solid part stops at a low wall a little past
    // the outer road, which keeps cars on the map and the navigation mesh small.
    const float walk = extent() + 2 * roadWidth;
    GameObject& ground = make.part("Ground", root, "plane", groundMaterial, Vec3(0), Vec3(groundSize, 1, groundSize), false, false);
    if (!groundTag.empty()) ground.setTag(groundTag);
    auto* floor = ground.addComponent<BoxCollider>();
    // With a y scale of 1, a box 1 high centred at -0.5 has its top exactly at ground level.
    floor->setCenter({0, -0.5f, 0});
    // Divided by groundSize because the object's scale multiplies it again: 430 / 1200 becomes 430
    // wide in the scene. groundSize must therefore not be zero.
    floor->setSize({walk / groundSize, 1, walk / groundSize});
    GameObject& walls = make.group("Boundary", root);
    // Sides 0 and 1 are the walls at +Z and -Z, sides 2 and 3 those at +X and -X. Walls are 1
    // thick and 1 longer than walk, so they meet at the corners without a gap.
    for (int side = 0; side < 4; ++side) {
        const float s = side % 2 == 0 ? 1.0f : -1.0f;
        const bool alongX = side < 2;
        const Vec3 at = alongX ? Vec3(0, 0.6f, s * walk / 2) : Vec3(s * walk / 2, 0.6f, 0);
        const Vec3 size = alongX ? Vec3(walk + 1, 1.2f, 1) : Vec3(1, 1.2f, walk + 1);
        make.part(fmt::format("Wall{}", side), walls.transform(), "box", pavementMaterial, at, size, true);
    }

    // Roads: one sheet of asphalt under the whole grid, the blocks stand on it as raised slabs.
    GameObject& roads = make.group("Roads", root);
    make.part("Asphalt", roads.transform(), "plane", roadMaterial, Vec3(0, 0.01f, 0), Vec3(extent(), 1, extent()), false, false);
    GameObject& lines = make.group("Lines", roads.transform());
    for (int k = 0; k <= n; ++k) {
        const float c = roadCenter(k);
        for (int span = 0; span < n; ++span) {
            // The x of a block centre depends on its column alone and equals the z of the same
            // row, so one number serves roads in both directions.
            const float mid = blockCenter(span, span).x;
            // Dashes run alongside blocks and leave the crossings bare. A side of 40 fits 40 / 6 =
            // 6 dashes, centred from -15 to 15 around mid, so the outer ends reach 16.5 of the
            // available 20. Each dash is an object of its own, two per pass, which makes 864 with
            // the defaults.
            const int dashes = std::max(1, static_cast<int>(blockSize / (kDash + kDashGap)));
            const float first = mid - static_cast<float>(dashes - 1) * (kDash + kDashGap) / 2;
            for (int d = 0; d < dashes; ++d) {
                const float along = first + static_cast<float>(d) * (kDash + kDashGap);
                make.part("Dash", lines.transform(), "plane", lineMaterial, Vec3(c, 0.03f, along), Vec3(0.3f, 1, kDash), false, false);
                make.part("Dash", lines.transform(), "plane", lineMaterial, Vec3(along, 0.03f, c), Vec3(kDash, 1, 0.3f), false, false);
            }
        }
    }

    const auto isCentral = [&](int column, int row) {
        if (!centralPlaza) return false;
        // An even count has four blocks round the middle crossing, an odd one a single middle
        // block: n = 8 gives lo 3 and hi 4, n = 5 gives 2 and 2.
        const int lo = (n - 1) / 2, hi = n / 2;
        return column >= lo && column <= hi && row >= lo && row <= hi;
    };
    const std::vector<Material> fallback{Material{"concrete"}};
    // Guarantees at least one entry, so the random index into the palette below is valid.
    const std::vector<Material>& palette = buildingMaterials.empty() ? fallback : buildingMaterials;

    GameObject& blocks = make.group("Blocks", root);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            BlockKind kind = BlockKind::Buildings;
            // One roll decides between all kinds. With the default chances, below 0.08 is a park,
            // from there to 0.14 a plaza, and the rest buildings; a central block ignores the roll
            // but still consumes it.
            const float roll = rng.value();
            if (isCentral(column, row)) kind = BlockKind::Plaza;
            else if (roll < parkChance) kind = BlockKind::Park;
            else if (roll < parkChance + plazaChance) kind = BlockKind::Plaza;
            // Pushed in loop order, which gives blockKinds() its row-major layout.
            kinds_.push_back(kind);

            const Vec3 centre = blockCenter(column, row);
            GameObject& block = make.group(fmt::format("Block_{}_{}", column, row), blocks.transform(), centre);
            Transform& b = block.transform();
            GameObject& pavement = make.part("Pavement", b, "box", pavementMaterial, Vec3(0, kerbHeight / 2, 0),
                                             Vec3(blockSize, kerbHeight, blockSize), true);
            if (!groundTag.empty()) pavement.setTag(groundTag);
            const float top = kerbHeight;
            const float inner = blockSize / 2 - pavementWidth; // half side of the area inside the walkway

            // Lamps face the road at the middle of each kerb; trees stand at the quarter points.
            const float kerbInset = 0.7f;
            for (int edge = 0; edge < 4; ++edge) {
                const float yaw = 90.0f * static_cast<float>(edge); // +Z, +X, -Z, -X
                // The same rotation supplies the outward and sideways directions for all four
                // edges, so one set of offsets serves them all. Lamps are turned by the yaw, which
                // makes their local +Z point at the road; with the defaults the light hangs 19.3 +
                // 1.1 = 20.4 from the centre, just past the kerb at 20.
                const Quat q = quatFromEuler({0, yaw, 0});
                const Vec3 out = q * Vec3(0, 0, 1), side = q * Vec3(1, 0, 0);
                const Vec3 lampAt = out * (blockSize / 2 - kerbInset) + Vec3(0, top, 0);
                GameObject& lamp = make.group("Lamp", b, lampAt, yaw);
                Transform& l = lamp.transform();
                make.part("Pole", l, "cylinder", lampMaterial, Vec3(0, 2.5f, 0), Vec3(0.16f, 2.5f, 0.16f), true);
                make.part("Arm", l, "box", lampMaterial, Vec3(0, 4.95f, 0.55f), Vec3(0.1f, 0.1f, 1.2f), false);
                make.part("Light", l, "box", lampLightMaterial, Vec3(0, 4.85f, 1.1f), Vec3(0.5f, 0.14f, 0.35f), false, false);

                // Parks and plazas get kerb trees without a draw; a building block draws once per
                // edge, so each edge has both its trees or neither.
                const bool leafy = kind != BlockKind::Buildings || rng.chance(0.6f);
                for (float t : {-0.25f, 0.25f}) {
                    if (!leafy) break;
                    const Vec3 at = out * (blockSize / 2 - 1.3f) + side * (t * blockSize) + Vec3(0, top, 0);
                    // One size factor scales the heights and widths of trunk and crown together,
                    // so they keep touching. At 1 the trunk ends at 1.8, while the sphere crown
                    // starts at 1.7 and the cone at 1.6.
                    const float s = rng.range(0.8f, 1.2f);
                    GameObject& tree = make.group("Tree", b, at);
                    Transform& tr = tree.transform();
                    make.part("Trunk", tr, "cylinder", trunkMaterial, Vec3(0, 0.9f * s, 0), Vec3(0.3f * s, 0.9f * s, 0.3f * s), true);
                    if (rng.chance(0.5f))
                        make.part("Crown", tr, "sphere", leavesMaterial, Vec3(0, 2.9f * s, 0), Vec3(2.4f * s), false);
                    else
                        make.part("Crown", tr, "cone", leavesMaterial, Vec3(0, 3.3f * s, 0), Vec3(2.2f * s, 1.7f * s, 2.2f * s), false);
                }
            }

            if (kind == BlockKind::Park) {
                make.part("Lawn", b, "plane", parkMaterial, Vec3(0, top + 0.01f, 0), Vec3(2 * inner, 1, 2 * inner), false, false);
                make.part("Path", b, "plane", pavementMaterial, Vec3(0, top + 0.02f, 0), Vec3(3, 1, 2 * inner), false, false);
                make.part("Path", b, "plane", pavementMaterial, Vec3(0, top + 0.02f, 0), Vec3(2 * inner, 1, 3), false, false);
                const int grid = 4;
                const float cell = 2 * inner / grid;
                for (int gx = 0; gx < grid; ++gx)
                    for (int gz = 0; gz < grid; ++gz) {
                        if (!rng.chance(0.75f)) continue;
                        // The position stays in the middle 40 percent of its cell, which keeps
                        // trees of neighbouring cells apart. With the defaults, cells are 8.5 wide
                        // and the trees nearest the middle stand at least 2.55 from it, so the
                        // path test below takes effect on smaller blocks.
                        const float x = -inner + cell * (static_cast<float>(gx) + rng.range(0.3f, 0.7f));
                        const float z = -inner + cell * (static_cast<float>(gz) + rng.range(0.3f, 0.7f));
                        if (std::fabs(x) < 2.5f || std::fabs(z) < 2.5f) continue; // keep the paths clear
                        const float s = rng.range(0.9f, 1.5f);
                        GameObject& tree = make.group("Tree", b, Vec3(x, top, z));
                        Transform& tr = tree.transform();
                        make.part("Trunk", tr, "cylinder", trunkMaterial, Vec3(0, 0.9f * s, 0), Vec3(0.3f * s, 0.9f * s, 0.3f * s), true);
                        make.part("Crown", tr, rng.chance(0.5f) ? "sphere" : "cone", leavesMaterial, Vec3(0, 3.1f * s, 0),
                                  Vec3(2.6f * s, 1.8f * s, 2.6f * s), false);
                    }
                continue;
            }
            if (kind == BlockKind::Plaza) {
                make.part("Square", b, "plane", plazaMaterial, Vec3(0, top + 0.01f, 0), Vec3(2 * inner, 1, 2 * inner), false, false);
                make.part("Inlay", b, "plane", pavementMaterial, Vec3(0, top + 0.02f, 0), Vec3(inner, 1, inner), false, false);
                // The central blocks are plazas too, but stay without fountains so that the middle
                // of the city remains open.
                if (!isCentral(column, row)) {
                    GameObject& fountain = make.group("Fountain", b, Vec3(0, top, 0));
                    Transform& f = fountain.transform();
                    make.part("Basin", f, "cylinder", pavementMaterial, Vec3(0, 0.4f, 0), Vec3(7, 0.4f, 7), true);
                    // As wide as 6.3 inside the basin's 7 and 0.05 higher, so the water surface
                    // shows above the basin with a rim round it.
                    make.part("Water", f, "cylinder", Material{"water"}, Vec3(0, 0.45f, 0), Vec3(6.3f, 0.4f, 6.3f), false, false);
                    make.part("Column", f, "cylinder", pavementMaterial, Vec3(0, 1.4f, 0), Vec3(0.8f, 1.4f, 0.8f), true);
                }
                continue;
            }

            // Buildings: the inner area cut into 2 or 3 lots each way.
            const int cols = rng.chance(0.55f) ? 2 : 3;
            const int rows = rng.chance(0.55f) ? 2 : 3;
            const float lotW = 2 * inner / static_cast<float>(cols), lotD = 2 * inner / static_cast<float>(rows);
            // Closeness to the city centre: 1 in the middle, 0 from half the extent outwards. The
            // min matters for corner blocks, which lie about 247 away with the defaults while half
            // is 205.
            const float towards = 1 - std::min(1.0f, glm::length(Vec2(centre.x, centre.z)) / half);
            for (int lx = 0; lx < cols; ++lx) {
                for (int lz = 0; lz < rows; ++lz) {
                    // Each draw has its own declarator, which fixes the order. Two draws among the
                    // arguments of one call could be evaluated in either order, depending on the
                    // compiler.
                    const float w = lotW * rng.range(0.7f, 0.9f), d = lotD * rng.range(0.7f, 0.9f);
                    // The shift uses at most 0.4 of the free width, while half of it lies on each
                    // side of a centred building. A tenth is thus left at either edge, and bodies
                    // on neighbouring lots cannot overlap.
                    const float x = -inner + lotW * (static_cast<float>(lx) + 0.5f) + rng.range(-0.4f, 0.4f) * (lotW - w);
                    const float z = -inner + lotD * (static_cast<float>(lz) + 0.5f) + rng.range(-0.4f, 0.4f) * (lotD - d);
                    // The power favours low buildings: a draw of 0.5 becomes about 0.33. In the
                    // centre that gives 6 + 36 * 0.33, about 17.9, rounded to 6 floors or 19.2; at
                    // the city's edge the factor 0.35 brings the same draw down to 3 floors.
                    const float tallness = std::pow(rng.value(), 1.6f) * (0.35f + 0.65f * towards);
                    const int floors = std::max(2, static_cast<int>(std::lround((minHeight + (maxHeight - minHeight) * tallness) / kFloorHeight)));
                    const float h = static_cast<float>(floors) * kFloorHeight;

                    GameObject& building = make.group("Building", b, Vec3(x, top, z));
                    Transform& bt = building.transform();
                    const Material& skin = palette[static_cast<std::size_t>(rng.range(0, static_cast<int>(palette.size())))];
                    GameObject& body = make.part("Body", bt, "box", skin, Vec3(0, h / 2, 0), Vec3(w, h, d), true);
                    // The tag goes on the body, not on the building group, because the body is the
                    // object that carries the collider.
                    if (!buildingTag.empty()) body.setTag(buildingTag);
                    make.part("Roof", bt, "box", roofMaterial, Vec3(0, h + 0.2f, 0), Vec3(w + 0.3f, 0.4f, d + 0.3f), false);
                    ++buildings_;

                    if (rng.chance(windowChance)) {
                        if (rng.chance(0.6f)) {
                            // Ribbon windows: one glowing band round the building per floor (every
                            // second floor on tall ones, to keep the object count down).
                            const int step = (floors + 7) / 8;
                            for (int f = 0; f + 1 < floors; f += step)
                                make.part("Windows", bt, "box", windowMaterial,
                                          Vec3(0, static_cast<float>(f) * kFloorHeight + 1.8f, 0), Vec3(w + 0.08f, 1.1f, d + 0.08f), false, false);
                        } else {
                            // Tall window columns on the two wider faces.
                            const bool alongX = w >= d;
                            const float faceW = alongX ? w : d;
                            const int count = std::clamp(static_cast<int>(faceW / 3.5f), 1, 4);
                            for (int c = 0; c < count; ++c) {
                                // Centres the columns in equal slices of the face: a width of 12
                                // gives 3 columns at -4, 0 and 4.
                                const float off = (static_cast<float>(c) + 0.5f) * faceW / static_cast<float>(count) - faceW / 2;
                                const Vec3 at(alongX ? off : 0, h / 2 + 0.8f, alongX ? 0 : off);
                                // Each box runs right through the body and sticks out 0.04 on both
                                // sides, so one object shows on two opposite faces. It reaches
                                // from 2.4 above the base to 0.8 below the top; the minimum of two
                                // floors keeps its height positive.
                                const Vec3 size = alongX ? Vec3(1.2f, h - 3.2f, d + 0.08f) : Vec3(w + 0.08f, h - 3.2f, 1.2f);
                                make.part("Windows", bt, "box", windowMaterial, at, size, false, false);
                            }
                        }
                    }
                    // With floors of 3.2 this means 9 floors or more (28.8). Such buildings skip
                    // the vent's draw altogether.
                    if (h > 28) {
                        make.part("Antenna", bt, "cylinder", lampMaterial, Vec3(0, h + 2.4f, 0), Vec3(0.15f, 2.2f, 0.15f), false);
                    } else if (rng.chance(0.5f)) {
                        // Staying within a quarter of the width and depth from the middle keeps
                        // the vent away from the roof's edge; its base is sunk 0.1 into the roof
                        // slab.
                        const float ax = rng.range(-0.25f, 0.25f) * w, az = rng.range(-0.25f, 0.25f) * d;
                        make.part("Vent", bt, "box", lampMaterial, Vec3(ax, h + 0.8f, az), Vec3(1.6f, 1.0f, 1.2f), false);
                    }
                }
            }
        }
    }
}

} // namespace zk
