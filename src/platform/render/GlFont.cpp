/*
 * Bakes a font's glyphs into a one-byte-per-pixel atlas and lays out text as quads over it. bake
 * fills the atlas and the glyph metrics at one size; width and layout scale those metrics to the
 * size asked for. Both walk the text through decode and add up the same advances, so measured and
 * drawn text agree. Until a bake has succeeded, width gives 0 and layout adds nothing.
 */
#include "platform/render/GlFont.h"

#include "platform/core/Log.h"
#include "platform/ui/FontFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace zk {
namespace {
constexpr int kFirst = FontFile::kFirstCodePoint;
constexpr int kCount = FontFile::kCodePointCount;

// UTF-8 to code points; anything outside Latin-1 becomes '?'.
template <class F> void decode(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int cp = '?';
        std::size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // The bytes C3 A9 give (3 << 6) | 0x29 = 233. Longer sequences keep the '?' but skip
            // their full length, so a character yields one '?', not one for each byte.
            cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0) len = 3;
        else if ((c & 0xF8) == 0xF0) len = 4;
        if (cp > 255) cp = '?';
        f(cp);
        i += len;
    }
}
} // namespace

bool GlFont::load(const std::string& path) {
    std::string error;
    if (bake(path, error)) return true;
    Log::error("{}", error);
    return false;
}

bool GlFont::bake(const std::string& path, std::string& error) {
    // The parser below trusts its input; it only ever sees a file that FontFile has read over.
    std::vector<unsigned char> ttf;
    // Read before anything is touched, so a font baked earlier survives a file that fails here.
    if (const std::string why = FontFile::read(path, ttf); !why.empty()) {
        error = "the font '" + path + "' is not usable: " + why;
        return false;
    }
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        error = "the font '" + path + "' could not be baked";
        atlas_.clear();
        return false;
    }
    stbtt_PackSetOversampling(&pc, 2, 2);
    std::vector<stbtt_packedchar> chars(kCount);
    const int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, kBakeSize, kFirst, kCount, chars.data());
    // Ends the packing before the result is looked at, so the packer's memory is freed on failure
    // too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the font '" + path + "' could not be baked";
        atlas_.clear();
        return false;
    }
    // The packer leaves a padding border; pixel (0, 0) is ours, made opaque for solid shapes.
    atlas_[0] = 255;
    glyphs_.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        stbtt_aligned_quad q;
        // The pen starts at 0 for each glyph, so the quad is relative to the pen and px ends up as
        // the advance.
        float px = 0, py = 0;
        stbtt_GetPackedQuad(chars.data(), kAtlasSize, kAtlasSize, i, &px, &py, &q, 0);
        glyphs_[static_cast<std::size_t>(i)] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, px};
    }
    return true;
}

float GlFont::width(std::string_view text, float size) const {
    if (glyphs_.empty()) return 0;
    float w = 0;
    const float k = size / kBakeSize;
    decode(text, [&](int cp) {
        // decode yields nothing above 255, so the index holds as long as the baked range reaches
        // that far.
        if (cp >= kFirst) w += glyphs_[static_cast<std::size_t>(cp - kFirst)].advance * k;
    });
    return w;
}

void GlFont::layout(std::string_view text, float x, float baseline, float size, std::vector<GlyphQuad>& out) const {
    if (glyphs_.empty()) return;
    const float k = size / kBakeSize;
    decode(text, [&](int cp) {
        if (cp < kFirst) return;
        const Glyph& g = glyphs_[static_cast<std::size_t>(cp - kFirst)];
        // A space moves the pen but needs no quad.
        if (cp != ' ')
            out.push_back({x + g.x0 * k, baseline + g.y0 * k, x + g.x1 * k, baseline + g.y1 * k, g.u0, g.v0, g.u1, g.v1});
        x += g.advance * k;
    });
}

} // namespace zk
