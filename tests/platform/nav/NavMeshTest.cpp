/*
 * Builds navigation meshes from small hand-made maps and checks their path, raycast and
 * nearest-point answers, then puts the cache file through reuse, damage and random corruption. The
 * fixture gives each test an empty directory and the walled map, and derives the cache path from
 * the current geometry and settings. The damage tests save a good mesh, edit its raw bytes at
 * offsets taken from the file format and Detour's tile layout, and load it again. Edits meant to
 * reach checks beyond the checksum must be resealed after the last byte is changed.
 */
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshFile.h"

#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <unistd.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

// A 40 x 40 floor with a wall across its middle (x = 0, z from -8 to 8).
NavGeometry wallMap() {
    // Sizes are half extents: the plane reaches 20 each way from the origin, and the box, centred
    // at y = 1.5 with half height 1.5, stands from the floor to y = 3.
    NavGeometry g;
    g.addPlane(Vec3(0), Vec2(20, 20));
    g.addBox(Vec3(0, 1.5f, 0), Vec3(0.5f, 1.5f, 8));
    return g;
}

// Stream buffer iterators take raw bytes without skipping whitespace. A file that can't be opened
// gives an empty vector, not an error.
std::vector<unsigned char> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before a caller loads it.
void writeBytes(const fs::path& p, const std::vector<unsigned char>& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                               static_cast<std::streamsize>(b.size()));
}

// Makes a damaged file look whole again, as a file crafted to get past the checksum would.
void reseal(std::vector<unsigned char>& b) {
    // Needs a buffer long enough to hold the checksum field; the copy below does not check the
    // length, so the cases that cut the header short must not call this.
    const std::uint64_t sum = NavMeshFile::checksum(b.data(), b.size());
    std::memcpy(b.data() + NavMeshFile::kChecksumOffset, &sum, sizeof sum);
}

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("zk-nav-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Worked out anew on each call, so a test that changes geometry or settings gets another path
    // from then on.
    fs::path cacheFile() const { return dir / NavMesh::cacheFileName(NavMesh::cacheKey(geometry, settings)); }

    fs::path dir;
    NavGeometry geometry = wallMap();
    NavSettings settings;
};

TEST_F(NavMeshTest, PathsGoAroundTheWall) {
    NavMesh mesh = NavMesh::build(geometry, settings);
    ASSERT_TRUE(mesh.isValid());
    EXPECT_GT(mesh.tileCount(), 1) << "a 40-unit map at the default cell size spans several tiles";

    std::vector<Vec3> corners;
    ASSERT_EQ(mesh.findPath(Vec3(-10, 0, 0), Vec3(10, 0, 0), corners), NavPathStatus::Complete);
    // A straight walk would have just its two ends; a third corner shows that the path bends.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -10, 0.01f);
    EXPECT_NEAR(corners.back().x, 10, 0.01f);
    // The wall covers |x| < 0.5 and |z| < 8; the bounds add 0.4 for the agent's clearance. This
    // tests the corners, not the segments between them.
    for (const Vec3& c : corners) EXPECT_FALSE(std::fabs(c.x) < 0.9f && std::fabs(c.z) < 8.4f) << c.x << "," << c.z;

    NavRaycastHit hit;
    EXPECT_TRUE(mesh.raycast(Vec3(-10, 0, 0), Vec3(10, 0, 0), hit));
    // The wall's near face is at x = -0.5, so -1.0 means a clearance of 0.5; the tolerance allows
    // for the mesh's coarse cells.
    EXPECT_NEAR(hit.position.x, -1.0f, 0.3f) << "stops at the wall, an agent radius off it";
    EXPECT_FALSE(mesh.raycast(Vec3(-10, 0, 12), Vec3(10, 0, 12), hit)) << "clear past the wall's end";

    Vec3 snapped;
    ASSERT_TRUE(mesh.nearestPoint(Vec3(5, 1.5f, 5), snapped));
    EXPECT_NEAR(snapped.y, 0, 0.25f);
    EXPECT_FALSE(mesh.nearestPoint(Vec3(100, 0, 100), snapped));
}

