/*
 * Stores the tiles of a Detour navigation mesh in one binary file and accepts them back only after
 * checking their structure. Writing assembles the whole image in memory, fills in the checksum
 * last and then moves the finished file into place. Reading works from the outside in: header,
 * checksum, tile grid, then each tile's bytes through validateTile and its place in the grid.
 * Tiles are handed back as offsets into the caller's buffer, so that buffer has to be kept as long
 * as they are used. Each failure returns false with the reason in the error string.
 */
#include "platform/nav/NavMeshFile.h"

#include "platform/core/DataFile.h"
#include "platform/nav/NavHash.h"

#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {
namespace {

constexpr std::uint32_t kMagic = 0x564E4B5A; // "ZKNV" read as little-endian bytes
// Layout by byte offset: magic 0, version 4, key 8, checksum 16, payload length 24, grid origin
// 32, tile width 44, tile height 48, maxTiles 52, maxPolys 56, tile count 60. write and read both
// spell these offsets out, so change them together.
constexpr std::size_t kHeaderSize = 64;
// The tile's size takes the first four bytes; the other four stay zero. Eight bytes keep the tile
// data after it 4-byte aligned.
constexpr std::size_t kTileRecordSize = 8;
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;
// The builder's tiles are at least 16 cells of more than 0.01 units. Detour visits every grid
// cell a query box touches, so a file claiming microscopic tiles would freeze the first query.
constexpr float kMinTileWorld = 0.1f;

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// The type of the argument decides how many bytes are written, which is why callers cast sizes to
// a fixed width. Copying avoids any alignment demand on the offset.
template <class T> void put(std::vector<unsigned char>& out, std::size_t at, const T& v) {
    std::memcpy(out.data() + at, &v, sizeof(T));
}
template <class T> T get(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

bool finite(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// A single write may take only part of the data, so the loop goes on from where it ended; an
// interrupted call is simply repeated.
bool writeAll(int fd, const unsigned char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

// The hashed range has to start after the checksum field (bytes 16 to 23): write hashes while that
// field is still zero, read when it is filled.
std::uint64_t NavMeshFile::checksum(const unsigned char* file, std::size_t size) {
    return size < kChecksummedFrom ? 0 : NavHash::bytes(file + kChecksummedFrom, size - kChecksummedFrom);
}

bool NavMeshFile::write(const std::string& path, std::uint64_t key, const Grid& grid,
                        const std::vector<TileBytes>& tiles, std::string& error) {
    // Tiles of 10 and 16 bytes give 64 + (8 + 12) + (8 + 16) = 108. Their data starts at 72 and
    // 92, and the zero fill supplies the padding.
    std::size_t total = kHeaderSize;
    for (const TileBytes& t : tiles) total += kTileRecordSize + align4(static_cast<std::size_t>(t.size));
    std::vector<unsigned char> out(total, 0);
    std::size_t at = kHeaderSize;
    for (const TileBytes& t : tiles) {
        put(out, at, static_cast<std::uint32_t>(t.size));
        std::memcpy(out.data() + at + kTileRecordSize, t.data, static_cast<std::size_t>(t.size));
        at += kTileRecordSize + align4(static_cast<std::size_t>(t.size));
    }
    put(out, 0, kMagic);
    put(out, 4, kVersion);
    put(out, 8, key);
    put(out, 24, static_cast<std::uint64_t>(total - kHeaderSize));
    for (int i = 0; i < 3; ++i) put(out, 32 + 4 * static_cast<std::size_t>(i), grid.origin[i]);
    put(out, 44, grid.tileWidth);
    put(out, 48, grid.tileHeight);
    put(out, 52, grid.maxTiles);
    put(out, 56, grid.maxPolys);
    put(out, 60, static_cast<std::int32_t>(tiles.size()));
    // Comes after every other field, because a covered byte changed later would make read reject
    // the file.
    put(out, 16, checksum(out.data(), out.size()));

    // The process id keeps two processes that write the same cache from sharing a temporary file.
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The data is flushed to disk before the rename, so that the final name does not come to point
    // at contents still unwritten.
    const bool ok = writeAll(fd, out.data(), out.size()) && ::fsync(fd) == 0;
    // close may overwrite errno, so the reason for a failed write is saved first. If the write
    // succeeded, the error below is that of rename.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(ok ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Use the outputs only when this returns true: a failure part way leaves the buffer, the grid and
// the tiles accepted so far filled in.
bool NavMeshFile::read(const std::string& path, std::uint64_t key, std::vector<unsigned char>& buffer, Grid& grid,
                       std::vector<TileSpan>& tiles, std::string& error) {
    tiles.clear();
    error = DataFile::read(path, kMaxFileBytes, buffer);
    if (!error.empty()) return false;

    const unsigned char* p = buffer.data();
    const std::size_t size = buffer.size();
    if (size < kHeaderSize) {
        error = "truncated header";
        return false;
    }
    if (get<std::uint32_t>(p) != kMagic) {
        error = "not a navigation mesh cache (bad magic)";
        return false;
    }
    if (get<std::uint32_t>(p + 4) != kVersion) {
        error = "unsupported format version " + std::to_string(get<std::uint32_t>(p + 4));
        return false;
    }
    // Tested before the checksum, so that an outdated cache is reported as such without hashing
    // it.
    if (get<std::uint64_t>(p + 8) != key) {
        error = "built from other geometry or settings";
        return false;
    }
    // The header check above keeps this subtraction from wrapping below zero.
    if (get<std::uint64_t>(p + 24) != size - kHeaderSize) {
        error = "truncated (length does not match its header)";
        return false;
    }
    if (get<std::uint64_t>(p + 16) != checksum(p, size)) {
        error = "checksum mismatch";
        return false;
    }
    for (int i = 0; i < 3; ++i) grid.origin[i] = get<float>(p + 32 + 4 * i);
    grid.tileWidth = get<float>(p + 44);
    grid.tileHeight = get<float>(p + 48);
    grid.maxTiles = get<std::int32_t>(p + 52);
    grid.maxPolys = get<std::int32_t>(p + 56);
    const std::int32_t tileCount = get<std::int32_t>(p + 60);
    // The negated comparisons also catch NaN, for which every comparison is false; infinity passes
    // them and needs the isfinite tests.
    if (!finite(grid.origin, 3) || !(grid.tileWidth >= kMinTileWorld) || !(grid.tileHeight >= kMinTileWorld) ||
        !std::isfinite(grid.tileWidth) || !std::isfinite(grid.tileHeight) || grid.maxTiles < 1 ||
        static_cast<std::uint32_t>(grid.maxTiles) > kMaxTiles || grid.maxPolys < 1 || grid.maxPolys > (1 << 20)) {
        error = "bad tile grid";
        return false;
    }
    if (tileCount < 0 || tileCount > grid.maxTiles) {
        error = "bad tile count " + std::to_string(tileCount);
        return false;
    }

    // at never exceeds size and is a multiple of four at the top of each round, so size - at
    // cannot wrap and every tile starts aligned within the buffer.
    std::size_t at = kHeaderSize;
    for (std::int32_t i = 0; i < tileCount; ++i) {
        if (size - at < kTileRecordSize) {
            error = "truncated at tile " + std::to_string(i);
            return false;
        }
        const std::uint32_t tileSize = get<std::uint32_t>(p + at);
        if (tileSize > kMaxTileBytes) {
            error = "tile " + std::to_string(i) + " is oversized (" + std::to_string(tileSize) + " bytes)";
            return false;
        }
        // The remaining length is compared with the tile's size before validateTile reads any of
        // it.
        at += kTileRecordSize;
        if (size - at < tileSize) {
            error = "tile " + std::to_string(i) + " runs past the end of the file";
            return false;
        }
        std::string why;
        if (!validateTile(p + at, tileSize, why)) {
            error = "tile " + std::to_string(i) + ": " + why;
            return false;
        }
        // A tile sits in its own cell of the grid; one claiming another's cell would be linked
        // to geometry that is not beside it.
        const auto* th = reinterpret_cast<const dtMeshHeader*>(p + at);
        const float cellX = grid.origin[0] + static_cast<float>(th->x) * grid.tileWidth;
        const float cellZ = grid.origin[2] + static_cast<float>(th->y) * grid.tileHeight;
        // With origin 0 and width and height 10, tile x = 2 owns 20 to 30 and may reach from 19.9
        // to 30.1. The tile's y counts cells along world z.
        const float slack = 0.01f * std::max(grid.tileWidth, grid.tileHeight);
        if (th->bmin[0] < cellX - slack || th->bmax[0] > cellX + grid.tileWidth + slack || th->bmin[2] < cellZ - slack ||
            th->bmax[2] > cellZ + grid.tileHeight + slack) {
            error = "tile " + std::to_string(i) + " lies outside its grid cell";
            return false;
        }
        tiles.push_back({at, static_cast<int>(tileSize)});
        at += tileSize;
        // write pads the last tile too, so the padding has to be present in the file even there.
        const std::size_t padded = align4(at);
        if (padded > size) {
            error = "truncated after tile " + std::to_string(i);
            return false;
        }
        at = padded;
    }
    if (at != size) {
        error = "trailing bytes after the last tile";
        return false;
    }
    return true;
}

// Detour follows a tile's indices without checking them, so each one it would follow is checked
// here. The stages build on each other: the counts bound the size, the matching size makes the
// arrays readable, and valid indices let the geometry checks follow them.
bool NavMeshFile::validateTile(const unsigned char* data, std::size_t size, std::string& error) {
    if (size < sizeof(dtMeshHeader)) {
        error = "smaller than a tile header";
        return false;
    }
    // The buffer is 4-byte aligned at every tile, which is all these structures need.
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION) {
        error = "not a Detour tile of this version";
        return false;
    }
    // These limits also keep the size sum below far from overflowing. Detail meshes must match
    // polygons one to one because they are looked up by polygon index, and off-mesh connections
    // are refused, so that only ground polygons remain.
    if (h->polyCount < 1 || h->polyCount > 0xffff || h->vertCount < 3 || h->vertCount > 0xffff || h->maxLinkCount < 1 ||
        h->maxLinkCount > (1 << 24) || h->detailMeshCount != h->polyCount || h->detailVertCount < 0 ||
        h->detailVertCount > (1 << 24) || h->detailTriCount < 0 || h->detailTriCount > (1 << 24) ||
        h->bvNodeCount < 0 || h->bvNodeCount > 2 * h->polyCount + 1 || h->offMeshConCount != 0 ||
        h->offMeshBase != h->polyCount || h->layer < 0) {
        error = "implausible counts";
        return false;
    }
    if (!finite(h->bmin, 3) || !finite(h->bmax, 3) || !std::isfinite(h->bvQuantFactor)) {
        error = "bad bounds";
        return false;
    }
    const auto a4 = [](std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); };
    // Widened without a detour through int: an unsigned base near 2^32 must not wrap to a small one.
    const auto n = [](auto v) { return static_cast<std::uint64_t>(v); };
    const std::uint64_t headerSize = a4(sizeof(dtMeshHeader));
    const std::uint64_t vertsSize = a4(sizeof(float) * 3 * n(h->vertCount));
    const std::uint64_t polysSize = a4(sizeof(dtPoly) * n(h->polyCount));
    const std::uint64_t linksSize = a4(sizeof(dtLink) * n(h->maxLinkCount));
    const std::uint64_t detailMeshesSize = a4(sizeof(dtPolyDetail) * n(h->detailMeshCount));
    const std::uint64_t detailVertsSize = a4(sizeof(float) * 3 * n(h->detailVertCount));
    const std::uint64_t detailTrisSize = a4(4 * n(h->detailTriCount));
    const std::uint64_t bvTreeSize = a4(sizeof(dtBVNode) * n(h->bvNodeCount));
    // The terms stand in the order in which Detour lays out the arrays. Only an exact match proves
    // that the pointers below stay inside the data.
    const std::uint64_t expected = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
                                   detailTrisSize + bvTreeSize;
    if (expected != size) {
        error = "size does not match its counts";
        return false;
    }
    const unsigned char* at = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += vertsSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    // The links are stepped over unread, as Detour builds them anew when it adds the tile.
    at += polysSize + linksSize;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += detailMeshesSize;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += detailVertsSize;
    const unsigned char* detailTris = at;
    at += detailTrisSize;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(at);

    if (!finite(verts, 3 * n(h->vertCount)) || !finite(detailVerts, 3 * n(h->detailVertCount))) {
        error = "vertex not finite";
        return false;
    }
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& poly = polys[i];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND) {
            error = "bad polygon " + std::to_string(i);
            return false;
        }
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short nei = poly.neis[j];
            // A neighbour is 0 for none, a portal if it has the external flag, or else a polygon
            // index plus one. With 5 polygons, 5 means polys[4] and 6 is out of range.
            const bool badNeighbour = nei != 0 && !(nei & DT_EXT_LINK) && nei > h->polyCount;
            if (poly.verts[j] >= h->vertCount || badNeighbour) {
                error = "polygon " + std::to_string(i) + " points outside the tile";
                return false;
            }
        }
        const dtPolyDetail& d = details[i];
        // Detour's height and closest-point queries read a polygon's first detail triangle blindly.
        if (d.triCount == 0 || n(d.vertBase) + d.vertCount > n(h->detailVertCount) ||
            n(d.triBase) + d.triCount > n(h->detailTriCount)) {
            error = "detail mesh " + std::to_string(i) + " points outside the tile";
            return false;
        }
        bool outline = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = detailTris + 4 * (n(d.triBase) + static_cast<std::uint64_t>(t));
            for (int k = 0; k < 3; ++k) {
                // Indices below the polygon's vertCount name its own corners and the rest its
                // detail vertices: 4 corners and 2 detail vertices allow 0 to 5.
                if (tri[k] >= poly.vertCount + d.vertCount) {
                    error = "detail triangle of polygon " + std::to_string(i) + " points outside it";
                    return false;
                }
                // The fourth byte holds two flag bits for each edge. A value of 4 reads as 0, 1,
                // 0, so only the second edge lies on the outline.
                outline |= ((tri[3] >> (k * 2)) & 3) == DT_DETAIL_EDGE_BOUNDARY;
            }
        }
        // Closest-point queries walk the outline edges and assume there is one.
        if (!outline) {
            error = "detail mesh of polygon " + std::to_string(i) + " has no outline";
            return false;
        }
    }
    // Polygons must be convex with one winding and share edges both ways, as the builder makes
    // them: Detour's surface walks (raycasts) assume it and can go round in circles otherwise.
    const float eps = 1e-3f * std::max(1.0f, std::max(h->bmax[0] - h->bmin[0], h->bmax[2] - h->bmin[2]));
    // The tolerance eps grows with the tile: 0.02 for one 20 units wide, and never below 0.001.
    for (int v = 0; v < h->vertCount; ++v) {
        const float* p = &verts[3 * v];
        for (int k = 0; k < 3; ++k)
            if (p[k] < h->bmin[k] - eps || p[k] > h->bmax[k] + eps) {
                error = "vertex outside the tile's bounds";
                return false;
            }
    }
    int winding = 0;
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& poly = polys[i];
        const int nv = poly.vertCount;
        // Wraps in both directions: with 4 corners, -1 gives corner 3 and 4 gives corner 0.
        const auto corner = [&](int j) { return &verts[3 * poly.verts[(j % nv + nv) % nv]]; };
        double area = 0;
        // Sums twice the signed area on the horizontal plane; a unit square gives 2 or -2 by its
        // winding. Doubles limit the rounding error far from the origin.
        for (int j = 0; j < nv; ++j) area += double(corner(j)[0]) * corner(j + 1)[2] - double(corner(j + 1)[0]) * corner(j)[2];
        const int sign = area > 0 ? 1 : (area < 0 ? -1 : 0);
        if (sign == 0 || (winding != 0 && sign != winding)) {
            error = "polygon " + std::to_string(i) + " is flat or wound the wrong way";
            return false;
        }
        // The first polygon sets the winding that the others must share; either direction will do.
        winding = sign;
        for (int j = 0; j < nv; ++j) {
            const float *a = corner(j - 1), *b = corner(j), *c = corner(j + 1);
            const double cross = (double(b[0]) - a[0]) * (double(c[2]) - b[2]) - (double(b[2]) - a[2]) * (double(c[0]) - b[0]);
            // Multiplying by sign makes a proper turn positive for either winding. Corners in a
            // straight line give 0 and pass.
            if (cross * sign < -1e-6) {
                error = "polygon " + std::to_string(i) + " is not convex";
                return false;
            }
            const unsigned short nei = poly.neis[j];
            if (nei & DT_EXT_LINK) {
                // A portal lies on the tile's border on its side (0 +x, 2 +z, 4 -x, 6 -z), where
                // the neighbour's portal meets it: Detour links the two by position, and a ray
                // crossing a portal that is off the border can go back and forth for ever.
                const int side = nei & 0xff;
                const int axis = side == 0 || side == 4 ? 0 : 2;
                const float border = side == 0 || side == 2 ? h->bmax[axis] : h->bmin[axis];
                if ((side & 1) || side > 6 || std::fabs(b[axis] - border) > eps || std::fabs(c[axis] - border) > eps) {
                    error = "polygon " + std::to_string(i) + " has a portal off the tile's border";
                    return false;
                }
                continue;
            }
            if (nei == 0) continue;
            // The earlier loop has already checked this index. Neighbours run along a shared edge
            // in opposite directions: if polygon 3 goes from vertex 7 to 8, the other must go from
            // 8 to 7 and name 4, which is 3 plus one, as its neighbour there.
            const dtPoly& other = polys[nei - 1];
            bool back = false;
            for (int m = 0; m < other.vertCount && !back; ++m)
                back = other.neis[m] == i + 1 && other.verts[m] == poly.verts[(j + 1) % nv] &&
                       other.verts[(m + 1) % other.vertCount] == poly.verts[j];
            if (!back) {
                error = "polygons " + std::to_string(i) + " and " + std::to_string(nei - 1) + " disagree on their edge";
                return false;
            }
        }
    }
    // A node's i is a polygon index, or if negative the number of nodes to skip when its box is
    // missed. Node 2 of 9 may hold -7, which lands just past the end, but not -8. Widening first
    // keeps the negation from overflowing.
    for (int i = 0; i < h->bvNodeCount; ++i) {
        const int idx = nodes[i].i;
        if (idx >= h->polyCount || (idx < 0 && -static_cast<std::int64_t>(idx) > h->bvNodeCount - i)) {
            error = "bounding volume tree points outside the tile";
            return false;
        }
    }
    return true;
}

} // namespace zk
