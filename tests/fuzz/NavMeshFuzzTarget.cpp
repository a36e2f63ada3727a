// Fuzz target for the navigation mesh cache file: one input is one cache file. The key, the
// length and the checksum are set right before loading, as a crafted file would have them, so
// the fuzzer works on what lies behind them: the tile grid and the tiles Detour would trust.
// A refused file is the expected answer to bad input; a file that loads must answer queries and
// carry a small crowd for a second without a crash, a sanitizer report or a hang.
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kKey = 0x7a6b2d6e61762d31ull;
constexpr std::size_t kHeaderSize = 64;

// The file lives in memory: loading reads it by path, and /proc/self/fd names it.
const std::string& memoryFile(int& fd) {
    static int file = -1;
    static std::string path;
    if (file < 0) {
        file = memfd_create("zk-navmesh-fuzz", 0);
        if (file < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path = "/proc/self/fd/" + std::to_string(file);
    }
    fd = file;
    return path;
}

template <class T> void put(std::vector<unsigned char>& b, std::size_t at, T v) { std::memcpy(b.data() + at, &v, sizeof v); }
template <class T> T get(const std::vector<unsigned char>& b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

float finiteOr(float v, float fallback) { return std::isfinite(v) && std::fabs(v) < 1e6f ? v : fallback; }

void exercise(zk::NavMesh mesh, const std::vector<unsigned char>& bytes) {
    // Points around the grid's first cells, where the tiles of small meshes lie.
    const float ox = finiteOr(get<float>(bytes, 32), 0), oy = finiteOr(get<float>(bytes, 36), 0);
    const float oz = finiteOr(get<float>(bytes, 40), 0);
    const float w = finiteOr(get<float>(bytes, 44), 1), h = finiteOr(get<float>(bytes, 48), 1);
    std::vector<zk::Vec3> points;
    for (float fx : {-0.5f, 0.1f, 0.5f, 0.9f, 1.7f})
        for (float fz : {0.1f, 0.5f, 1.3f}) points.emplace_back(ox + fx * w, oy, oz + fz * h);
    for (std::size_t i = 0; i < points.size(); ++i) {
        zk::Vec3 snapped;
        mesh.nearestPoint(points[i], snapped);
        const zk::Vec3& to = points[(i * 7 + 3) % points.size()];
        std::vector<zk::Vec3> corners;
        mesh.findPath(points[i], to, corners);
        zk::NavRaycastHit hit;
        mesh.raycast(points[i], to, hit);
    }

    zk::Time::reset();
    zk::NavSystem nav;
    zk::World world;
    world.addSystem(&nav);
    nav.setNavMesh(std::move(mesh));
    std::vector<zk::NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        zk::GameObject& o = world.createObject("walker");
        o.transform().setPosition(points[static_cast<std::size_t>(i * 4)]);
        agents.push_back(o.addComponent<zk::NavMeshAgent>());
    }
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination(points[points.size() - 1 - 2 * i]);
    for (int f = 0; f < 60; ++f) world.step(1.0 / 60);
    world.clear();
    world.removeSystem(&nav);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (zk::registerNavTypes(), true);
    (void)registered;
    zk::LogCapture quiet; // every refused file is a warning
    std::vector<unsigned char> bytes(data, data + size);
    if (bytes.size() >= kHeaderSize) {
        put(bytes, 8, kKey);
        put(bytes, 24, static_cast<std::uint64_t>(bytes.size() - kHeaderSize));
        put(bytes, zk::NavMeshFile::kChecksumOffset, zk::NavMeshFile::checksum(bytes.data(), bytes.size()));
    }
    int fd = -1;
    const std::string& path = memoryFile(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::perror("writing the memory file");
        std::abort();
    }
    zk::NavMesh mesh = zk::NavMesh::load(path, kKey);
    if (std::getenv("ZK_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%s\n", mesh.isValid() ? ("loaded " + std::to_string(mesh.tileCount()) + " tiles").c_str()
                                                    : (quiet.lines().empty() ? "refused" : quiet.lines().back().text.c_str()));
    if (mesh.isValid()) exercise(std::move(mesh), bytes);
    return 0;
}
