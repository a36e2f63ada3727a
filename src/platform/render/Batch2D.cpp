#include "platform/render/Batch2D.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk {
namespace {
// Maps pixels to clip space and flips y: on a screen 800 wide, x = 200 becomes -0.5, while y = 0
// becomes 1, the top edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";
// The atlas holds coverage in its red channel, so it scales alpha only and the vertex colour
// passes through.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); })";
} // namespace

bool Batch2D::initialise(const GlFont& font) {
    // Only the pointer is kept, so the font must outlive the batch.
    font_ = &font;
    if (!program_.build(kVertex, kFragment, "ui")) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // The offsets 8 and 16 are the bytes before u and r in Vertex; reordering its fields means
    // changing them too.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed single bytes, whereas OpenGL by default expects each to start on a
    // multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> pixels = font.atlas();
    // The upload reads kAtlasSize squared bytes, so an empty atlas needs a full-sized substitute.
    if (pixels.empty()) pixels.assign(static_cast<std::size_t>(GlFont::kAtlasSize) * GlFont::kAtlasSize, 0), pixels[0] = 255;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlFont::kAtlasSize, GlFont::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void Batch2D::begin(int width, int height) {
    width_ = width;
    height_ = height;
    verts_.clear();
}

bool Batch2D::offScreen(float x0, float y0, float x1, float y1) const {
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) || y0 > static_cast<float>(height_);
}

void Batch2D::tri(Vec2 a, Vec2 b, Vec2 c, Color col) {
    // Panels wait off screen for their turn to slide in: the driver need not clip them away.
    if (offScreen(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})))
        return;
    // All three corners share one texture coordinate, so the whole triangle samples a single spot.
    const Vec2 w = font_->whiteUv();
    for (const Vec2& p : {a, b, c}) verts_.push_back({p.x, p.y, w.x, w.y, col.r, col.g, col.b, col.a});
}

void Batch2D::rect(float x, float y, float w, float h, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    tri({x, y}, {x + w, y}, {x + w, y + h}, c);
    tri({x, y}, {x + w, y + h}, {x, y + h}, c);
}

void Batch2D::roundedRect(float x, float y, float w, float h, float r, Color c) {
    r = std::min(r, std::min(w, h) * 0.5f);
    if (r < 1) return rect(x, y, w, h, c);
    // The outline: each corner's arc, from the left side round to the top, then the next.
    const Vec2 centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
    constexpr int steps = 6;
    Vec2 outline[4 * (steps + 1)];
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        const float start = kPi + static_cast<float>(k) * kPi * 0.5f;
        for (int i = 0; i <= steps; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / steps;
            outline[n++] = centres[k] + Vec2(std::cos(a), std::sin(a)) * r;
        }
    }
    convex(outline, n, c);
}

// A convex outline as triangles zigzagging across it, not fanned from one corner: a fan's long
// slivers all meet at one point, and a software rasteriser works out the edges of every block
// they cross, where wide triangles cover whole blocks. Inner edges change no pixel: each pixel
// on one goes to one of its two triangles.
void Batch2D::convex(const Vec2* points, int n, Color c) {
    int lo = 0, hi = n - 1;
    for (bool left = true; hi - lo >= 2; left = !left) {
        if (left) {
            tri(points[lo], points[lo + 1], points[hi], c);
            ++lo;
        } else {
            tri(points[lo], points[hi - 1], points[hi], c);
            --hi;
        }
    }
}

void Batch2D::circle(float cx, float cy, float r, Color c) { pie(cx, cy, r, 1, c); }

// Enough sides that none strays more than a quarter of a pixel inside the circle: 48 for one some
// 240 pixels across or more, 8 for a dot (each side is a triangle for the driver to set up).
int Batch2D::sides(float r) {
    const float n = kPi / std::acos(std::max(0.0f, 1 - 0.25f / r));
    return std::clamp(static_cast<int>(std::ceil(n)), 8, kMostSides);
}

void Batch2D::pie(float cx, float cy, float r, float fraction, Color c) {
    if (fraction <= 0 || r <= 0) return;
    fraction = std::min(fraction, 1.0f);
    const int steps = std::max(3, static_cast<int>(static_cast<float>(sides(r)) * fraction));
    auto at = [&](int i) {
        const float a = -kPi * 0.5f + 2 * kPi * fraction * static_cast<float>(i) / static_cast<float>(steps);
        return Vec2(cx + std::cos(a) * r, cy + std::sin(a) * r);
    };
    if (fraction == 1) {
        std::array<Vec2, kMostSides> outline;
        for (int i = 0; i < steps; ++i) outline[static_cast<std::size_t>(i)] = at(i);
        return convex(outline.data(), steps, c);
    }
    for (int i = 0; i < steps; ++i) tri({cx, cy}, at(i), at(i + 1), c);
}

void Batch2D::text(std::string_view s, float x, float baseline, float size, Color c) {
    glyphs_.clear();
    font_->layout(s, x, baseline, size, glyphs_);
    for (const GlyphQuad& q : glyphs_) {
        // Tested per glyph, so a string partly off screen keeps its visible letters.
        if (offScreen(std::min(q.x0, q.x1), std::min(q.y0, q.y1), std::max(q.x0, q.x1), std::max(q.y0, q.y1))) continue;
        verts_.push_back({q.x0, q.y0, q.u0, q.v0, c.r, c.g, c.b, c.a});
        verts_.push_back({q.x1, q.y0, q.u1, q.v0, c.r, c.g, c.b, c.a});
        verts_.push_back({q.x1, q.y1, q.u1, q.v1, c.r, c.g, c.b, c.a});
        verts_.push_back({q.x0, q.y0, q.u0, q.v0, c.r, c.g, c.b, c.a});
        verts_.push_back({q.x1, q.y1, q.u1, q.v1, c.r, c.g, c.b, c.a});
        verts_.push_back({q.x0, q.y1, q.u0, q.v1, c.r, c.g, c.b, c.a});
    }
}

void Batch2D::flush() {
    if (verts_.empty()) return;
    // These states are not restored afterwards; later depth-tested drawing must enable the test
    // itself.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(program_.uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
    glBindVertexArray(0);
    // A second flush without begin draws only what was added since, at the same screen size.
    verts_.clear();
}

} // namespace zk
