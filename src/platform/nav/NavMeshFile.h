#pragma once
// The on-disk form of a navigation mesh cache: a header (magic, format version, cache key,
// checksum, length, tile grid, tile count), then each tile's bytes. The checksum covers every
// byte from the length on. Reading validates everything Detour
// would trust (sizes, counts, indices) before a byte of it reaches Detour, so a truncated,
// damaged or foreign file is refused with a reason instead of crashing the game.
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

class NavMeshFile {
public:
    static constexpr std::uint32_t kVersion = 1;
    // Larger tiles are refused: no tile we build comes near it.
    static constexpr std::uint32_t kMaxTileBytes = 32u << 20;
    static constexpr std::uint32_t kMaxTiles = 1u << 16;

    struct Grid {
        float origin[3] = {0, 0, 0};
        float tileWidth = 0;
        float tileHeight = 0;
        int maxTiles = 0;
        int maxPolys = 0;
    };
    struct TileBytes {
        const unsigned char* data = nullptr;
        int size = 0;
    };
    struct TileSpan {
        std::size_t offset = 0; // into the buffer read() filled
        int size = 0;
    };

    // Temp file beside `path`, flushed to disk, then renamed over `path`.
    static bool write(const std::string& path, std::uint64_t key, const Grid& grid, const std::vector<TileBytes>& tiles,
                      std::string& error);
    // Fills `buffer` with the file and `tiles` with where each valid tile lies in it. Tiles
    // start 4-byte aligned in the buffer, as Detour needs.
    static bool read(const std::string& path, std::uint64_t key, std::vector<unsigned char>& buffer, Grid& grid,
                     std::vector<TileSpan>& tiles, std::string& error);
    // Where the checksum of a whole file (`size` bytes) is kept, and what it must hold.
    static constexpr std::size_t kChecksumOffset = 16;
    static constexpr std::size_t kChecksummedFrom = 24;
    static std::uint64_t checksum(const unsigned char* file, std::size_t size);
    // Checks one tile's bytes against Detour's layout.
    static bool validateTile(const unsigned char* data, std::size_t size, std::string& error);
};

} // namespace zk
