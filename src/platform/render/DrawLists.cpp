/*
 * Gathers the mesh instances for the camera's pass and the shadow pass, and tells whether the
 * shadow casters have changed since the last call. collectView walks the render list once, noting
 * the casters and filling the lists with what the view frustum reaches, then sorts them by
 * distance. collectCasters works from what that walk left behind: the casters, the view frustum
 * and the lowest height in view. It splits the casters into still and moving sets and compares
 * both with those of the call before. movingFootprint reads the moving set, so its answer belongs
 * to the latest collectCasters.
 */
#include "platform/render/DrawLists.h"

#include "platform/core/Transform.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace zk {
namespace {
constexpr float kShadowBudget = 0.25f; // texels

// Asks for all of an object's cache lines ahead of their use: a frame visits thousands of
// renderers and their transforms, which lie all over the heap, and waiting on each in turn is
// most of the time the gathering takes.
template <class T> void prefetch(const T& object) {
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(&object) + at);
}
} // namespace

DrawLists::Frustum DrawLists::frustum(const Mat4& m) {
    // The six planes of a view-projection (a, b, c, d), normals pointing inwards.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // In clip space a point is inside when x, y and z lie between -w and w, so r3 + r0 stands for
    // x >= -w and r3 - r0 for x <= w. glm indexes by column first, hence the rows picked out
    // above.
    const std::array<Vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (std::size_t i = 0; i < 6; ++i) {
        // Over the normal's length, dot(n, point) + d is a distance in world units, which
        // outside() can compare with a radius.
        const float len = glm::length(Vec3(p[i]));
        f[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
    return f;
}

bool DrawLists::visible(const Frustum& f, const Vec3& centre, float radius) {
    for (const Plane& p : f)
        if (outside(p, centre, radius)) return false;
    return true;
}

// The columns' lengths are the scales, so turning an object leaves its radius alone: unscaled it
// is sqrt(1 + 4 + 1) / 2, about 1.22.
float DrawLists::boundingRadius(const Mat4& world) {
    // Every primitive fits in a sphere of its scaled unit box's diagonal (cylinders and capsules
    // are two tall).
    return glm::length(Vec3(glm::length(Vec3(world[0])), glm::length(Vec3(world[1])) * 2, glm::length(Vec3(world[2])))) *
           0.5f;
}

DrawLists::Instance DrawLists::instance(const MeshRenderer& r, const Mat4& world) {
    const MaterialData& mat = MaterialLibrary::material(r.material.name);
    Instance in;
    std::copy(glm::value_ptr(world), glm::value_ptr(world) + 16, in.m);
    in.color = {mat.color.r * r.color.r, mat.color.g * r.color.g, mat.color.b * r.color.b, mat.color.a * r.color.a};
    in.emission = {mat.emission.r, mat.emission.g, mat.emission.b, mat.unlit ? 1.0f : 0.0f};
    return in;
}

int DrawLists::detail(PrimitiveMesh p, float radius, float budget) {
    if (!isCurved(p)) return 0;
    // Coarsest first. For a radius of 100 and a budget of 0.5 a level passes if its deviation is
    // at most 0.005; when none passes, level 0 is used.
    for (int d = kDetailLevels - 1; d > 0; --d)
        if (detailDeviation(d) * radius <= budget) return d;
    return 0;
}

float DrawLists::curvedRadius(PrimitiveMesh p, const Mat4& world) {
    const float across = std::max(glm::length(Vec3(world[0])), glm::length(Vec3(world[2])));
    // The meshes are one unit across, hence the half. Scaled by (2, 10, 3), a cylinder gets 1.5,
    // its height being straight, but a sphere gets 5.
    return 0.5f * (p == PrimitiveMesh::Sphere ? std::max(across, glm::length(Vec3(world[1]))) : across);
}

void DrawLists::add(List& list, const MeshRenderer& r, const Mat4& world) {
    list.instances.push_back(instance(r, world));
    // A negative determinant means an odd number of mirrored axes, which reverses the triangles'
    // winding; two mirrored axes cancel out.
    if (glm::determinant(glm::mat3(world)) < 0) list.mirrored = true;
}

void DrawLists::collectView(const Mat4& viewProj, const Vec3& eye, float pixelsPerUnit) {
    viewFrustum_ = frustum(viewProj);
    lowest_ = std::numeric_limits<float>::max();
    anyInView_ = false;
    for (List& l : view_) {
        l.instances.clear();
        l.mirrored = false;
    }
    for (auto& v : nearest_) v.clear();
    shadowCasters_.clear();
    const std::vector<MeshRenderer*>& all = RenderList<MeshRenderer>::all();
    constexpr std::size_t kAhead = 8; // renderers; their transforms half as far
    for (std::size_t i = 0; i < std::min(kAhead, all.size()); ++i) prefetch(*all[i]);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + kAhead < all.size()) prefetch(*all[i + kAhead]);
        if (i + kAhead / 2 < all.size()) prefetch(all[i + kAhead / 2]->transform());
        const MeshRenderer* r = all[i];
        const Mat4& world = r->transform().localToWorld();
        const Vec3 centre(world[3]);
        const float radius = boundingRadius(world);
        // Noted before the view test, since a caster out of view can still throw its shadow into
        // it. The renderer and matrix are kept by pointer and must stay in place until
        // collectCasters has read them.
        if (r->castShadows) shadowCasters_.push_back({r, &world, centre, radius, static_cast<std::uint32_t>(i)});
        if (!visible(viewFrustum_, centre, radius)) continue;
        anyInView_ = true;
        // The lowest corner of its box (a sheet of ground is wide but not deep).
        const float below = 0.5f * (std::fabs(world[0].y) + 2 * std::fabs(world[1].y) + std::fabs(world[2].y));
        lowest_ = std::min(lowest_, centre.y - below);
        const PrimitiveMesh primitive = r->primitive();
        int level = 0;
        if (isCurved(primitive)) {
            const float size = curvedRadius(primitive, world), away = glm::length(centre - eye) - size;
            // The radius in pixels at the sphere's nearest point: radius 1, 20 units away at 1000
            // pixels per unit, gives 50. With the eye inside the radius the finest level stays.
            if (away > 0) level = detail(primitive, size * pixelsPerUnit / away, screenBudget_);
        }
        const std::size_t at = mesh(primitive, level);
        const Transform* model = r->transform().parent();
        const Vec3 d = (model ? Vec3(model->localToWorld()[3]) : centre) - eye;
        // The index is the list's size before add() appends the instance, so this must come first.
        nearest_[at].push_back({glm::dot(d, d), static_cast<std::uint32_t>(view_[at].instances.size())});
        add(view_[at], *r, world);
    }
    for (std::size_t i = 0; i < view_.size(); ++i) {
        auto& order = nearest_[i];
        std::sort(order.begin(), order.end(), [](const Depth& a, const Depth& b) {
            // The index settles ties, which std::sort alone leaves in no fixed order: distances 9,
            // 4, 9 come out as indices 1, 2, 0.
            return a.distance2 < b.distance2 || (a.distance2 == b.distance2 && a.index > b.index);
        });
        sorted_[i].clear();
        for (const Depth& d : order) sorted_[i].push_back(view_[i].instances[d.index]);
        view_[i].instances.swap(sorted_[i]);
    }
}

