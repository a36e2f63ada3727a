#pragma once
// What the renderer's two 3D passes draw, one instance list per primitive mesh, gathered from
// the enabled mesh renderers each frame. GL-free; internal to the renderer.
//
// The camera's lists hold what the view frustum reaches, nearest first: what a nearer surface
// hides then fails the depth test before it is shaded, and shading is most of a software
// rasteriser's frame. The sheets (planes) go after the solids: a sheet hides only what lies
// under it, while the ground and the road, the largest of them, lie under every block and
// building and would be shaded there first.
//
// The picture stays the one that drawing each primitive's instances in scene order, one
// primitive after another, under LEQUAL gives, where the nearest surface wins and a tie goes to
// the later one (a road over the ground, a window band over its wall far away, where the depth
// buffer cannot tell them apart; a sheet over the solid it lies on), because the renderer draws
// these lists under LESS, where a tie goes to the one drawn first: the solids' lists last
// primitive first, then the sheets, each mesh's triangles reversed; ties come between surfaces
// that lie on each other, the parts of one model, which share their parent's distance and go in
// reverse scene order among themselves. The ground, the road and its markings share the city's
// origin, so they too go top layer first. The sheets, drawn after the solids, are pulled a few
// steps of the depth buffer nearer, so they keep their ties with the solids.
//
// The casters' lists hold what the sun's shadow box reaches and can darken something the
// camera sees: a caster whose shadow, swept from it away from the sun down to the lowest thing
// in view, misses the view frustum changes only texels that no visible fragment reads.
//
// The casters' lists and the shadow box are kept from one frame to the next: where they are the
// same (nothing that casts moved, nor the view's shadow box), the shadow map drawn from them
// still holds and is not drawn again.
//
// The casters come in two sets: the still ones (in the same place for the last kStillFrames
// frames: the city) and the moving ones (the robots, the cars). The renderer keeps a map of the
// still ones alone while they and the box stay, and makes the map the scene reads from a copy of
// it with the moving ones drawn over: a depth map is the nearest of what was drawn into it,
// whatever the order, so that is the map of them all. The still set is every still caster in
// the box, not only those whose shadow reaches the view, so that turning the camera does not
// change it (the others darken only texels nobody reads).
//
// A curved primitive goes in the list of the coarsest of its meshes that keeps within half a
// pixel of its surface on screen, or within a quarter of a texel in the shadow map (a texel's
// edge spans many pixels near the camera): most of them are far away or small, and each
// triangle costs the driver as much to set up as a few hundred pixels to shade.
#include "platform/core/Math.h"
#include "platform/graphics/PrimitiveGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zk {

class MeshRenderer;

class DrawLists {
public:
    static constexpr int kPrimitives = 6; // PrimitiveMesh's values
    static constexpr int kMeshes = kPrimitives * kDetailLevels;
    // A list's place: the primitive's levels of detail one after another.
    static constexpr std::size_t mesh(PrimitiveMesh p, int detail) {
        return static_cast<std::size_t>(p) * kDetailLevels + static_cast<std::size_t>(detail);
    }

    struct Instance {
        float m[16];
        Color color;
        Color emission; // a = 1: unlit
    };
    struct List {
        std::vector<Instance> instances;
        bool mirrored = false; // some instance is turned inside out (a negative scale)
    };
    using Lists = std::array<List, kMeshes>; // by mesh()

    // The camera's lists, nearest to `eye` first as above; `pixelsPerUnit`: how many pixels a
    // world unit spans one unit in front of the eye.
    void collectView(const Mat4& viewProj, const Vec3& eye, float pixelsPerUnit);
    // Frames a caster stays in place before it counts as still.
    static constexpr int kStillFrames = 30;
    // What differs from the last collectCasters: the still casters or the box (`still`), the
    // moving casters (`moving`). Neither: the shadow map drawn the last time still holds.
    struct CasterChange {
        bool still = false, moving = false;
        bool any() const { return still || moving; }
    };
    // The shadow casters inside `lightViewProj`: the still ones, and the moving ones whose
    // shadow along `-toSun` can reach the view of the last collectView, which must come first
    // in the frame (it finds the casters); `texel` is a shadow-map texel's size in the world
    // (the margin a filtered lookup reaches beyond its own texel).
    CasterChange collectCasters(const Mat4& lightViewProj, const Vec3& toSun, float texel);
    // The next collectCasters is to be drawn whatever it finds: the map was made anew.
    void forgetCasters() { haveLast_ = false; }

