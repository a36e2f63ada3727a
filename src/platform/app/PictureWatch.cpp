#include "platform/app/PictureWatch.h"

#include "platform/core/Camera.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/RenderList.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace zk {
namespace {

// Not a fingerprint to keep: only this run compares it, with itself a frame later.
class Mixer {
public:
    void word(std::uint64_t w) {
        h_ ^= w * 0x9e3779b97f4a7c15ull;
        h_ = std::rotl(h_, 29) * 0xbf58476d1ce4e5b9ull;
    }
    void number(float f) { word(std::bit_cast<std::uint32_t>(f)); }
    void flag(bool b) { word(b ? 1 : 2); }
    void pointer(const void* p) { word(reinterpret_cast<std::uintptr_t>(p)); }
    void vec(Vec2 v) { number(v.x), number(v.y); }
    void vec(const Vec3& v) { number(v.x), number(v.y), number(v.z); }
    void colour(const Color& c) { number(c.r), number(c.g), number(c.b), number(c.a); }
    // Poses to 1/4096 of a unit: a pose worked out again each frame over a frozen game (a
    // rotation turned to a quaternion and back, by two writers) wanders in its last bits, which
    // no pixel shows; a real move, however slow, crosses a step soon enough.
    void matrix(const Mat4& m) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                const float v = m[c][r];
                // Past what a step can count (or not a number) the bits stand for themselves.
                if (std::fabs(v) < 1e9f)
                    word(static_cast<std::uint64_t>(std::llround(static_cast<double>(v) * 4096.0)));
                else number(v);
            }
    }
    void text(const std::string& s) {
        word(s.size());
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < s.size(); i += 8) {
            const std::size_t n = s.size() - i < 8 ? s.size() - i : 8;
            w = 0;
            std::memcpy(&w, s.data() + i, n);
            word(w);
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0x6a09e667f3bcc908ull;
};

void mixUi(Mixer& h, UiSystem& ui, int width, int height) {
    for (const UiSystem::DrawItem& item : ui.drawList()) {
        h.pointer(item.graphic);
        h.vec(item.rect.min), h.vec(item.rect.max);
        h.colour(item.color);
        h.word(static_cast<std::uint64_t>(item.canvasRank));
        if (const Image* i = item.image) {
            h.text(i->sprite.name);
            h.number(i->fillAmount()), h.number(i->rounded);
            h.word(static_cast<std::uint64_t>(i->fillMethod())), h.word(static_cast<std::uint64_t>(i->imageType()));
            h.word(static_cast<std::uint64_t>(i->fillOrigin)), h.flag(i->fillClockwise);
        }
        if (const Text* t = item.text) {
            h.text(t->text);
            h.word(static_cast<std::uint64_t>(t->fontSize)), h.word(static_cast<std::uint64_t>(t->minFontSize));
            h.flag(t->bestFit), h.word(static_cast<std::uint64_t>(t->alignment()));
        }
    }
    static thread_local UiShapes shapes;
    for (const UiSystem::PlacedOverlay& p : ui.placedOverlays()) {
        h.word(p.before);
        shapes.clear();
        p.overlay->addShapes(shapes, static_cast<float>(width), static_cast<float>(height));
        for (const UiShapes::Shape& s : shapes.items()) {
            h.word(static_cast<std::uint64_t>(s.kind));
            h.vec(s.a), h.vec(s.b), h.vec(s.c);
            h.number(s.radius), h.colour(s.color);
        }
    }
    for (const SpriteRenderer* s : ui.spriteRenderers()) {
        h.pointer(s), h.text(s->sprite.name), h.colour(s->color), h.flag(s->flipX), h.flag(s->flipY);
    }
}

} // namespace

bool PictureWatch::particlesShow() {
    for (const ParticleEffect* e : RenderList<ParticleEffect>::all()) {
        if (!e->isPlaying()) continue;
        if (e->loop) return true;
        const EffectData& d = MaterialLibrary::effect(e->effect);
        if (e->age() <= d.duration + d.lifetime) return true;
    }
    return false;
}

std::uint64_t PictureWatch::view() {
    Mixer h;
    for (const Camera* c : Camera::allEnabled()) h.pointer(c), h.matrix(c->transform().localToWorld());
    return h.value();
}

std::uint64_t PictureWatch::poses(World& world) {
    Mixer h;
    for (const MeshRenderer* m : RenderList<MeshRenderer>::all()) h.matrix(m->transform().localToWorld());
    for (const LineRenderer* l : RenderList<LineRenderer>::all()) h.matrix(l->transform().localToWorld());
    for (const Light* l : RenderList<Light>::all()) h.matrix(l->transform().localToWorld());
    for (const ParticleEffect* e : RenderList<ParticleEffect>::all()) h.matrix(e->transform().localToWorld());
    if (UiSystem* ui = world.system<UiSystem>())
        for (const SpriteRenderer* s : ui->spriteRenderers()) h.matrix(s->transform().localToWorld());
    return h.value();
}

std::uint64_t PictureWatch::look(World& world, int width, int height) {
    Mixer h;
    h.word(static_cast<std::uint64_t>(width)), h.word(static_cast<std::uint64_t>(height));
    h.text(RenderSettings::skybox().name);
    for (const Camera* c : Camera::allEnabled()) {
        h.pointer(c), h.number(c->fieldOfView), h.number(c->minAspect), h.number(c->nearClipPlane);
        h.number(c->farClipPlane), h.word(static_cast<std::uint64_t>(c->depth)), h.colour(c->background);
    }
    for (const Light* l : RenderList<Light>::all()) {
        h.pointer(l), h.colour(l->color), h.number(l->intensity), h.colour(l->ambient), h.colour(l->skyTop);
        h.colour(l->skyHorizon), h.colour(l->ground), h.flag(l->shadows);
    }
    for (const MeshRenderer* m : RenderList<MeshRenderer>::all()) {
        h.pointer(m), h.text(m->mesh), h.text(m->material.name), h.flag(m->castShadows);
    }
    for (const LineRenderer* l : RenderList<LineRenderer>::all()) {
        h.pointer(l), h.number(l->width), h.colour(l->color), h.flag(l->useWorldSpace);
        h.word(l->points.size());
        for (const Vec3& p : l->points) h.vec(p);
    }
    for (const ParticleEffect* e : RenderList<ParticleEffect>::all()) h.pointer(e), h.flag(e->isPlaying());
    if (UiSystem* ui = world.system<UiSystem>()) mixUi(h, *ui, width, height);
    return h.value();
}

bool PictureWatch::changed(World& world, int width, int height, std::uint64_t extra) {
    if (particlesShow()) {
        known_ = false;
        return true;
    }
    if (const std::uint64_t moves = Transform::moves(); moves != moves_) {
        moves_ = moves;
        posesKnown_ = false;
        // A view that turned or moved is a new picture whatever else stands: no need to look
        // further (the main menu's turning city costs this much a frame, no more).
        if (const std::uint64_t v = view(); v != view_) {
            view_ = v;
            known_ = false;
            return true;
        }
    }
    // Something was written, but the poses may have come back to where they were (an animated
    // limb set by two writers in turn over a frozen game): what counts is where things stand.
    if (!posesKnown_) {
        poses_ = poses(world);
        posesKnown_ = true;
    }
    Mixer h;
    h.word(view_), h.word(poses_), h.word(look(world, width, height)), h.word(extra);
    if (known_ && h.value() == look_) return false;
    look_ = h.value();
    known_ = true;
    return true;
}

} // namespace zk