bool DrawLists::same(const Lists& a, const Lists& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& x = a[i].instances;
        const auto& y = b[i].instances;
        if (a[i].mirrored != b[i].mirrored || x.size() != y.size()) return false;
        // Compares bytes, so a changed colour or order counts as a change too. Empty lists are
        // skipped because memcmp must not be given a null pointer, even for no bytes.
        if (!x.empty() && std::memcmp(x.data(), y.data(), x.size() * sizeof(Instance)) != 0) return false;
    }
    return true;
}

void DrawLists::clear(Lists& lists) {
    for (List& l : lists) {
        l.instances.clear();
        l.mirrored = false;
    }
}

bool DrawLists::empty(const Lists& lists) {
    return std::all_of(lists.begin(), lists.end(), [](const List& l) { return l.instances.empty(); });
}

DrawLists::CasterChange DrawLists::collectCasters(const Mat4& lightViewProj, const Vec3& toSun, float texel) {
    // The last call's lists become the ones to compare with, and the older ones are cleared and
    // refilled, reusing their memory.
    still_.swap(lastStill_);
    moving_.swap(lastMoving_);
    clear(still_);
    clear(moving_);
    // collectView took the slots from this same list, so it must not shrink between the two calls
    // or isStill would index past the end.
    places_.resize(RenderList<MeshRenderer>::all().size());
    gatherCasters(lightViewProj, toSun, texel);
    CasterChange change;
    change.still = !haveLast_ || lightViewProj != lastLight_ || !same(still_, lastStill_);
    // A new still set counts as a change for the moving one as well, because the final map starts
    // from a copy of the still map.
    change.moving = change.still || !same(moving_, lastMoving_);
    lastLight_ = lightViewProj;
    haveLast_ = true;
    return change;
}

bool DrawLists::isStill(const Caster& c) {
    Place& p = places_[c.slot];
    if (p.renderer == c.renderer && p.world == *c.world) {
        // The first sighting counts as 1, so the 30th call in the same place is the first to
        // return true. The cap keeps the count from overflowing.
        p.frames = std::min(p.frames + 1, kStillFrames);
    } else {
        p = {c.renderer, *c.world, 1};
    }
    return p.frames >= kStillFrames;
}

