/*
 * Paints shapes on a floating-point canvas and turns the result into 8-bit RGBA or a PNG. The
 * shape builders return closures that hold their parameters by value, and fill() calls such a
 * closure at pixel centres and blends the paint into pixels_. Colours stay premultiplied there;
 * pixel() divides the alpha out again, and rgba() and writePng() both get their data through it.
 */
#include "platform/graphics/PixelCanvas.h"

#include <algorithm>
#include <cmath>

// Only the PNG writer is used; its functions are kept to this file so that they cannot clash
// with the renderer's copy of the same library.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace zk {

// Sizes below 1 become 1, which keeps fill() from dividing by zero. pixels_ is sized from width_
// and height_, so those must stay declared before it.
PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color{0, 0, 0, 0}) {}

void PixelCanvas::fill(const Shape& shape, const Paint& paint) {
    const float px = 1.0f / static_cast<float>(std::max(width_, height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
                         (static_cast<float>(y) + 0.5f) / static_cast<float>(height_));
            // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside.
            // With 16 pixels px is 0.0625, so a centre 0.015625 outside gets 0.5 - 0.25 = 0.25.
            const float cover = std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const Color c = paint(p);
            const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
            Color& d =
                pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
            // Half-covered opaque white over an empty pixel stores 0.5 in all four channels;
            // pixel() later gives 1, 1, 1, 0.5.
            d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
        }
}

void PixelCanvas::fill(const Shape& shape, Color color) {
    fill(shape, [color](Vec2) { return color; });
}

Color PixelCanvas::pixel(int x, int y) const {
    const Color& p =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<std::uint8_t> PixelCanvas::rgba() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Color c = pixel(x, y);
            out.insert(out.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        }
    return out;
}

bool PixelCanvas::writePng(const std::string& path) const {
    const std::vector<std::uint8_t> data = rgba();
    return stbi_write_png(path.c_str(), width_, height_, 4, data.data(), width_ * 4) != 0;
}

PixelCanvas::Shape PixelCanvas::disc(Vec2 centre, float radius) {
    return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

PixelCanvas::Shape PixelCanvas::roundedBox(Vec2 centre, Vec2 halfSize, float radius) {
    return [=](Vec2 p) {
        // q is measured from the centre of the corner's circle. Past it the length term counts;
        // otherwise the min term gives the depth: with half sizes 0.4 and radius 0.1 the box's
        // centre gets 0 - 0.3 - 0.1 = -0.4.
        const Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

PixelCanvas::Shape PixelCanvas::segment(Vec2 a, Vec2 b, float width) {
    return [=](Vec2 p) {
        const Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // h is the place of the nearest point along the segment, held to 0 to 1, which makes the
        // round ends. Equal ends give h = 0 and so a disc.
        const float h = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - a - ab * h) - width * 0.5f;
    };
}

PixelCanvas::Shape PixelCanvas::polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        if (v.empty()) return 1e9f;
        float d = glm::dot(p - v[0], p - v[0]);
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is covered too.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const float len2 = glm::dot(e, e);
            const Vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
            d = std::min(d, glm::dot(b, b));
            // Crossings of a ray to the right: an odd count is inside.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(d);
    };
}

PixelCanvas::Shape PixelCanvas::star(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> v;
    const int n = std::max(points, 2) * 2;
    for (int i = 0; i < n; ++i) {
        // Five points give n = 10 and steps of 36 degrees, outer and inner in turn. The start at
        // -90 degrees is straight up because y grows downwards.
        const float a = kPi * static_cast<float>(i) / static_cast<float>(n / 2) - kPi * 0.5f;
        const float r = i % 2 == 0 ? outer : inner;
        v.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    return polygon(std::move(v));
}

PixelCanvas::Shape PixelCanvas::intersect(Shape a, Shape b) {
    // The larger distance is negative only where both are.
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

PixelCanvas::Shape PixelCanvas::outline(Shape a, float width) {
    // The absolute value makes both sides of the edge positive, so the ring reaches half the width
    // each way.
    return [a = std::move(a), width](Vec2 p) { return std::fabs(a(p)) - width * 0.5f; };
}

} // namespace zk
