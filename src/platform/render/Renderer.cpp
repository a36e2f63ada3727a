#include "platform/render/Renderer.h"

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/PrimitiveGeometry.h"
#include "platform/graphics/RenderList.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/render/Batch2D.h"
#include "platform/render/DrawLists.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlSceneTarget.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <epoxy/gl.h>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/DataFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

namespace zk {
namespace {

// The scene's shaders, for the curved primitives and, with FACETED, for the flat ones (box,
// plane), whose every face has vertices of its own with one normal: its light is the same all
// over it but for the sun's shadow, so it is worked out a vertex rather than a fragment at a
// time, and reaches the fragments flat, with no normal for the driver to interpolate.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
uniform float uNearer; // of the depth range: a sheet's, so that it keeps its ties (see DrawLists)
out vec3 vWorld;
#ifdef FACETED
uniform vec3 uSunDir; // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
flat out vec4 vShade; // the colour where the sun does not reach, and the alpha
flat out vec3 vSun;   // what the sun adds where it does
#else
out vec3 vNormal;
flat out vec4 vColor; // an instance's own: nothing to interpolate across its triangles
flat out vec4 vEmission;
#endif
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // Our models are rotations and scales: M^-T n is M (n / scale^2), with no inverse per vertex.
    mat3 m = mat3(model);
    vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
#ifdef FACETED
    if (iEmission.w > 0.5) {
        vShade = iColor;
        vSun = vec3(0.0);
    } else {
        vec3 sky = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
        vShade = vec4(iColor.rgb * sky + iEmission.rgb, iColor.a);
        vSun = iColor.rgb * uSunColor * max(dot(n, uSunDir), 0.0);
    }
#else
    vNormal = n;
    vColor = iColor;
    vEmission = iEmission;
#endif
    gl_Position = uViewProj * world;
    gl_Position.z -= uNearer * gl_Position.w;
})";

// Outside the shadow map's box a point counts as lit. The light's depth range is 399 units and
// linear, so the 0.002 taken off the compared depth is about 0.8 of a unit. Fog starts 120 units
// from the camera, is half at 310 and stops growing at 0.85, some 443 units away, so distant
// shapes never vanish wholly into the horizon colour.
const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
#ifdef FACETED
flat in vec4 vShade;
flat in vec3 vSun;
#else
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uSunDir; // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
#endif
uniform mat4 uShadowMap; // the world to the shadow map's coordinates and depth, 0 to 1
uniform vec3 uFog;
uniform vec3 uCamPos;
uniform sampler2DShadow uShadow;
out vec4 fragColor;
float shadowAt() {
#ifndef SHADOWS
    return 1.0; // a software rasteriser runs both sides of a branch: without shadows, none
#else
    // From the world position here rather than interpolated beside it: one attribute fewer for
    // the driver to set up a triangle, which costs more than the product a fragment. The sun's
    // projection is orthographic: nothing to divide by.
    vec3 p = (uShadowMap * vec4(vWorld, 1.0)).xyz;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // One compare, which the texture's linear filter makes of the four texels around the point:
    // an edge a texel soft. (Four of them, half a texel apart, soften it to two texels for
    // nearly twice the scene's shadow cost on a software rasteriser.)
    return texture(uShadow, vec3(p.xy, p.z - 0.002));
#endif
}
void main() {
#ifdef FACETED
    vec3 color = vShade.rgb + vSun * shadowAt();
    float alpha = vShade.a;
#else
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    vec3 color;
    if (vEmission.w > 0.5) {
        color = base;
    } else {
        float diffuse = max(dot(n, uSunDir), 0.0) * shadowAt();
        vec3 sky = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
        color = base * (sky + uSunColor * diffuse) + vEmission.rgb;
    }
    float alpha = vColor.a;
#endif
    float dist = length(vWorld - uCamPos);
    float fog = clamp((dist - 120.0) / 380.0, 0.0, 0.85);
    fragColor = vec4(mix(color, uFog, fog), alpha);
})";

// Takes the matrix at the same locations as the scene's shader, so both passes can draw from the
// same vertex arrays; normals and colours are simply not read.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); })";
// Empty because the pass has no colour target: the depth is written without the shader's help.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