    // How far, in pixels, a curved primitive's mesh may stray inside its surface on screen: the
    // level of detail (0.5, the default, looks as smooth as the finest mesh).
    void setScreenBudget(float pixels) { screenBudget_ = pixels; }
    float screenBudget() const { return screenBudget_; }

    const Lists& view() const { return view_; }
    // Texels [x0, x1) x [y0, y1) of a map `size` across.
    struct Texels {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // Squares of a map `size` across over `lightViewProj` holding every texel the moving
    // casters can cover (beyond them, the map of them all is the still casters' map), as runs
    // of a 16 x 16 grid along its rows: robots far apart cover a few squares, not all between.
    static constexpr int kFootprintGrid = 16;
    std::vector<Texels> movingFootprint(const Mat4& lightViewProj, int size) const;
    const Lists& stillCasters() const { return still_; }
    const Lists& movingCasters() const { return moving_; }
    static bool empty(const Lists& lists);
    std::size_t viewCount() const;
    std::size_t casterCount() const;

private:
    struct Depth {
        float distance2; // from the eye, squared
        std::uint32_t index;
    };
    struct Plane {
        Vec3 n;
        float d;
    };
    using Frustum = std::array<Plane, 6>;
    static Frustum frustum(const Mat4& viewProj);
    static bool outside(const Plane& p, const Vec3& at, float radius) { return glm::dot(p.n, at) + p.d < -radius; }
    static bool visible(const Frustum& f, const Vec3& centre, float radius);
    static float boundingRadius(const Mat4& world);
    static Instance instance(const MeshRenderer& r, const Mat4& world);
    // The coarsest level of detail of `p` that strays at most `budget` inside a surface of
    // `radius`, both in pixels or both in texels.
    static int detail(PrimitiveMesh p, float radius, float budget);
    // A curved primitive's radius across its axis (the sphere's widest).
    static float curvedRadius(PrimitiveMesh p, const Mat4& world);

    static void add(List& list, const MeshRenderer& r, const Mat4& world);
    void gatherCasters(const Mat4& lightViewProj, const Vec3& toSun, float texel);

    // A renderer that casts a shadow, with its bounds, as collectView found it.
    struct Caster {
        const MeshRenderer* renderer;
        const Mat4* world;
        Vec3 centre;
        float radius;
        std::uint32_t slot; // in the render list
    };

    static bool same(const Lists& a, const Lists& b);
    static void clear(Lists& lists);
    // Whether the caster has been in the same place for kStillFrames calls; counts this call.
    bool isStill(const Caster& c);

    Lists view_, still_, moving_;
    Lists lastStill_, lastMoving_; // of the call before
    Mat4 lastLight_{0.0f};
    bool haveLast_ = false;
    // Each caster's place when the box last held it and the calls it has stayed there, by its
    // renderer's place in the render list. A slot that changes hands starts again; were a
    // caster taken for still that is not, its move would change the still lists all the same,
    // which is all the shadow map's upkeep relies on.
    struct Place {
        const MeshRenderer* renderer = nullptr;
        Mat4 world{0.0f};
        int frames = 0;
    };
    std::vector<Place> places_;
    std::vector<Caster> shadowCasters_;
    std::array<std::vector<Instance>, kMeshes> sorted_;
    std::array<std::vector<Depth>, kMeshes> nearest_;
    Frustum viewFrustum_{};
    float lowest_ = 0; // the lowest point of anything in view
    bool anyInView_ = false;
    float screenBudget_ = 0.5f;
};

} // namespace zk
