#pragma once
// A small software painter for pictures made without a window: shapes given by their signed
// distance (negative inside), painted over each other with smooth edges, then written as PNG.
// The game draws its desktop icons with it at build time, where there may be no display.
//
// Coordinates are the canvas's own units, 0 to 1 across and down, whatever its size in pixels,
// so one drawing gives every size of an icon alike.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zk {

class PixelCanvas {
public:
    // Signed distance from a point to a shape's edge, in canvas units (negative inside).
    using Shape = std::function<float(Vec2)>;
    // The colour of a shape at a point (gradients); its alpha scales the shape's coverage.
    using Paint = std::function<Color(Vec2)>;

    PixelCanvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `shape` over what is there. Edge pixels are covered in proportion to how much of
    // them lies inside (from the distance at their centre), so edges stay smooth at 16 pixels.
    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, Color color);

    // Straight RGBA, 8 bits a channel, rows from the top.
    std::vector<std::uint8_t> rgba() const;
    Color pixel(int x, int y) const;
    // False when the file cannot be written.
    bool writePng(const std::string& path) const;

    // Shapes.
    static Shape disc(Vec2 centre, float radius);
    static Shape roundedBox(Vec2 centre, Vec2 halfSize, float radius);
    // A line of `width` between `a` and `b`, with round ends.
    static Shape segment(Vec2 a, Vec2 b, float width);
    // A closed polygon, any shape, the points in order.
    static Shape polygon(std::vector<Vec2> points);
    // A star of `points` points between radii `outer` and `inner`, one point straight up.
    static Shape star(Vec2 centre, float outer, float inner, int points);
    // The part of `a` that lies inside `b`; the ring of `width` around the edge of `a`.
    static Shape intersect(Shape a, Shape b);
    static Shape outline(Shape a, float width);

private:
    int width_, height_;
    std::vector<Color> pixels_; // premultiplied
};

} // namespace zk
