#pragma once
// The UI font file (the settings' fontPath), looked over before the renderer's font parser reads
// it. That parser trusts its input: it follows the file's offsets and counts without asking
// whether they lie inside the file, recurses into composite glyphs without end, and casts
// coordinates it never range-checks. So every read it will make for the code points the game
// draws (32 to 255) is made here first, bounds-checked, on the same path through the file: the
// table directory, the character map it picks, the glyph locations, metrics and outlines,
// components and their transforms. A file that passes can be baked; any other is refused with
// what is wrong, before a byte of it reaches the parser. Only TrueType outlines are taken (no
// CFF, no collections): they are what the parser reads most carefully, and what fonts ship as.
#include <cstddef>
#include <string>
#include <vector>

namespace zk {

class FontFile {
public:
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    // The code points the atlas holds: ASCII and Latin-1.
    static constexpr int kFirstCodePoint = 32;
    static constexpr int kCodePointCount = 224;

    // "" when the parser can read `bytes` safely; otherwise what is wrong, for "<path>: ...".
    static std::string check(const unsigned char* bytes, std::size_t size);
    // Reads `path` (DataFile's checks and kMaxFileBytes) and checks it: "" or what is wrong.
    static std::string read(const std::string& path, std::vector<unsigned char>& bytes);
};

} // namespace zk