void DrawLists::gatherCasters(const Mat4& lightViewProj, const Vec3& toSun, float texel) {
    const Frustum box = frustum(lightViewProj);
    if (!anyInView_) return; // no shadow can show
    // With the sun low or below the horizon a shadow runs far: then every caster in the box.
    const bool sweep = toSun.y > 0.05f;
    const float margin = 2 * texel;
    for (const Caster& c : shadowCasters_) {
        const Vec3& centre = c.centre;
        const float radius = c.radius;
        if (!visible(box, centre, radius)) continue;
        // Asked before the shadow test below, so that a caster in the box goes on being counted
        // even while its shadow misses the view.
        const bool still = isStill(c);
        if (sweep && !still) {
            // The shadow's reach: from the caster away from the sun until below the lowest
            // thing in view. Cast out when one plane of the view has all of it outside.
            const float length = std::max(0.0f, (centre.y + radius - lowest_) / toSun.y);
            // With the centre at height 10, radius 2, the lowest point at 0 and toSun.y 0.5, the
            // length is 24 and the end lies at -2, its sphere just below the lowest point.
            const Vec3 end = centre - toSun * length;
            bool out = false;
            // Both ends must be outside the same plane, for then all between them is too; outside
            // two different planes, the shadow could still cross the view.
            for (const Plane& p : viewFrustum_)
                if (outside(p, centre, radius + margin) && outside(p, end, radius + margin)) {
                    out = true;
                    break;
                }
            if (out) continue;
        }
        const PrimitiveMesh primitive = c.renderer->primitive();
        const int level = detail(primitive, isCurved(primitive) ? curvedRadius(primitive, *c.world) / texel : 0, kShadowBudget);
        add((still ? still_ : moving_)[mesh(primitive, level)], *c.renderer, *c.world);
    }
}

std::vector<DrawLists::Texels> DrawLists::movingFootprint(const Mat4& lightViewProj, int size) const {
    // The sun's projection is orthographic: a caster's bounding sphere covers a disc of the
    // same radius wherever it is, a world unit spanning as many texels as the projection's x
    // row is long (the map is square).
    const float perUnit = glm::length(Vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])) * 0.5f *
                          static_cast<float>(size);
    constexpr float kMargin = 2; // texels: the rasteriser's rounding
    constexpr int n = kFootprintGrid;
    const float square = static_cast<float>(size) / n;
    std::array<bool, n * n> touched{};
    // On a map 2048 across a square is 128 texels, so a disc at 200 with radius 100 touches
    // columns 0 to 2.
    const auto cell = [&](float texel) { return std::clamp(static_cast<int>(std::floor(texel / square)), 0, n - 1); };
    for (const List& l : moving_)
        for (const Instance& in : l.instances) {
            const Mat4 world = glm::make_mat4(in.m);
            const Vec4 p = lightViewProj * world[3];
            const float r = boundingRadius(world) * perUnit + kMargin;
            const float x = (p.x * 0.5f + 0.5f) * static_cast<float>(size),
                        y = (p.y * 0.5f + 0.5f) * static_cast<float>(size);
            // Without this test the clamp in cell() would mark border squares for a caster wholly
            // off the map.
            if (x + r < 0 || y + r < 0 || x - r > static_cast<float>(size) || y - r > static_cast<float>(size))
                continue;
            for (int cy = cell(y - r); cy <= cell(y + r); ++cy)
                for (int cx = cell(x - r); cx <= cell(x + r); ++cx)
                    touched[static_cast<std::size_t>(cy * n + cx)] = true;
        }
    std::vector<Texels> runs;
    // Neighbouring squares share this rounding, so runs meet without gap or overlap when the size
    // is no multiple of 16: for 100 the edges are 0, 6, 12, 18, and the last is 100.
    const auto edge = [&](int c) { return c == n ? size : static_cast<int>(static_cast<float>(c) * square); };
    for (int cy = 0; cy < n; ++cy)
        for (int cx = 0; cx < n;) {
            if (!touched[static_cast<std::size_t>(cy * n + cx)]) {
                ++cx;
                continue;
            }
            const int from = cx;
            while (cx < n && touched[static_cast<std::size_t>(cy * n + cx)]) ++cx;
            runs.push_back({edge(from), edge(cy), edge(cx), edge(cy + 1)});
        }
    return runs;
}

std::size_t DrawLists::viewCount() const {
    std::size_t n = 0;
    for (const List& l : view_) n += l.instances.size();
    return n;
}

std::size_t DrawLists::casterCount() const {
    std::size_t n = 0;
    for (const Lists* lists : {&still_, &moving_})
        for (const List& l : *lists) n += l.instances.size();
    return n;
}

} // namespace zk
