/*
 * Draws small named pictures out of circles and triangles. UiIcons::draw looks the name up in one
 * table, fits a Pen to the rect and hands it to that icon's function, which works in unit
 * coordinates and appends shapes to the caller's UiShapes. Shapes are painted in the order added,
 * so a hole is a `paper` shape laid over `ink`, and reordering the calls changes the picture.
 */
#include "platform/ui/UiIcons.h"

#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr float kPi = 3.14159265f;

// Drawing in a unit box: (0, 0) is the centre, 1 the half side, y up.
struct Pen {
    Vec2 centre;
    float half;
    UiShapes& out;
    // Maps unit to pixel coordinates: with centre (100, 50) and half 20, at(0.5, -1) is (110, 30).
    // Radii and line widths must be scaled by `half` too, as circle() and line() do.
    Vec2 at(float x, float y) const { return centre + Vec2(x, y) * half; }
    void circle(float x, float y, float r, Color c) const { out.circle(at(x, y), r * half, c); }
    void box(float x0, float y0, float x1, float y1, Color c) const { out.rect(at(x0, y0), at(x1, y1), c); }
    void line(float x0, float y0, float x1, float y1, float w, Color c) const {
        out.line(at(x0, y0), at(x1, y1), w * half, c);
    }
    void tri(float ax, float ay, float bx, float by, float cx, float cy, Color c) const {
        out.triangle(at(ax, ay), at(bx, by), at(cx, cy), c);
    }
    // The upper half of a disc, as a fan.
    void dome(float x, float y, float r, Color c) const {
        // Twelve slices of 15 degrees, from the right end of the flat edge over the top to the
        // left end; (x, y) is the middle of that edge.
        constexpr int kSteps = 12;
        for (int i = 0; i < kSteps; ++i) {
            const float a0 = kPi * static_cast<float>(i) / kSteps, a1 = kPi * static_cast<float>(i + 1) / kSteps;
            tri(x, y, x + r * std::cos(a0), y + r * std::sin(a0), x + r * std::cos(a1), y + r * std::sin(a1), c);
        }
    }
};

void star(const Pen& p, Color ink, Color) {
    constexpr float kOuter = 0.78f, kInner = 0.33f;
    // Ten triangles around the centre, 36 degrees each, whose rim points alternate between outer
    // and inner radius. At i = 0 the slice runs from the top tip (0.78 at 90 degrees) to the first
    // notch (0.33 at 126).
    for (int i = 0; i < 10; ++i) {
        const float a0 = kPi / 2 + kPi * static_cast<float>(i) / 5, a1 = kPi / 2 + kPi * static_cast<float>(i + 1) / 5;
        const float r0 = i % 2 ? kInner : kOuter, r1 = i % 2 ? kOuter : kInner;
        p.tri(0, -0.04f, r0 * std::cos(a0), r0 * std::sin(a0) - 0.04f, r1 * std::cos(a1), r1 * std::sin(a1) - 0.04f,
              ink);
    }
}

void clock(const Pen& p, Color ink, Color paper) {
    p.circle(0, 0, 0.7f, ink);
    // Covers all but a ring 0.14 wide (0.7 - 0.56). The marks and hands must come after it or they
    // would be hidden.
    p.circle(0, 0, 0.56f, paper);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 2 * static_cast<float>(i);
        p.line(0.42f * std::cos(a), 0.42f * std::sin(a), 0.52f * std::cos(a), 0.52f * std::sin(a), 0.1f, ink);
    }
    p.line(0, 0, 0, 0.4f, 0.12f, ink);
    p.line(0, 0, 0.28f, -0.12f, 0.12f, ink);
    p.circle(0, 0, 0.09f, ink);
}

void sight(const Pen& p, Color ink, Color paper) {
    p.circle(0, 0, 0.6f, ink);
    p.circle(0, 0, 0.46f, paper);
    // Each bar starts inside the ring, whose inner edge is at 0.46, and runs past its outer edge
    // at 0.6.
    p.line(0, 0.3f, 0, 0.82f, 0.14f, ink);
    p.line(0, -0.3f, 0, -0.82f, 0.14f, ink);
    p.line(0.3f, 0, 0.82f, 0, 0.14f, ink);
    p.line(-0.3f, 0, -0.82f, 0, 0.14f, ink);
    p.circle(0, 0, 0.12f, ink);
}