// The sky's colour is the view ray's: the ray (from the near plane to the far one, not yet of
// unit length) runs linearly across the screen for a perspective camera, so it is worked out at
// the corners of the triangle and interpolated, rather than unprojected at every pixel, which
// cost a software rasteriser more than the rest of the sky's shading.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
noperspective out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane: passes only where the depth is clear
})";
const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
})";

// A particle's quad carries where each corner is on its disc (-1..1); lines and 3D sprites
// carry 0 and stay solid. A particle fades from its middle to nothing at the disc's rim, so
// sparks, smoke and dust are round and soft rather than squares.
const char* kFxVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aDisc;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vDisc;
void main() { vColor = aColor; vDisc = aDisc; gl_Position = uViewProj * vec4(aPos, 1.0); })";
const char* kFxFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vDisc;
out vec4 fragColor;
void main() {
    float d = dot(vDisc, vDisc);
    if (d >= 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.15, 1.0, d)));
})";

struct FxVertex {
    Vec3 p;
    Color c;
    Vec2 disc{0, 0};
};

// A round particle covers less of its quad than a square one did: its quad is this much wider,
// so a burst looks as big as it was.
constexpr float kDiscScale = 1.35f;

// Mixes the bits of x into a repeatable number from 0 to 1, both ends included. The same x gives
// the same result in each frame, which lets particles be recomputed from their age instead of
// being stored. The 24 bits kept are as many as a float holds exactly.
float hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// The shader's source with `#define name` after its version line.
std::string withDefine(const char* source, const char* name) {
    // GLSL wants #version before anything else but comments and blanks, so the define goes in
    // right after the first newline. The result can be passed in again to add a second define.
    std::string s = source;
    s.insert(s.find('\n') + 1, std::string("#define ") + name + "\n");
    return s;
}

constexpr float kShadowHalfWidth = 70; // of the sun's box around where the camera looks
constexpr float kShadowBoxStep = 4;    // texels the box moves at a time
constexpr int kPrimitives = DrawLists::kPrimitives;
// The camera's pass draws the solids last primitive first, then the sheets (see DrawLists).
constexpr std::array<PrimitiveMesh, kPrimitives> kCameraOrder{PrimitiveMesh::Cone,   PrimitiveMesh::Capsule,
                                                              PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                                              PrimitiveMesh::Box,    PrimitiveMesh::Plane};
// How much nearer the sheets are drawn, in clip space's depth range of 2: four steps of a 24-bit
// depth buffer, a few times the rounding between two triangles in one plane.
constexpr float kSheetNearer = 1.0f / (1 << 21);
using Instance = DrawLists::Instance;
} // namespace

struct Renderer::Impl {
    // The scene's programs for the curved primitives and the flat ones (see kSceneVertex).
    struct ScenePrograms {
        GlProgram curved, faceted;
        // Must agree with how the meshes are built: the faceted program takes its light from one
        // vertex per triangle, which is right only where a face has a single normal.
        GlProgram& of(PrimitiveMesh m) { return m == PrimitiveMesh::Box || m == PrimitiveMesh::Plane ? faceted : curved; }
    };
    ScenePrograms shadowed, unshadowed; // with and without the sun's shadows
    bool unshadowedTried = false, unshadowedBuilt = false;

    // The programs without shadows are built at their first use: the sun of most scenes casts
    // shadows, and each program's compile is time before the first frame. Null when they do
    // not build (the reason is logged).
    ScenePrograms* withoutShadows() {
        if (!unshadowedTried) {
            unshadowedTried = true;
            const std::string faceted = withDefine(kSceneVertex, "FACETED");
            const std::string facetedFragment = withDefine(kSceneFragment, "FACETED");
            unshadowedBuilt = unshadowed.curved.build(kSceneVertex, kSceneFragment, "scene without shadows") &&
                              unshadowed.faceted.build(faceted.c_str(), facetedFragment.c_str(),
                                                       "scene without shadows, flat faces");
        }
        return unshadowedBuilt ? &unshadowed : nullptr;
    }
    GlProgram depth, sky, fx;
    GlFont font;
    std::future<std::string> baking; // bakeFont's: the error, empty when it went well
    std::string bakingPath;
    Batch2D batch;
    UiPainter ui;
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    std::array<Mesh, DrawLists::kMeshes> meshes; // by DrawLists::mesh (the flat primitives' level 0 alone)
    GLuint instanceVbo = 0;
    GLuint fxVao = 0, fxVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    // The still casters' map alone (see DrawLists), drawn when a frame needs it.
    GLuint stillFbo = 0, stillTex = 0;
    bool stillDrawn = false; // and it holds the still casters collected last
    // Where the moving casters drawn last into the map the scene reads may lie: beyond it, that
    // map is the still casters' one.
    std::vector<DrawLists::Texels> movingDrawn;
    DrawLists::Lists allCasters; // the still and the moving ones, when drawn as one map
    int shadowSize = 0; // of the texture made
    RenderQuality quality;
    GlSceneTarget sceneTarget;
    GLuint emptyVao = 0;
    DrawLists lists;
    std::vector<FxVertex> fxVerts;
    struct Overlay {
        std::string text;
        float x, y, size;
        Color color;
    };
    std::vector<Overlay> overlays;
    std::vector<Overlay> labels; // x is the centre

