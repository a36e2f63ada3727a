#pragma once
// Coloured, optionally textured triangles in screen pixels (origin top left), drawn in the order
// they were added: the UI and the overlays. One texture: the font atlas, whose white pixel
// serves solid shapes. Internal to the renderer.
#include "platform/core/Math.h"
#include "platform/render/GlFont.h"
#include "platform/render/GlProgram.h"

#include <vector>

namespace zk {

class Batch2D {
public:
    bool initialise(const GlFont& font);
    void begin(int width, int height);
    void rect(float x, float y, float w, float h, Color c);
    void roundedRect(float x, float y, float w, float h, float radius, Color c);
    void circle(float cx, float cy, float r, Color c);
    // The part of a circle from the top, clockwise, for `fraction` of a turn (radial fills).
    void pie(float cx, float cy, float r, float fraction, Color c);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color col) { tri(a, b, c, col); }
    void text(std::string_view s, float x, float baseline, float size, Color c);
    void flush();
    const GlFont& font() const { return *font_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void tri(Vec2 a, Vec2 b, Vec2 c, Color col);
    // A convex outline of `n` points in order, filled.
    void convex(const Vec2* points, int n, Color c);
    static constexpr int kMostSides = 48; // of a circle
    static int sides(float radius);
    bool offScreen(float x0, float y0, float x1, float y1) const;
    std::vector<Vertex> verts_;
    std::vector<GlyphQuad> glyphs_;
    const GlFont* font_ = nullptr;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    int width_ = 1, height_ = 1;
};

} // namespace zk