void robot(const Pen& p, Color ink, Color paper) {
    p.line(0, 0.42f, 0, 0.7f, 0.08f, ink); // aerial
    p.circle(0, 0.72f, 0.1f, ink);
    p.box(-0.72f, -0.06f, -0.6f, 0.2f, ink); // ears
    p.box(0.6f, -0.06f, 0.72f, 0.2f, ink);
    p.box(-0.56f, -0.46f, 0.56f, 0.44f, ink); // head
    p.circle(-0.26f, 0.1f, 0.13f, paper);
    p.circle(0.26f, 0.1f, 0.13f, paper);
    p.box(-0.3f, -0.3f, 0.3f, -0.2f, paper); // mouth grille
    p.box(-0.1f, -0.66f, 0.1f, -0.46f, ink); // neck
    p.box(-0.5f, -0.76f, 0.5f, -0.64f, ink);
}

void car(const Pen& p, Color ink, Color paper) {
    p.box(-0.8f, -0.3f, 0.8f, 0.06f, ink);              // body
    p.tri(-0.5f, 0.06f, 0.5f, 0.06f, 0.32f, 0.4f, ink); // cabin
    p.tri(-0.5f, 0.06f, 0.32f, 0.4f, -0.32f, 0.4f, ink);
    // Each window is two triangles sharing a diagonal. The gap from x = -0.06 to 0.04 leaves a
    // pillar of ink between them.
    p.tri(-0.36f, 0.1f, -0.06f, 0.1f, -0.06f, 0.32f, paper); // windows
    p.tri(-0.36f, 0.1f, -0.06f, 0.32f, -0.24f, 0.32f, paper);
    p.tri(0.04f, 0.1f, 0.36f, 0.1f, 0.24f, 0.32f, paper);
    p.tri(0.04f, 0.1f, 0.24f, 0.32f, 0.04f, 0.32f, paper);
    for (float x : {-0.44f, 0.44f}) {
        p.circle(x, -0.32f, 0.2f, ink);
        p.circle(x, -0.32f, 0.08f, paper);
    }
}

void person(const Pen& p, Color ink, Color paper) {
    // The dome's top is at y = -0.72 + 0.62 = -0.1, where the neck box ends; the head reaches down
    // to -0.16 and overlaps the neck.
    p.dome(0, -0.72f, 0.62f, ink); // shoulders
    p.box(-0.12f, -0.2f, 0.12f, -0.1f, ink);
    p.circle(0, 0.18f, 0.34f, ink);
    p.box(-0.36f, 0.42f, 0.36f, 0.5f, ink); // a cap's brim
    p.box(-0.28f, 0.5f, 0.28f, 0.68f, ink);
    p.circle(0, 0.58f, 0.05f, paper); // its badge
}

using Drawer = void (*)(const Pen&, Color, Color);
struct Entry {
    std::string_view name;
    Drawer draw;
};
// The one list behind names(), known() and draw(): a new icon needs its function and an entry
// here.
constexpr Entry kIcons[] = {{"star", star},   {"clock", clock}, {"sight", sight},
                            {"robot", robot}, {"car", car},     {"person", person}};

} // namespace

const std::vector<std::string_view>& UiIcons::names() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kIcons) v.push_back(e.name);
        return v;
    }();
    return all;
}

bool UiIcons::known(std::string_view name) {
    return std::any_of(std::begin(kIcons), std::end(kIcons), [&](const Entry& e) { return e.name == name; });
}

bool UiIcons::draw(std::string_view name, const Rect& rect, Color ink, Color paper, UiShapes& out) {
    for (const Entry& e : kIcons) {
        if (e.name != name) continue;
        // The shorter side decides: a 200 x 100 rect gives half = 50, a 100 x 100 square in the
        // middle.
        const float half = std::min(rect.width(), rect.height()) * 0.5f;
        // The name is known, so the answer is still true although an empty rect gets no shapes.
        if (half <= 0) return true;
        e.draw(Pen{rect.center(), half, out}, ink, paper);
        return true;
    }
    return false;
}

} // namespace zk