    void buildMeshes() {
        glGenBuffers(1, &instanceVbo);
        for (int i = 0; i < DrawLists::kMeshes; ++i) {
            const auto primitive = static_cast<PrimitiveMesh>(i / kDetailLevels);
            const int detail = i % kDetailLevels;
            if (detail > 0 && !isCurved(primitive)) continue;
            const MeshData data = buildPrimitive(primitive, detail);
            Mesh& m = meshes[static_cast<std::size_t>(i)];
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
            // The triangles in their order, then in reverse order (the camera's pass: see
            // DrawLists).
            std::vector<std::uint32_t> indices = data.indices;
            for (std::size_t t = data.indices.size(); t >= 3; t -= 3)
                indices.insert(indices.end(), data.indices.begin() + static_cast<std::ptrdiff_t>(t - 3),
                               data.indices.begin() + static_cast<std::ptrdiff_t>(t));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
            m.count = static_cast<GLsizei>(data.indices.size());
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            for (int k = 0; k < 6; ++k) {
                glEnableVertexAttribArray(static_cast<GLuint>(2 + k));
                glVertexAttribPointer(static_cast<GLuint>(2 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(k * 16)));
                glVertexAttribDivisor(static_cast<GLuint>(2 + k), 1);
            }
            glBindVertexArray(0);
        }
        glGenVertexArrays(1, &fxVao);
        glGenBuffers(1, &fxVbo);
        glBindVertexArray(fxVao);
        glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                              reinterpret_cast<void*>(offsetof(FxVertex, c)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                              reinterpret_cast<void*>(offsetof(FxVertex, disc)));
        glBindVertexArray(0);
        glGenVertexArrays(1, &emptyVao);
    }

    static void buildDepthMap(int size, GLuint& fbo, GLuint& tex) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void buildShadowMap(int size) {
        shadowSize = size;
        lists.forgetCasters(); // a new map holds no shadow yet
        buildDepthMap(size, shadowFbo, shadowTex);
        // The still map waits for the first frame that uses it: a start-up's first frames move
        // the box.
        if (stillFbo) glDeleteFramebuffers(1, &stillFbo);
        if (stillTex) glDeleteTextures(1, &stillTex);
        stillFbo = stillTex = 0;
        stillDrawn = false;
    }

