#pragma once
// The engine side of a NavMesh, shared by the mesh and the crowd. Detour's types are only
// named here; the files that use them include Detour themselves.
#include "platform/nav/NavMesh.h"

#include <cstdint>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace zk {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;       // owned
    dtNavMeshQuery* query = nullptr; // owned; the public queries' search state
    // A loaded mesh's tiles live in this one buffer (Detour does not own them); a built mesh's
    // tiles are Detour's own allocations.
    std::vector<unsigned char> blob;
    NavSettings settings;
    std::uint64_t key = 0;
    bool fromCache = false;

    Impl() = default;
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

} // namespace zk
