#pragma once
// A TrueType font baked once into a texture atlas (stb_truetype), for the UI and overlays.
// Glyph quads come out in pixels with y growing downwards. Internal to the renderer.
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct GlyphQuad {
    float x0, y0, x1, y1; // pixels
    float u0, v0, u1, v1;
};

class GlFont {
public:
    // Pixel size the atlas is baked at; other sizes scale it.
    static constexpr float kBakeSize = 48.0f;
    static constexpr int kAtlasSize = 1024;

    // False (logged) when the file cannot be read or baked.
    bool load(const std::string& path);
    // load() without the log, which is not for other threads: the reason goes to `error`.
    bool bake(const std::string& path, std::string& error);
    bool loaded() const { return !atlas_.empty(); }
    const std::vector<unsigned char>& atlas() const { return atlas_; }
    // UV of a pixel that is fully opaque, for solid shapes drawn with the same texture.
    Vec2 whiteUv() const { return {0.5f / kAtlasSize, 0.5f / kAtlasSize}; }

    float width(std::string_view text, float size) const;
    float lineHeight(float size) const { return size * 1.2f; }
    // Quads of one line starting at pen (x, baseline y).
    void layout(std::string_view text, float x, float baseline, float size, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        float x0, y0, x1, y1; // offsets from the pen at bake size
        float u0, v0, u1, v1;
        float advance;
    };
    std::vector<unsigned char> atlas_;
    std::vector<Glyph> glyphs_; // code points 32..255
};

} // namespace zk
