/*
 * Turns triangle soup into a tiled Detour mesh, keeps it in a cache file and answers path,
 * nearest-point and ray queries on it. loadOrBuild hashes geometry and settings into a key, tries
 * the file of that name, and otherwise builds and saves. build sorts triangles and solids into
 * tiles, runs Recast on the tiles from several threads, then adds the results to the mesh on the
 * calling thread. A step that fails hands back an empty NavMesh, on which queries report failure.
 * The queries share one Detour query object that is written to while it searches, so findPath
 * calls on the same mesh must not overlap between threads.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Log.h"
#include "platform/nav/NavHash.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshImpl.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

namespace zk {
namespace {

// Bumped whenever the build pipeline changes what it makes from the same input, so that old
// caches are rebuilt instead of trusted.
constexpr std::uint64_t kBuildRevision = 2;
// The most search nodes one path search may use; a search that runs out of them ends with a
// partial path.
constexpr int kQueryNodes = 8192;
// Caps both the polygons of a path and the corners drawn from it, and so sizes both buffers in
// findPath.
constexpr int kMaxPathPolys = 2048;
// Detour's default filter passes only polygons that share a flag with its mask, so a polygon
// without any flag would be invisible to the queries below.
constexpr unsigned short kWalkableFlag = 1;
// Detour packs salt, tile and polygon into a 32-bit reference and wants 10 bits of salt.
constexpr int kRefBits = 22;

// Recast reports problems through its context; ours sends them to the game's log.
class BuildContext final : public rcContext {
public:
    // Logging stays on and timing goes off, since nothing here reads the timers.
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    // Only errors are passed on; Recast's progress messages and warnings are dropped. The message
    // is taken with its length.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::warn("navmesh build: {}", std::string_view(msg, static_cast<std::size_t>(len)));
    }
};

// One tile's bytes as allocated by Detour. There is no destructor: whoever holds the result must
// either give the data to a mesh or release it with dtFree.
struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
};

// Everything the tile builders read. build fills it before the threads start and nobody changes it
// afterwards, so it is shared without locks. It borrows the settings by pointer, and they must
// outlive it.
struct BuildInput {
    const NavSettings* settings = nullptr;
    std::vector<float> verts;            // x, y, z
    std::vector<int> tris;               // valid triangles only
    std::vector<unsigned char> areas;    // one a triangle
    std::vector<std::vector<int>> tileTris; // triangle indices overlapping each tile (with border)
    std::vector<Mat4> solidsToLocal;        // world to each solid's cube from -1 to 1
    std::vector<Vec4> solidBounds;          // each solid's x and z extent: min x, min z, max x, max z
    std::vector<std::vector<int>> tileSolids; // solid indices overlapping each tile (with border)
    float bmin[3]{}, bmax[3]{};
    int tilesX = 0, tilesZ = 0;
    // May be larger than the tile size in the settings, because build doubles it on big maps.
    int tileCells = 0;
    float tileWorld = 0;
};

// The number of bits needed to tell v things apart: 1 gives 0, 5 gives 3, 16 gives 4 and 17 gives
// 5.
int ilog2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Converts the settings from world units to voxels, leaving the bounds at zero for buildTile to
// fill. build also calls it for the border size alone, so the tile lists and the tiles themselves
// agree on the border.
rcConfig tileConfig(const BuildInput& in) {
    const NavSettings& s = *in.settings;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each rounding goes against the agent, so the mesh never promises more room than there is.
    // With 0.3 high cells, a height of 2 (6.67 cells) becomes 7 and a climb of 0.5 (1.67 cells)
    // becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The region settings are side lengths in cells while Recast wants areas: a side of 8 means 64
    // cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = in.tileCells;
    // Tiles see a little past their edges so that erosion and regions agree across seams.
    cfg.borderSize = cfg.walkableRadius + 3;
    // The grid covers the tile and its border on both sides: 64 cells with a border of 6 make 76.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // Recast takes a sampling distance of either 0, meaning no extra height samples, or at least
    // 0.9 cells, so anything smaller is turned into 0.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    return cfg;
}

// The columns of the heightfield whose centre line passes through a solid are filled over the
// height it has there, so no floor inside it stays open. The fill carries no area: merged with
// the solid's own top face it leaves the top walkable.
void fillSolids(const BuildInput& in, const std::vector<int>& solids, int walkableClimb, rcHeightfield& hf,
                rcContext& ctx) {
    for (int index : solids) {
        const Mat4& toLocal = in.solidsToLocal[static_cast<std::size_t>(index)];
        const Vec3 up(toLocal[1]);
        const Vec4& bounds = in.solidBounds[static_cast<std::size_t>(index)];
        // Clamps to the grid, so a solid wholly outside it still visits the edge columns. The slab
        // test below rejects those, because their centre lines miss the solid.
        const auto cell = [&](float w, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((w - origin) / hf.cs)), 0, count - 1);
        };
        const int x0 = cell(bounds.x, hf.bmin[0], hf.width), x1 = cell(bounds.z, hf.bmin[0], hf.width);
        const int z0 = cell(bounds.y, hf.bmin[2], hf.height), z1 = cell(bounds.w, hf.bmin[2], hf.height);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
                const float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
                // The centre line at height y is base + y * up in the solid's cube.
                const Vec3 base(toLocal * Vec4(cx, 0, cz, 1));
                // Cuts the vertical line with the three pairs of faces of the cube and keeps the
                // stretch inside them all. For an upright box centred at height 5 with half height
                // 2, up.y is 0.5 and base.y is -2.5, so the line is inside from (-1 + 2.5) / 0.5 =
                // 3 to (1 + 2.5) / 0.5 = 7.
                float lo = -FLT_MAX, hi = FLT_MAX;
                for (int k = 0; k < 3 && lo < hi; ++k) {
                    // The line runs parallel to this pair of faces, so dividing is out of the
                    // question: it is either between them at every height or, with |base| over 1,
                    // at none. Setting hi to lo empties the range and ends the loop.
                    if (std::fabs(up[k]) < 1e-9f) {
                        if (std::fabs(base[k]) > 1) hi = lo;
                        continue;
                    }
                    const float a = (-1 - base[k]) / up[k], b = (1 - base[k]) / up[k];
                    lo = std::max(lo, std::min(a, b));
                    hi = std::min(hi, std::max(a, b));
                }
                // The second test drops a stretch wholly below the grid, which the clamping would
                // otherwise turn into a span on the bottom cell.
                if (lo >= hi || hi <= hf.bmin[1]) continue;
                // Rounds outwards and keeps at least one cell, so a thin solid still fills
                // something. From 3 to 7 above the grid's floor, with cells 0.25 high, the span
                // goes from 12 to 28.
                const int smin = std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) / hf.ch)), 0,
                                            RC_SPAN_MAX_HEIGHT - 1);
                const int smax = std::clamp(static_cast<int>(std::ceil((hi - hf.bmin[1]) / hf.ch)), smin + 1,
                                            RC_SPAN_MAX_HEIGHT);
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                          RC_NULL_AREA, walkableClimb);
            }
        }
    }
}

// Recast's pipeline for one tile: voxelise, filter, regions, contours, polygons, detail,
// Detour tile data. Empty when nothing in the tile is walkable.
TileResult buildTile(const BuildInput& in, int tx, int tz, rcContext& ctx) {
    // Tiles are stored row by row, x running fastest, the same order in which build fills the
    // lists.
    const std::vector<int>& triIdx = in.tileTris[static_cast<std::size_t>(tz * in.tilesX + tx)];
    // A tile with solids but no triangles has no floor either, so it needs no look at the solids.
    if (triIdx.empty()) return {};
    rcConfig cfg = tileConfig(in);
    cfg.bmin[0] = in.bmin[0] + static_cast<float>(tx) * in.tileWorld;
    cfg.bmin[1] = in.bmin[1];
    cfg.bmin[2] = in.bmin[2] + static_cast<float>(tz) * in.tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + in.tileWorld;
    cfg.bmax[1] = in.bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + in.tileWorld;
    // The bounds grow by the same border that tileConfig added to width and height, so grid and
    // bounds keep matching. Without it erosion would not see walls just past the seam.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(triIdx.size() * 3);
    areas.reserve(triIdx.size());
    for (int t : triIdx) {
        const auto i = static_cast<std::size_t>(t);
        // Only the index triples are copied. They still point into the whole vertex list, which is
        // why the full vertex count goes to the rasteriser below.
        tris.insert(tris.end(), {in.tris[i * 3], in.tris[i * 3 + 1], in.tris[i * 3 + 2]});
        areas.push_back(in.areas[i]);
    }

    // Holds Recast's working objects, so that each early return below frees all of them.
    struct Owned {
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;
    if (!o.hf || !o.chf || !o.cset || !o.pmesh || !o.dmesh) return {};

    const int nverts = static_cast<int>(in.verts.size() / 3);
    if (!rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *o.hf, cfg.walkableClimb))
        return {};
    // Must come after the heightfield exists and before the compact one is built, since the
    // compact one is made from the spans as they stand then.
    fillSolids(in, in.tileSolids[static_cast<std::size_t>(tz * in.tilesX + tx)], cfg.walkableClimb, *o.hf, ctx);
    // Runs first because it can make a blocked span walkable when it is a low step above a
    // walkable one. The two filters after it may then take that back where there is a ledge or too
    // little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf)) return {};
    if (o.chf->spanCount == 0) return {};
    // Pulls the walkable area in by the agent's radius, so a path may treat the agent as a point
    // and still keep its body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return {};
    // The region builder reads this distance field, so it must be made after the erosion that
    // changes the area and before the regions.
    if (!rcBuildDistanceField(&ctx, *o.chf)) return {};
    if (!rcBuildRegions(&ctx, *o.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    if (!rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return {};
    if (o.cset->nconts == 0) return {};
    if (!rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return {};
    if (o.pmesh->npolys == 0) return {};
    if (!rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
        return {};
    // Detour numbers a tile's vertices with 16 bits. The tile is left out with a warning, and the
    // rest of the mesh is still built.
    if (o.pmesh->nverts >= 0xffff) {
        Log::warn("navmesh build: tile {},{} has too many vertices; left out", tx, tz);
        return {};
    }
    for (int i = 0; i < o.pmesh->npolys; ++i) {
        // Moves Recast's walkable area number to Detour's area 0; the flag on the next line is
        // what lets queries use the polygon.
        if (o.pmesh->areas[i] == RC_WALKABLE_AREA) o.pmesh->areas[i] = 0;
        o.pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams p{};
    p.verts = o.pmesh->verts;
    p.vertCount = o.pmesh->nverts;
    p.polys = o.pmesh->polys;
    p.polyAreas = o.pmesh->areas;
    p.polyFlags = o.pmesh->flags;
    p.polyCount = o.pmesh->npolys;
    p.nvp = o.pmesh->nvp;
    p.detailMeshes = o.dmesh->meshes;
    p.detailVerts = o.dmesh->verts;
    p.detailVertsCount = o.dmesh->nverts;
    p.detailTris = o.dmesh->tris;
    p.detailTriCount = o.dmesh->ntris;
    // These three are in world units, unlike the voxel counts in cfg.
    p.walkableHeight = in.settings->agentHeight;
    p.walkableRadius = in.settings->agentRadius;
    p.walkableClimb = in.settings->agentMaxClimb;
    p.tileX = tx;
    // Detour calls the second grid axis y; here it is the world's z.
    p.tileY = tz;
    p.tileLayer = 0;
    // The bounds come from the polygon mesh and not from cfg, whose bounds include the border.
    std::memcpy(p.bmin, o.pmesh->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, o.pmesh->bmax, sizeof(p.bmax));
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    TileResult r;
    if (!dtCreateNavMeshData(&p, &r.data, &r.size)) return {};
    return r;
}

// Each test is written so that NaN fails it. Cell sizes above 0.01 also keep the divisions in
// tileConfig from blowing up.
bool settingsSane(const NavSettings& s) {
    return s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentRadius >= 0 && s.agentHeight > 0 &&
           s.agentMaxClimb >= 0 && s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.tileSize >= 16 &&
           s.tileSize <= 1024 && s.regionMinSize >= 0 && s.regionMergeSize >= 0 && s.edgeMaxLength >= 0 &&
           s.edgeMaxError > 0;
}

// The mesh must be initialised before this. On failure the query stays in impl, whose destructor
// releases it.
bool initQuery(NavMesh::Impl& impl) {
    impl.query = dtAllocNavMeshQuery();
    return impl.query && dtStatusSucceed(impl.query->init(impl.mesh, kQueryNodes));
}

// Detour takes points as three floats in a row, which is how Vec3 lays out x, y and z.
const float* fp(const Vec3& v) { return &v.x; }

} // namespace

// The query goes first because it points at the mesh. A loaded mesh also uses tile bytes inside
// blob, which as a member is still alive while this body runs.
NavMesh::Impl::~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::isValid() const { return impl_ && impl_->mesh && impl_->query; }
bool NavMesh::fromCache() const { return impl_ && impl_->fromCache; }
std::uint64_t NavMesh::key() const { return impl_ ? impl_->key : 0; }

// An empty mesh answers with shared defaults, so the returned reference is valid either way.
const NavSettings& NavMesh::settings() const {
    static const NavSettings defaults;
    return impl_ ? impl_->settings : defaults;
}

// Counts slots with a header: the tile table is a power of two long, so 15 tiles sit in 16 slots
// and one stays empty. Tiles where nothing was walkable were not added at all.
int NavMesh::tileCount() const {
    if (!isValid()) return 0;
    const dtNavMesh& m = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    if (!isValid()) return 0;
    const dtNavMesh& m = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Whatever changes the built mesh has to be hashed here, or an old file would be taken for the new
// input. The thread count is left out because it does not change the result. The order of the
// folds matters: swapping two changes the key and so misses the existing files.
std::uint64_t NavMesh::cacheKey(const NavGeometry& g, const NavSettings& s) {
    std::uint64_t h = NavHash::combine(kBuildRevision, DT_NAVMESH_VERSION);
    h = NavHash::combine(h, NavMeshFile::kVersion);
    const auto f = [&](float v) {
        // Hashes the float's exact bits, so the slightest change of a setting gives another key; 0
        // and -0 differ as well.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        h = NavHash::combine(h, bits);
    };
    f(s.cellSize), f(s.cellHeight), f(s.agentRadius), f(s.agentHeight), f(s.agentMaxClimb), f(s.agentMaxSlope);
    f(s.edgeMaxLength), f(s.edgeMaxError), f(s.detailSampleDistance), f(s.detailSampleMaxError);
    for (int v : {s.tileSize, s.regionMinSize, s.regionMergeSize}) h = NavHash::combine(h, static_cast<std::uint32_t>(v));
    // The element count serves as the seed of each array's hash, and each array is folded in on
    // its own, so moving data from one to the next changes the key.
    h = NavHash::combine(h, NavHash::bytes(g.vertices.data(), g.vertices.size() * sizeof(Vec3), g.vertices.size()));
    h = NavHash::combine(h, NavHash::bytes(g.triangles.data(), g.triangles.size() * sizeof(int), g.triangles.size()));
    h = NavHash::combine(h, NavHash::bytes(g.solids.data(), g.solids.size() * sizeof(Mat4), g.solids.size()));
    return h;
}

// Pads the key to 16 hex digits, so 255 gives navmesh-00000000000000ff.bin.
std::string NavMesh::cacheFileName(std::uint64_t key) { return fmt::format("navmesh-{:016x}.bin", key); }

// Returns an empty mesh when the settings are out of range or nothing walkable comes out. The key
// is not set here; loadOrBuild does that.
NavMesh NavMesh::build(const NavGeometry& g, const NavSettings& s) {
    NavMesh result;
    if (!settingsSane(s)) {
        Log::warn("navmesh build: settings out of range (cell size {}, tile size {})", s.cellSize, s.tileSize);
        return result;
    }
    BuildInput in;
    in.settings = &s;
    in.verts.reserve(g.vertices.size() * 3);
    for (const Vec3& v : g.vertices) in.verts.insert(in.verts.end(), {v.x, v.y, v.z});

    // Keep only triangles that can be rasterised; mark the flat ones walkable either way up.
    const float walkableY = std::cos(s.agentMaxSlope * kDeg2Rad);
    const std::size_t nv = g.vertices.size();
    int skipped = 0;
    // One or two indices left over at the end of the list are ignored.
    for (std::size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
        const int a = g.triangles[t], b = g.triangles[t + 1], c = g.triangles[t + 2];
        const bool inRange = a >= 0 && b >= 0 && c >= 0 && static_cast<std::size_t>(a) < nv &&
                             static_cast<std::size_t>(b) < nv && static_cast<std::size_t>(c) < nv;
        if (!inRange) {
            ++skipped;
            continue;
        }
        const Vec3 &va = g.vertices[static_cast<std::size_t>(a)], &vb = g.vertices[static_cast<std::size_t>(b)],
                   &vc = g.vertices[static_cast<std::size_t>(c)];
        const Vec3 n = glm::cross(vb - va, vc - va);
        const float len = glm::length(n);
        // One sum stands in for nine tests, since a NaN or infinite coordinate makes it
        // non-finite. The length is tested as well because finite but huge corners can still
        // overflow in the cross product.
        if (!std::isfinite(len) || !std::isfinite(va.x + va.y + va.z + vb.x + vb.y + vb.z + vc.x + vc.y + vc.z)) {
            ++skipped;
            continue;
        }
        if (len <= 0) continue; // degenerate: nothing to rasterise
        in.tris.insert(in.tris.end(), {a, b, c});
        // |n.y| / len is the cosine of the slope. With a limit of 45 degrees the threshold is
        // 0.707: a 30 degree ramp has 0.866 and is walkable, a wall has 0 and is not. Steep
        // triangles are kept, because they still block the space they fill.
        in.areas.push_back(std::fabs(n.y) / len >= walkableY ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    if (skipped > 0) Log::warn("navmesh build: skipped {} triangles with bad indices or corners", skipped);
    if (in.areas.empty()) {
        Log::warn("navmesh build: no geometry");
        return result;
    }
    in.bmin[0] = in.bmin[1] = in.bmin[2] = FLT_MAX;
    in.bmax[0] = in.bmax[1] = in.bmax[2] = -FLT_MAX;
    // Only corners of kept triangles count, so a stray or non-finite vertex that none of them uses
    // cannot stretch the grid.
    for (int idx : in.tris)
        for (int k = 0; k < 3; ++k) {
            const float v = in.verts[static_cast<std::size_t>(idx) * 3 + static_cast<std::size_t>(k)];
            in.bmin[k] = std::min(in.bmin[k], v);
            in.bmax[k] = std::max(in.bmax[k], v);
        }
    // Headroom so that a flat floor still has a voxel column above it.
    in.bmax[1] += s.agentHeight;

    // A mesh has at most 2^12 tiles (so polygons keep 10 bits); big maps get bigger tiles.
    in.tileCells = s.tileSize;
    // Doubles the tile size until the tile count fits 12 bits. A map 5000 units square with 0.25
    // cells and 64-cell tiles starts at 313 x 313 tiles (17 bits), then 157 x 157 (15), 79 x 79
    // (13), and stops at 40 x 40 (11) with 512-cell tiles.
    for (;;) {
        in.tileWorld = static_cast<float>(in.tileCells) * s.cellSize;
        in.tilesX = std::max(1, static_cast<int>(std::ceil((in.bmax[0] - in.bmin[0]) / in.tileWorld)));
        in.tilesZ = std::max(1, static_cast<int>(std::ceil((in.bmax[2] - in.bmin[2]) / in.tileWorld)));
        if (ilog2Ceil(static_cast<unsigned>(in.tilesX * in.tilesZ)) <= 12) break;
        in.tileCells *= 2;
    }
    const int tileBits = ilog2Ceil(static_cast<unsigned>(in.tilesX * in.tilesZ));
    // Polygons get the bits the tiles leave free: 1600 tiles take 11, leaving 11, or 2048 polygons
    // a tile. A single tile would leave 22, but 16 is the limit.
    const int polyBits = std::min(16, kRefBits - tileBits);

    // Which triangles each tile rasterises, its border included.
    in.tileTris.resize(static_cast<std::size_t>(in.tilesX * in.tilesZ));
    const float border = static_cast<float>(tileConfig(in).borderSize) * s.cellSize;
    for (std::size_t t = 0; t < in.areas.size(); ++t) {
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* v = &in.verts[static_cast<std::size_t>(in.tris[t * 3 + static_cast<std::size_t>(k)]) * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        // Widened bounds may reach past the grid, hence the clamp. With tiles 16 wide and a border
        // of 1.5, a triangle from x = 14 to 15 covers 12.5 to 16.5 and goes to tiles 0 and 1,
        // although it lies wholly in tile 0.
        const auto cell = [&](float w, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((w - origin) / in.tileWorld)), 0, count - 1);
        };
        const int x0 = cell(lo[0] - border, in.bmin[0], in.tilesX), x1 = cell(hi[0] + border, in.bmin[0], in.tilesX);
        const int z0 = cell(lo[1] - border, in.bmin[2], in.tilesZ), z1 = cell(hi[1] + border, in.bmin[2], in.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                in.tileTris[static_cast<std::size_t>(z * in.tilesX + x)].push_back(static_cast<int>(t));
    }
    in.tileSolids.resize(in.tileTris.size());
    for (const Mat4& solid : g.solids) {
        const Mat4 toLocal = glm::inverse(solid);
        float sum = 0;
        // Inverting a matrix with a zero axis divides by zero, and a single infinite or NaN entry
        // in either matrix makes this sum non-finite.
        for (int c = 0; c < 4; ++c) sum += glm::dot(solid[c], solid[c]) + glm::dot(toLocal[c], toLocal[c]);
        if (!std::isfinite(sum)) continue; // flat or broken: its triangles are all there is of it
        Vec4 bounds(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (int i = 0; i < 8; ++i) {
            // All eight corners are needed, since a rotated box may have its extremes at any of
            // them.
            const Vec4 corner = solid * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
            bounds = Vec4(std::min(bounds.x, corner.x), std::min(bounds.y, corner.z), std::max(bounds.z, corner.x),
                          std::max(bounds.w, corner.z));
        }
        const auto tile = [&](float w, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((w - origin) / in.tileWorld)), 0, count - 1);
        };
        const int x0 = tile(bounds.x - border, in.bmin[0], in.tilesX),
                  x1 = tile(bounds.z + border, in.bmin[0], in.tilesX);
        const int z0 = tile(bounds.y - border, in.bmin[2], in.tilesZ),
                  z1 = tile(bounds.w + border, in.bmin[2], in.tilesZ);
        // Counts kept solids only, so it differs from the position in g.solids once one has been
        // skipped. It indexes solidsToLocal and solidBounds, which must grow together.
        const int index = static_cast<int>(in.solidsToLocal.size());
        in.solidsToLocal.push_back(toLocal);
        in.solidBounds.push_back(bounds);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) in.tileSolids[static_cast<std::size_t>(z * in.tilesX + x)].push_back(index);
    }

    const int tileCount = in.tilesX * in.tilesZ;
    std::vector<TileResult> tiles(static_cast<std::size_t>(tileCount));
    // hardware_concurrency may return 0 when it does not know. The cap of 8 holds only when the
    // settings name no thread count, and there are never more threads than tiles.
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const int threads = std::clamp(s.threads > 0 ? s.threads : static_cast<int>(std::min(hw, 8u)), 1, tileCount);
    std::atomic<int> next{0};
    // Each thread takes the next tile number from the counter and writes only that slot of tiles,
    // so no lock is needed. Each has its own context. With 5 tiles a row, number 13 is x = 3, z =
    // 2.
    const auto work = [&] {
        BuildContext ctx;
        for (int i; (i = next.fetch_add(1)) < tileCount;)
            tiles[static_cast<std::size_t>(i)] = buildTile(in, i % in.tilesX, i / in.tilesX, ctx);
    };
    {
        // The caller works too, so the pool holds one thread less. Leaving this block joins the
        // threads, and only after that may tiles be read.
        std::vector<std::jthread> pool;
        for (int i = 1; i < threads; ++i) pool.emplace_back(work);
        work();
    }

    auto impl = std::make_unique<Impl>();
    impl->settings = s;
    impl->mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    std::memcpy(params.orig, in.bmin, sizeof(params.orig));
    params.tileWidth = in.tileWorld;
    params.tileHeight = in.tileWorld;
    // Powers of two, matching the bits shared out above, so that Detour is left with at least 10
    // bits for the salt.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    bool ok = impl->mesh && dtStatusSucceed(impl->mesh->init(&params));
    int added = 0;
    // Added in grid order, whichever thread finished first, so the same input makes the same mesh.
    for (TileResult& t : tiles) {
        if (!t.data) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(t.data);
        // With DT_TILE_FREE_DATA the mesh owns the bytes once addTile succeeds. After a refusal
        // they are still ours and are freed below; the mesh then goes on without that tile.
        if (ok && header->polyCount <= params.maxPolys &&
            dtStatusSucceed(impl->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            ++added;
            t.data = nullptr;
        } else {
            dtFree(t.data);
            t.data = nullptr;
        }
    }
    if (!ok || added == 0 || !initQuery(*impl)) {
        Log::warn("navmesh build: nothing walkable in {} triangles", in.areas.size());
        return result;
    }
    result.impl_ = std::move(impl);
    return result;
}

// Writes the tiles in slot order together with the grid needed to initialise an equal mesh. The
// key must be set before this call, as it goes into the file.
bool NavMesh::save(const std::string& path) const {
    if (!isValid()) return false;
    const dtNavMesh& m = *impl_->mesh;
    const dtNavMeshParams* p = m.getParams();
    NavMeshFile::Grid grid;
    std::memcpy(grid.origin, p->orig, sizeof(grid.origin));
    grid.tileWidth = p->tileWidth;
    grid.tileHeight = p->tileHeight;
    grid.maxTiles = p->maxTiles;
    grid.maxPolys = p->maxPolys;
    std::vector<NavMeshFile::TileBytes> tiles;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header && t->dataSize > 0) tiles.push_back({t->data, t->dataSize});
    std::string error;
    if (!NavMeshFile::write(path, impl_->key, grid, tiles, error)) {
        Log::warn("navmesh cache {}: cannot write: {}", path, error);
        return false;
    }
    return true;
}

// The file knows only the key, so the settings of the mesh returned are left for loadOrBuild to
// fill in. Any failure drops impl with all it holds and returns an empty mesh, which makes
// loadOrBuild build again.
NavMesh NavMesh::load(const std::string& path, std::uint64_t expectedKey) {
    NavMesh result;
    auto impl = std::make_unique<Impl>();
    NavMeshFile::Grid grid;
    std::vector<NavMeshFile::TileSpan> spans;
    std::string error;
    if (!NavMeshFile::read(path, expectedKey, impl->blob, grid, spans, error)) {
        Log::warn("navmesh cache {}: {}; rebuilding", path, error);
        return result;
    }
    dtNavMeshParams params{};
    std::memcpy(params.orig, grid.origin, sizeof(params.orig));
    params.tileWidth = grid.tileWidth;
    params.tileHeight = grid.tileHeight;
    params.maxTiles = grid.maxTiles;
    params.maxPolys = grid.maxPolys;
    impl->mesh = dtAllocNavMesh();
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) {
        Log::warn("navmesh cache {}: tile grid refused; rebuilding", path);
        return result;
    }
    for (const auto& span : spans) {
        // The tile flags are 0 here, so Detour works on the bytes inside blob without copying or
        // freeing them. blob must therefore not be resized or released while the mesh lives.
        const auto* header = reinterpret_cast<const dtMeshHeader*>(impl->blob.data() + span.offset);
        // Detour would accept a tile with more polygons than its references can name.
        if (header->polyCount > params.maxPolys ||
            dtStatusFailed(impl->mesh->addTile(impl->blob.data() + span.offset, span.size, 0, 0, nullptr))) {
            Log::warn("navmesh cache {}: a tile was refused; rebuilding", path);
            return result;
        }
    }
    if (spans.empty() || !initQuery(*impl)) {
        Log::warn("navmesh cache {}: holds no tiles; rebuilding", path);
        return result;
    }
    impl->key = expectedKey;
    impl->fromCache = true;
    result.impl_ = std::move(impl);
    return result;
}

// An empty cacheDir turns off both reading and writing. A file that does not load is not an error:
// the mesh is built and written to the same path.
NavMesh NavMesh::loadOrBuild(const NavGeometry& geometry, const NavSettings& settings, const std::string& cacheDir) {
    const std::uint64_t key = cacheKey(geometry, settings);
    std::string path;
    if (!cacheDir.empty()) {
        namespace fs = std::filesystem;
        path = (fs::path(cacheDir) / cacheFileName(key)).string();
        std::error_code ec;
        // The error_code form does not throw; a path that cannot be looked at counts as missing.
        if (fs::exists(path, ec)) {
            NavMesh cached = load(path, key);
            if (cached.isValid()) {
                cached.impl_->settings = settings;
                return cached;
            }
        }
    }
    NavMesh built = build(geometry, settings);
    if (!built.isValid()) return built;
    // Has to happen before save, which writes the key into the file.
    built.impl_->key = key;
    if (!path.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cacheDir, ec);
        // The result is ignored on purpose: the mesh in memory is usable even when the file could
        // not be written, and save has logged why. A folder that could not be created ends up here
        // too.
        built.save(path);
    }
    return built;
}

// halfExtents is how far from the point to look along each axis. out is left as it was when
// nothing is found.
bool NavMesh::nearestPoint(const Vec3& point, Vec3& out, const Vec3& halfExtents) const {
    if (!isValid()) return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a reference of 0 when the box holds no polygon, so both have to
    // be checked.
    if (dtStatusFailed(impl_->query->findNearestPoly(fp(point), fp(halfExtents), &filter, &ref, nearest)) || !ref)
        return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it to get the corners. corners is cleared first and stays empty when the result is
// Invalid.
NavPathStatus NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!isValid()) return NavPathStatus::Invalid;
    const dtNavMeshQuery& q = *impl_->query;
    dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(q.findNearestPoly(fp(from), extents, &filter, &startRef, start)) || !startRef ||
        dtStatusFailed(q.findNearestPoly(fp(to), extents, &filter, &endRef, end)) || !endRef)
        return NavPathStatus::Invalid;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus st = q.findPath(startRef, endRef, start, end, &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return NavPathStatus::Invalid;
    // Detour also succeeds when it cannot reach the goal, with a chain to the nearest polygon it
    // found. The end is then moved onto that last polygon, so that the corners stop there instead
    // of heading for a point outside the chain.
    bool partial = polys[static_cast<std::size_t>(count - 1)] != endRef;
    if (partial) q.closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);
    std::vector<float> points(kMaxPathPolys * 3);
    int npoints = 0;
    if (dtStatusFailed(q.findStraightPath(start, end, polys.data(), count, points.data(), nullptr, nullptr, &npoints,
                                          kMaxPathPolys)))
        return NavPathStatus::Invalid;
    corners.reserve(static_cast<std::size_t>(npoints));
    for (int i = 0; i < npoints; ++i) {
        const float* p = &points[static_cast<std::size_t>(i) * 3];
        corners.emplace_back(p[0], p[1], p[2]);
    }
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Returns true only when a wall is hit. False means either a clear way, with hit filled in for the
// target, or no mesh to start from, with hit left at its defaults.
bool NavMesh::raycast(const Vec3& from, const Vec3& to, NavRaycastHit& hit) const {
    hit = {};
    if (!isValid()) return false;
    const dtNavMeshQuery& q = *impl_->query;
    dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    dtPolyRef startRef = 0;
    float start[3];
    if (dtStatusFailed(q.findNearestPoly(fp(from), extents, &filter, &startRef, start)) || !startRef) return false;
    dtRaycastHit r{};
    if (dtStatusFailed(q.raycast(startRef, start, fp(to), &filter, 0, &r))) return false;
    const Vec3 s(start[0], start[1], start[2]);
    const Vec3 d = to - s;
    // Distances are measured on the ground plane; height differences do not count.
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Detour sets t to FLT_MAX when the ray gets to its end without meeting a wall.
    if (r.t >= FLT_MAX * 0.5f || r.t >= 1) {
        hit.position = to;
        hit.distance = flat;
        return false;
    }
    // t is the fraction of the way from the snapped start: going 10 units along x with t = 0.3
    // hits at 3. The height is taken from the straight line, not from the mesh surface.
    hit.position = s + d * r.t;
    hit.normal = Vec3(r.hitNormal[0], r.hitNormal[1], r.hitNormal[2]);
    hit.distance = flat * r.t;
    return true;
}

} // namespace zk