    // The sun's pass into the map the scene reads. Where only moving casters changed, the still
    // casters' map is copied in and the moving ones drawn over it; otherwise (the box moved, or
    // there is nothing moving to draw over it) all of them are drawn, as one map.
    void drawShadowMap(DrawLists::CasterChange change, const Mat4& lightView, const Mat4& lightViewProj) {
        if (change.still) stillDrawn = false;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        depth.use();
        glUniformMatrix4fv(depth.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glViewport(0, 0, shadowSize, shadowSize);
        const bool moving = !DrawLists::empty(lists.movingCasters());
        const bool still = !DrawLists::empty(lists.stillCasters());
        // The map the scene reads is drawn whole when the still map would not hold, or would
        // not save drawing anything.
        if (change.still || !moving || !still) {
            // One list a mesh, still and moving together: a draw costs the driver more than
            // the copy.
            for (std::size_t i = 0; i < allCasters.size(); ++i) {
                const DrawLists::List &a = lists.stillCasters()[i], &b = lists.movingCasters()[i];
                allCasters[i].instances.assign(a.instances.begin(), a.instances.end());
                allCasters[i].instances.insert(allCasters[i].instances.end(), b.instances.begin(), b.instances.end());
                allCasters[i].mirrored = a.mirrored || b.mirrored;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawInstances(allCasters, lightView);
        } else {
            if (!stillDrawn) {
                if (!stillFbo) buildDepthMap(shadowSize, stillFbo, stillTex);
                glBindFramebuffer(GL_FRAMEBUFFER, stillFbo);
                glClear(GL_DEPTH_BUFFER_BIT);
                drawInstances(lists.stillCasters(), lightView);
                stillDrawn = true;
            }
            // Only where the last moving casters were is the still map copied back: a few
            // robots cover a sliver of a city's map.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
            for (const DrawLists::Texels& t : movingDrawn)
                glBlitFramebuffer(t.x0, t.y0, t.x1, t.y1, t.x0, t.y0, t.x1, t.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            drawInstances(lists.movingCasters(), lightView);
        }
        movingDrawn = lists.movingFootprint(lightViewProj, shadowSize);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The camera's pass, given its programs (each list is drawn with its primitive's): the
    // solids last primitive first, then the sheets, each mesh's triangles reversed, the sheets
    // pulled a little nearer (see DrawLists); a primitive's finest level of detail first. The
    // sun's pass, with its program in use: in primitive order. The closed meshes' inner faces are culled; which way round an outer face
    // turns on screen depends on the view (the camera's mirrors Z) and on the instance (a
    // negative scale turns it inside out: its list is drawn whole).
    void drawInstances(const DrawLists::Lists& pass, const Mat4& view, ScenePrograms* programs = nullptr) {
        // The presence of programs tells the two passes apart; without them the caller's current
        // program stays in use.
        const bool camera = programs != nullptr;
        // A negative determinant means the view mirrors space, which turns counter-clockwise outer
        // faces clockwise on screen.
        glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);
        for (int k = 0; k < DrawLists::kMeshes; ++k) {
            const auto primitive =
                camera ? kCameraOrder[static_cast<std::size_t>(k / kDetailLevels)] : static_cast<PrimitiveMesh>(k / kDetailLevels);
            // The same index finds both the instance list and the mesh, so a list is drawn with
            // the level of detail it was sorted into.
            const std::size_t i = DrawLists::mesh(primitive, k % kDetailLevels);
            const auto& list = pass[i];
            if (list.instances.empty()) continue;
            const bool sheet = primitive == PrimitiveMesh::Plane;
            // A sheet has no inside to hide and may be seen from either side; a list with mirrored
            // instances mixes both windings.
            if (list.mirrored || sheet) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            if (camera) {
                GlProgram& program = programs->of(primitive);
                program.use();
                glUniform1f(program.uniform("uNearer"), sheet ? kSheetNearer : 0.0f);
            }
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // Respecifying the whole store lets the driver give fresh memory, so an earlier draw
            // still in progress keeps its own data.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(Instance)),
                         list.instances.data(), GL_STREAM_DRAW);
            const Mesh& m = meshes[i];
            glBindVertexArray(m.vao);
            // A byte offset into the index buffer: the reversed half begins after count indices of
            // 4 bytes, so at byte 144 for a mesh of 36 indices.
            const auto first = camera ? static_cast<std::uintptr_t>(m.count) * 4 : 0;
            glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first),
                                    static_cast<GLsizei>(list.instances.size()));
        }
        // Sky and effects expect no culling and the default winding, whatever the last list
        // needed.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
    }

    void billboard(const Vec3& p, float size, Color c, const Vec3& right, const Vec3& up) {
        const float half = size * 0.5f * kDiscScale;
        const Vec3 r = right * half, u = up * half;
        const Vec3 a = p - r - u, b = p + r - u, cc = p + r + u, d = p - r + u;
        const Vec2 da{-1, -1}, db{1, -1}, dc{1, 1}, dd{-1, 1};
        fxVerts.insert(fxVerts.end(), {{a, c, da}, {b, c, db}, {cc, c, dc}, {a, c, da}, {cc, c, dc}, {d, c, dd}});
    }

    // 3D sprites (the menu's buttons): a quad in the object's XY plane, one unit across before
    // scaling; its label is drawn in 2D over the quad's projection.
    void collectSprites(World& world, const Camera& cam, int height) {
        // Cleared before the early return, so labels never carry over from an earlier frame.
        labels.clear();
        UiSystem* uiSystem = world.system<UiSystem>();
        if (!uiSystem) return;
        for (const SpriteRenderer* sr : uiSystem->spriteRenderers()) {
            const SpriteData& d = MaterialLibrary::sprite(sr->sprite.name);
            // The object's colour tints the sprite's, channel by channel, alpha included; white
            // leaves it unchanged.
            const Color c{d.color.r * sr->color.r, d.color.g * sr->color.g, d.color.b * sr->color.b, d.color.a * sr->color.a};
            const Transform& t = sr->transform();
            const Vec3 a = t.transformPoint({-0.5f, -0.5f, 0}), b = t.transformPoint({0.5f, -0.5f, 0});
            const Vec3 cc = t.transformPoint({0.5f, 0.5f, 0}), dd = t.transformPoint({-0.5f, 0.5f, 0});
            fxVerts.insert(fxVerts.end(), {{a, c}, {b, c}, {cc, c}, {a, c}, {cc, c}, {dd, c}});
            if (d.label.empty()) continue;
            const Vec3 top = cam.worldToScreenPoint(t.transformPoint({0, 0.5f, 0}));
            const Vec3 bottom = cam.worldToScreenPoint(t.transformPoint({0, -0.5f, 0}));
            const Vec3 mid = cam.worldToScreenPoint(t.position());
            // A centre at or behind the camera has no usable screen position; its quad is already
            // queued and is left to clipping.
            if (mid.z <= 0) continue;
            // Text height follows the sprite's height on screen, so the label shrinks with
            // distance.
            const float size = std::fabs(top.y - bottom.y) * 0.45f;
            // Screen points count y from the bottom and the 2D batch from the top, hence the flip.
            // The 0.35 drops the baseline so that the letters sit around the centre: height 720,
            // mid.y 400 and size 45 give 320 + 15.75 = 335.75.
            labels.push_back({d.label, mid.x, static_cast<float>(height) - mid.y + size * 0.35f, size, d.labelColor});
        }
    }

    // Works out each particle from its effect's age alone: the hash gives its birth time and
    // direction, and the motion follows in closed form. No particle state is kept, so a skipped
    // frame changes nothing later. Lines are added after the particles.
    void collectEffects(const Camera& cam) {
        const Vec3 right = cam.transform().right(), up = cam.transform().up();
        for (ParticleEffect* e : RenderList<ParticleEffect>::all()) {
            if (!e->isPlaying()) continue;
            const EffectData& d = MaterialLibrary::effect(e->effect);
            float age = e->age();
            // The period is the last possible birth plus a full lifetime, so the particles of one
            // round are gone before the next begins.
            if (e->loop) age = std::fmod(age, d.lifetime + d.duration);
            const Vec3 origin = e->transform().position();
            // Spreads the seeds of different effects apart, so that two playing together do not
            // look alike.
            const auto seed = static_cast<std::uint32_t>(e->handle().index * 7919u);
            for (int i = 0; i < d.count; ++i) {
                // Each particle uses three hash inputs, k to k + 2; the stride of 3 keeps
                // neighbours from sharing one.
                const auto k = seed + static_cast<std::uint32_t>(i) * 3u;
                const float born = hash(k) * d.duration;
                const float t = age - born;
                // Not yet born, or already gone.
                if (t < 0 || t > d.lifetime) continue;
                const float yaw = hash(k + 1) * 2 * kPi;
                // Half the spread to either side: a spread of 60 gives -30 to 30 degrees, turned
                // to radians.
                const float pitch = (hash(k + 2) * 2 - 1) * d.spread * kDeg2Rad * 0.5f;
                // The halved and shifted sine keeps the local y between 0 and 1, so particles
                // leave towards the object's upper side. The vector is not of unit length: at
                // pitch 0 it is about 1.12 long, which scales the speed.
                const Vec3 dir = e->transform().rotation() *
                                 Vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch) * 0.5f + 0.5f, std::cos(pitch) * std::cos(yaw));
                // Gravity is added along the world's y whatever the object's rotation, so a
                // negative value pulls down.
                const Vec3 p = origin + dir * d.speed * t + Vec3(0, 0.5f * d.gravity * t * t, 0);
                const float f = t / d.lifetime;
                const Color c{lerp(d.color.r, d.endColor.r, f), lerp(d.color.g, d.endColor.g, f),
                              lerp(d.color.b, d.endColor.b, f), lerp(d.color.a, d.endColor.a, f)};
                // A particle grows to twice its size by the end of its life.
                billboard(p, d.size * (1 + f), c, right, up);
            }
        }
        const Vec3 camPos = cam.transform().position();
        for (LineRenderer* l : RenderList<LineRenderer>::all()) {
            // Written as i + 1 < size so that a line of no points or one point is skipped without
            // the unsigned size wrapping below zero.
            for (std::size_t i = 0; i + 1 < l->points.size(); ++i) {
                Vec3 a = l->points[i], b = l->points[i + 1];
                if (!l->useWorldSpace) {
                    a = l->transform().transformPoint(a);
                    b = l->transform().transformPoint(b);
                }
                // Perpendicular to both the segment and the direction to the camera, so the strip
                // shows its full width from where it is seen.
                const Vec3 side = glm::normalize(glm::cross(b - a, camPos - a)) * l->width * 0.5f;
                // Two equal points, or a segment aimed straight at the camera, give a zero cross
                // product, and normalising it gives NaN in each component; testing x is enough.
                if (!std::isfinite(side.x)) continue;
                const Color c = l->color;
                fxVerts.insert(fxVerts.end(),
                               {{a - side, c}, {b - side, c}, {b + side, c}, {a - side, c}, {b + side, c}, {a + side, c}});
            }
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the owning pointer has to destroy it.
Renderer::~Renderer() = default;

bool Renderer::initialise(const std::string& fontPath) {
    Impl& r = *impl_;
    const std::string faceted = withDefine(kSceneVertex, "FACETED");
    const std::string shadowedCurved = withDefine(kSceneFragment, "SHADOWS");
    const std::string shadowedFaceted = withDefine(shadowedCurved.c_str(), "FACETED");
    if (!r.shadowed.curved.build(kSceneVertex, shadowedCurved.c_str(), "scene") ||
        !r.shadowed.faceted.build(faceted.c_str(), shadowedFaceted.c_str(), "scene, flat faces") ||
        !r.depth.build(kDepthVertex, kDepthFragment, "depth") || !r.sky.build(kSkyVertex, kSkyFragment, "sky") ||
        !r.fx.build(kFxVertex, kFxFragment, "effects"))
        return false;
    bool fontLoaded = false;
    if (r.baking.valid() && r.bakingPath == fontPath) {
        const std::string error = r.baking.get();
        if (!error.empty()) Log::error("{}", error);
        fontLoaded = error.empty();
    } else {
        fontLoaded = r.font.load(fontPath);
    }
    if (!fontLoaded) Log::warn("texts will not show: no font at '{}'", fontPath);
    if (!r.batch.initialise(r.font)) return false;
    r.buildMeshes();
    r.buildShadowMap(r.quality.shadowMapSize);
    return true;
}

void Renderer::bakeFont(const std::string& fontPath) {
    Impl& r = *impl_;
    if (r.baking.valid()) r.baking.wait(); // the font is written by one bake at a time
    r.bakingPath = fontPath;
    r.baking = std::async(std::launch::async, [&font = r.font, fontPath] {
        std::string error;
        font.bake(fontPath, error);
        return error;
    });
}

float Renderer::textWidth(const std::string& text, float size) const { return impl_->font.width(text, size); }

// Queues a text for the next render, which draws it over the interface and then forgets it; a
// lasting text must be queued again each frame. y is the baseline.
void Renderer::overlayText(const std::string& text, float x, float y, float size, Color color) {
    impl_->overlays.push_back({text, x, y, size, color});
}

void Renderer::setQuality(const RenderQuality& q) {
    RenderQuality& mine = impl_->quality;
    mine = q;
    mine.shadowMapSize = std::clamp(q.shadowMapSize, 256, 8192);
    mine.detail = std::clamp(q.detail, 0, 2);
    mine.scale = std::clamp(q.scale, 0.25f, 1.0f);
    // Half a pixel at high detail looks as the finest mesh does; the lower levels let coarser
    // meshes in sooner.
    static constexpr float kBudget[3] = {3.0f, 1.25f, 0.5f};
    impl_->lists.setScreenBudget(kBudget[mine.detail]);
}

const RenderQuality& Renderer::quality() const { return impl_->quality; }

void Renderer::render(World& world, int width, int height) {
    Impl& r = *impl_;
    if (r.shadowSize != r.quality.shadowMapSize) r.buildShadowMap(r.quality.shadowMapSize);
    const int fullWidth = width, fullHeight = height;
    // Below full scale the scene goes to a smaller framebuffer, stretched over the window before
    // the user interface is drawn.
    const bool scaled = r.quality.scale < 1 && [&] {
        GlSceneTarget::scaledSize(fullWidth, fullHeight, r.quality.scale, width, height);
        return r.sceneTarget.bind(width, height);
    }();
    if (!scaled) width = fullWidth, height = fullHeight;
    const int shadowSize = r.shadowSize;
    // The camera that draws last covers the screen, so only the highest-depth one is drawn.
    const Camera* cam = nullptr;
    for (const Camera* c : Camera::allEnabled())
        if (!cam || c->depth >= cam->depth) cam = c;

    const Light* sun = RenderList<Light>::all().empty() ? nullptr : RenderList<Light>::all().front();
    const Light fallback;
    const Light& light = sun ? *sun : fallback;

    glViewport(0, 0, width, height);
    glClearColor(light.skyHorizon.r, light.skyHorizon.g, light.skyHorizon.b, 1);
    // With a camera the sky, drawn wherever the scene is not, covers what the colour's clear would.
    glClear(cam ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool shadows = light.shadows && r.quality.shadows;
    // Without its programs the scene is not drawn; the sky and the UI still are.
    Impl::ScenePrograms* programs = !cam ? nullptr : shadows ? &r.shadowed : r.withoutShadows();
    if (cam) {
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        const Vec3 camPos = cam->transform().position();
        const Vec3 toSun = sun ? -sun->transform().forward() : glm::normalize(Vec3(-0.4f, 0.8f, -0.3f));
        const Mat4 projection = cam->projectionMatrix(aspect);
        const Mat4 viewProj = projection * cam->viewMatrix();
        r.lists.collectView(viewProj, camPos, projection[1][1] * static_cast<float>(height) * 0.5f);

        // Shadow map around where the camera looks, moved whole texels at a time: the texels
        // then lie where they lay in the world, so a shadow's edge does not crawl as the camera
        // moves, and the box (with the map of what stood still) stays while the camera moves
        // within a step. A step of a few texels moves the box's far edges by no more.
        const float texel = 2 * kShadowHalfWidth / static_cast<float>(shadowSize);
        const float step = kShadowBoxStep * texel;
        const Vec3 up = std::fabs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 side = glm::normalize(glm::cross(-toSun, up)), lightUp = glm::cross(side, -toSun);
        const Vec3 looked = camPos + cam->transform().forward() * 35.0f;
        const auto snapped = [&](const Vec3& axis) {
            return axis * (std::round(glm::dot(looked, axis) / step) * step);
        };
        const Vec3 focus = snapped(side) + snapped(lightUp) + snapped(toSun);
        const Mat4 lightView = glm::lookAt(focus + toSun * 150.0f, focus, up);
        const Mat4 lightProj = glm::ortho(-kShadowHalfWidth, kShadowHalfWidth, -kShadowHalfWidth, kShadowHalfWidth, 1.0f, 400.0f);
        const Mat4 lightViewProj = lightProj * lightView;
        // Drawn again only when what casts or the box moved; nothing else draws into the map.
        if (shadows) {
            const DrawLists::CasterChange change = r.lists.collectCasters(lightViewProj, toSun, texel);
            if (change.any()) {
                r.drawShadowMap(change, lightView, lightViewProj);
                if (scaled) r.sceneTarget.bind(width, height);
                glViewport(0, 0, width, height);
            }
        }

        // Scene.
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        const Mat4 shadowMap = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f)) * lightViewProj;
        const Vec3 sunColor = rgb(light.color) * light.intensity;
        if (programs) {
            for (GlProgram* scene : {&programs->curved, &programs->faceted}) {
                scene->use();
                glUniformMatrix4fv(scene->uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniformMatrix4fv(scene->uniform("uShadowMap"), 1, GL_FALSE, glm::value_ptr(shadowMap));
                glUniform3fv(scene->uniform("uSunDir"), 1, glm::value_ptr(toSun));
                glUniform3fv(scene->uniform("uSunColor"), 1, glm::value_ptr(sunColor));
                glUniform3fv(scene->uniform("uAmbient"), 1, glm::value_ptr(rgb(light.ambient)));
                glUniform3fv(scene->uniform("uGround"), 1, glm::value_ptr(rgb(light.ground) * 0.8f));
                glUniform3fv(scene->uniform("uFog"), 1, glm::value_ptr(rgb(light.skyHorizon)));
                glUniform3fv(scene->uniform("uCamPos"), 1, glm::value_ptr(camPos));
                glUniform1i(scene->uniform("uShadow"), 1);
            }
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, r.shadowTex);
            glActiveTexture(GL_TEXTURE0);
            glDepthFunc(GL_LESS); // see DrawLists
            r.drawInstances(r.lists.view(), cam->viewMatrix(), programs);
        }
        glDepthFunc(GL_LEQUAL); // the sky and the effects

        // Sky, after the scene: only where nothing was drawn (the depth still cleared) is it
        // shaded, instead of under everything.
        glDepthMask(GL_FALSE);
        r.sky.use();
        const Mat4 invViewProj = glm::inverse(viewProj);
        glUniformMatrix4fv(r.sky.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(invViewProj));
        // The scene's skybox material, when it has one, paints the sky; else the sun's colours.
        Vec3 top = rgb(light.skyTop), horizon = rgb(light.skyHorizon), below = rgb(light.ground);
        if (!RenderSettings::skybox().name.empty()) {
            const MaterialData& sky = MaterialLibrary::material(RenderSettings::skybox().name);
            top = rgb(sky.color);
            horizon = rgb(sky.horizon);
            below = rgb(sky.ground);
        }
        glUniform3fv(r.sky.uniform("uTop"), 1, glm::value_ptr(top));
        glUniform3fv(r.sky.uniform("uHorizon"), 1, glm::value_ptr(horizon));
        glUniform3fv(r.sky.uniform("uGround"), 1, glm::value_ptr(below));
        glBindVertexArray(r.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);

        // Particles, lines and 3D sprites, blended, depth-tested but not written.
        r.fxVerts.clear();
        r.collectEffects(*cam);
        r.collectSprites(world, *cam, fullHeight);
        if (!r.fxVerts.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            r.fx.use();
            glUniformMatrix4fv(r.fx.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glBindVertexArray(r.fxVao);
            glBindBuffer(GL_ARRAY_BUFFER, r.fxVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.fxVerts.size() * sizeof(FxVertex)), r.fxVerts.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.fxVerts.size()));
            glBindVertexArray(0);
            glDepthMask(GL_TRUE);
        }
    }

    if (scaled) r.sceneTarget.present(fullWidth, fullHeight);
    width = fullWidth;
    height = fullHeight;
    // The scene goes to the driver's threads (a software rasteriser's) while the UI is laid out.
    glFlush();

    // UI, then overlays.
    r.batch.begin(width, height);
    for (const auto& l : r.labels) r.batch.text(l.text, l.x - r.font.width(l.text, l.size) * 0.5f, l.y, l.size, l.color);
    r.labels.clear();
    r.ui.paint(world, r.batch, width, height);
    for (const auto& o : r.overlays) {
        r.batch.rect(o.x - 4, o.y - o.size, r.font.width(o.text, o.size) + 8, o.size * 1.3f, {0, 0, 0, 0.5f});
        r.batch.text(o.text, o.x, o.y, o.size, o.color);
    }
    r.overlays.clear();
    r.batch.flush();
}

bool Renderer::screenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    // Encoded in memory and written by DataFile: stb's own file writer does not look at what
    // fwrite and fclose return, so a full disk passed for a screenshot taken.
    std::vector<unsigned char> png;
    const int encoded = stbi_write_png_to_func(
        [](void* to, void* bytes, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(to);
            out->insert(out->end(), static_cast<unsigned char*>(bytes), static_cast<unsigned char*>(bytes) + size);
        },
        &png, width, height, 3, pixels.data(), width * 3);
    const std::string error = encoded ? DataFile::write(path, png.data(), png.size()) : "could not be encoded";
    if (!error.empty()) Log::error("cannot write the screenshot '{}': {}", path, error);
    return error.empty();
}

} // namespace zk