TEST_F(NavMeshTest, NoFloorInsideAClosedBoxItsTopStaysWalkable) {
    // Buildings standing on a floor, square to the map and turned; their skin alone would leave
    // the floor under them open, walled in: an island that paths and agents snap onto.
    struct Case {
        const char* name;
        Vec3 center;
        float yaw;
    };
    // Both boxes stand from y = 0 to 6. The square one ends at x = -4, and the turned one, whose
    // corners are about 7.07 from its centre, stays beyond x = 1.9, which leaves the strip round x
    // = 0 open for the path at the end.
    const Case cases[] = {{"square", Vec3(-9, 3, 0), 0}, {"turned", Vec3(9, 3, 0), 30}};
    NavGeometry g;
    g.addPlane(Vec3(0), Vec2(20, 20));
    for (const Case& c : cases) g.addBox(c.center, Vec3(5, 3, 5), quatFromEuler(Vec3(0, c.yaw, 0)));
    NavMesh mesh = NavMesh::build(g, settings);
    ASSERT_TRUE(mesh.isValid());
    for (const Case& c : cases) {
        const Quat turn = quatFromEuler(Vec3(0, c.yaw, 0));
        // Only the floor round a building may be nearest to a point under it.
        const auto inside = [&](const Vec3& p) {
            // Undoing the turn about the centre lets one square test serve both boxes. Height is
            // compared in world space, so the roof at y = 6 does not count as inside.
            const Vec3 local = glm::inverse(turn) * (p - c.center);
            return std::fabs(local.x) < 5 && std::fabs(local.z) < 5 && p.y < 1;
        };
        Vec3 snapped;
        // The search reaches 2 sideways, short of the walls 5 away, and up to y = 1.1, well below
        // the roof. Finding nothing passes, and so does a point outside the walls.
        const bool found = mesh.nearestPoint(Vec3(c.center.x, 0.1f, c.center.z), snapped, Vec3(2, 1, 2));
        EXPECT_FALSE(found && inside(snapped))
            << c.name << ": a floor inside at " << snapped.x << "," << snapped.y << "," << snapped.z;
        ASSERT_TRUE(mesh.nearestPoint(c.center + Vec3(0, 3, 0), snapped)) << c.name << ": no roof";
        EXPECT_NEAR(snapped.y, 6, 0.25f) << c.name;
    }
    std::vector<Vec3> corners;
    EXPECT_EQ(mesh.findPath(Vec3(0, 0, -15), Vec3(0, 0, 15), corners), NavPathStatus::Complete)
        << "the floor between them is whole";
}

TEST_F(NavMeshTest, BadInputGivesAnEmptyMeshNotACrash) {
    LogCapture log;
    NavGeometry bad;
    bad.vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(NAN, 0, 1)};
    // With three vertices, the first triangle's index 7 is out of range, the second uses the NaN
    // vertex, and the last two indices make no triangle. The log counts the first two and not the
    // leftover pair.
    bad.triangles = {0, 1, 7, 0, 1, 2, 0, 1};
    NavMesh mesh = NavMesh::build(bad, settings);
    EXPECT_FALSE(mesh.isValid());
    EXPECT_TRUE(log.contains("skipped 2 triangles"));
    std::vector<Vec3> corners;
    EXPECT_EQ(mesh.findPath(Vec3(0), Vec3(1, 0, 0), corners), NavPathStatus::Invalid);
    Vec3 p;
    EXPECT_FALSE(mesh.nearestPoint(Vec3(0), p));
}

TEST_F(NavMeshTest, CacheRoundTripAnswersAlike) {
    NavMesh built = NavMesh::loadOrBuild(geometry, settings, dir.string());
    ASSERT_TRUE(built.isValid());
    EXPECT_FALSE(built.fromCache());
    ASSERT_TRUE(fs::exists(cacheFile()));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path(), cacheFile()) << "no temporary file is left behind";

    NavMesh loaded = NavMesh::loadOrBuild(geometry, settings, dir.string());
    ASSERT_TRUE(loaded.isValid());
    EXPECT_TRUE(loaded.fromCache());
    EXPECT_EQ(loaded.tileCount(), built.tileCount());
    EXPECT_EQ(loaded.polygonCount(), built.polygonCount());

    const std::pair<Vec3, Vec3> trips[] = {
        {Vec3(-10, 0, 0), Vec3(10, 0, 0)}, {Vec3(-18, 0, -18), Vec3(18, 0, 18)}, {Vec3(3, 0, -5), Vec3(-2, 0, 7)}};
    for (const auto& [from, to] : trips) {
        std::vector<Vec3> a, b;
        EXPECT_EQ(built.findPath(from, to, a), loaded.findPath(from, to, b));
        // Compared exactly, without a tolerance: a loaded mesh must give the very same floats as
        // the built one.
        EXPECT_EQ(a, b);
        Vec3 na, nb;
        ASSERT_TRUE(built.nearestPoint(from + Vec3(0, 1, 0), na));
        ASSERT_TRUE(loaded.nearestPoint(from + Vec3(0, 1, 0), nb));
        EXPECT_EQ(na, nb);
    }

    // Other settings or geometry are another cache, never this one.
    NavSettings finer = settings;
    finer.cellSize = 0.3f;
    EXPECT_NE(NavMesh::cacheKey(geometry, finer), NavMesh::cacheKey(geometry, settings));
    NavGeometry moved = geometry;
    // The shift is far smaller than a cell, yet the key must follow the input itself and not the
    // mesh that comes out of it.
    moved.vertices.back().x += 0.01f;
    EXPECT_NE(NavMesh::cacheKey(moved, settings), NavMesh::cacheKey(geometry, settings));
}

TEST_F(NavMeshTest, DamagedCacheIsRefusedAndRebuilt) {
    ASSERT_TRUE(NavMesh::loadOrBuild(geometry, settings, dir.string()).isValid());
    const std::vector<unsigned char> good = readBytes(cacheFile());
    // The file header takes 64 bytes and the tile's prefix 8, so tile data starts at byte 72. The
    // prefix begins with the tile's size, which two cases below overwrite.
    const std::size_t tile = 64 + 8; // the first tile's bytes
    ASSERT_GT(good.size(), tile + sizeof(dtMeshHeader));
    dtMeshHeader header;
    std::memcpy(&header, good.data() + tile, sizeof header);
    // Detour lays out a tile as header, vertices, polygons, links, then detail meshes. The header
    // is rounded up to a multiple of 4, and a vertex is three floats, 12 bytes.
    const std::size_t polys = tile + ((sizeof(dtMeshHeader) + 3) & ~3u) + 12 * static_cast<std::size_t>(header.vertCount);
    // The link section is sized by maxLinkCount, the room set aside, not by the links in use.
    const std::size_t details = polys + sizeof(dtPoly) * static_cast<std::size_t>(header.polyCount) +
                                sizeof(dtLink) * static_cast<std::size_t>(header.maxLinkCount);

    struct Case {
        const char* name;
        const char* reason;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // Cases that don't reseal must be caught by the checksum or before it; the resealed ones must
    // get past it to reach the check whose message they name.
    const Case cases[] = {
        {"truncated", "truncated", [](auto& b) { b.resize(b.size() / 2); }},
        {"header only half there", "truncated header", [](auto& b) { b.resize(20); }},
        {"empty", "truncated header", [](auto& b) { b.clear(); }},
        {"wrong magic", "bad magic", [](auto& b) { b[0] ^= 0xff; }},
        {"wrong version", "version", [](auto& b) { b[4] += 1; }},
        {"flipped tile byte", "checksum", [](auto& b) { b[b.size() - 5] ^= 0x10; }},
        {"tile larger than the file", "runs past the end",
         [](auto& b) {
             // The size of the whole file is too much for one tile: counted from byte 72, it ends
             // 72 bytes past the end.
             const std::uint32_t n = static_cast<std::uint32_t>(b.size());
             std::memcpy(b.data() + 64, &n, 4);
             reseal(b);
         }},
        {"oversized tile", "oversized",
         [](auto& b) {
             // 1 GiB would run past the end as well, but the expected message is that of the
             // separate size limit.
             const std::uint32_t n = 1u << 30;
             std::memcpy(b.data() + 64, &n, 4);
             reseal(b);
         }},
        {"more tiles than the grid holds", "tile count",
         [](auto& b) {
             std::int32_t n;
             std::memcpy(&n, b.data() + 60, 4);
             ++n;
             std::memcpy(b.data() + 60, &n, 4);
             reseal(b);
         }},
        {"polygon corner out of range", "points outside",
         [polys](auto& b) {
             const unsigned short v = 0xfff0;
             std::memcpy(b.data() + polys + offsetof(dtPoly, verts), &v, 2);
             reseal(b);
         }},
        {"microscopic tiles, which queries would visit by the billion", "bad tile grid",
         [](auto& b) {
             // The width is still positive, so a test against zero would let it through; a 40-unit
             // map would span over 300 million such tiles along each axis.
             const float width = 1.2e-7f;
             std::memcpy(b.data() + 44, &width, 4);
             reseal(b);
         }},
        {"a portal to the next tile turned to another side", "portal off the tile's border",
         [polys, header](auto& b) {
             for (int i = 0; i < header.polyCount; ++i) {
                 dtPoly poly;
                 std::memcpy(&poly, b.data() + polys + sizeof(dtPoly) * static_cast<std::size_t>(i), sizeof poly);
                 for (unsigned short& nei : poly.neis)
                     if (nei & DT_EXT_LINK) {
                         // An outer edge keeps its side, 0 to 7, in the low bits. Adding 2 modulo
                         // 8 gives a valid but wrong side: 0 becomes 2, 6 becomes 0. One changed
                         // portal is enough; with none found, the file would stay good and the
                         // case would fail.
                         nei = static_cast<unsigned short>(DT_EXT_LINK | ((nei + 2) & 7));
                         std::memcpy(b.data() + polys + sizeof(dtPoly) * static_cast<std::size_t>(i), &poly, sizeof poly);
                         reseal(b);
                         return;
                     }
             }
         }},
        {"detail triangles that wrap round 32 bits", "detail mesh 0 points outside",
         [details](auto& b) {
             // In 32 bits, this base plus a count of 2 wraps to 1, so a bounds check on the plain
             // sum would pass.
             const unsigned int base = 0xffffffffu;
             std::memcpy(b.data() + details + offsetof(dtPolyDetail, triBase), &base, 4);
             reseal(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        writeBytes(cacheFile(), bytes);
        {
            // The block ends this capture before the next one starts, so the warning counted below
            // comes from loadOrBuild alone.
            LogCapture log;
            EXPECT_FALSE(NavMesh::load(cacheFile().string(), NavMesh::cacheKey(geometry, settings)).isValid());
            EXPECT_TRUE(log.contains(c.reason)) << (log.lines().empty() ? "" : log.lines().back().text);
        }
        LogCapture log;
        NavMesh mesh = NavMesh::loadOrBuild(geometry, settings, dir.string());
        ASSERT_TRUE(mesh.isValid());
        EXPECT_FALSE(mesh.fromCache());
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("rebuilding"));
        // Byte equality also requires that building the same input twice gives identical output.
        // The restored file doesn't matter to the next case, which starts from its own copy.
        EXPECT_EQ(readBytes(cacheFile()), good) << "the rebuilt mesh replaced the damaged file";
    }
}

// Files that pass the checksum but not the checks behind it (crafted, or damaged by a writer
// that knew the format) are refused or answer queries without crashing or hanging.
TEST_F(NavMeshTest, ResealedGarbageNeverCrashesQueries) {
    geometry.addBox(Vec3(8, 1.5f, 5), Vec3(2.5f, 0.3f, 3)); // a ledge, for height detail
    const NavMesh built = NavMesh::build(geometry, settings);
    const fs::path file = dir / "garbage.bin";
    ASSERT_TRUE(built.save(file.string()));
    const std::vector<unsigned char> good = readBytes(file);
    // A fixed seed repeats the same byte damage on every run. The query points can differ between
    // compilers, as the distribution's algorithm and the order of constructor arguments are not
    // fixed by the standard.
    std::mt19937 rng(1);
    LogCapture quiet;
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<unsigned char> bytes = good;
        for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) {
            // One to four edits land from kChecksummedFrom to the last byte; what lies before it
            // is left alone, so a round is not spent on a bad magic number.
            const std::size_t at = NavMeshFile::kChecksummedFrom + rng() % (bytes.size() - NavMeshFile::kChecksummedFrom);
            bytes[at] = rng() % 2 ? static_cast<unsigned char>(bytes[at] ^ (1u << (rng() % 8)))
                                  : static_cast<unsigned char>(rng());
        }
        reseal(bytes);
        writeBytes(file, bytes);
        // The key matches the one saved, so a refusal comes from the damage and not from asking
        // for another mesh.
        const NavMesh mesh = NavMesh::load(file.string(), built.key());
        if (!mesh.isValid()) continue;
        ++accepted;
        std::uniform_real_distribution<float> coord(-20, 20);
        for (int q = 0; q < 4; ++q) {
            const Vec3 a(coord(rng), 0, coord(rng)), b(coord(rng), 0, coord(rng));
            std::vector<Vec3> corners;
            // Results are ignored here and below: a damaged mesh that loads may answer wrongly,
            // but each query must return.
            mesh.findPath(a, b, corners);
            NavRaycastHit hit;
            mesh.raycast(a, b, hit);
            Vec3 p;
            mesh.nearestPoint(a, p);
        }
    }
    // Without this, a loader that refused every file would pass the test with no query ever run.
    EXPECT_GT(accepted, 0) << "harmless changes (link scratch space, heights) still load";
}

} // namespace
} // namespace zk
