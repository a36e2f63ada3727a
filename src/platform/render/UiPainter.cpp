#include "platform/render/UiPainter.h"

#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/kits/hud/Radar.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace zk {
namespace {
Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Splits on newlines and wraps words to `maxWidth` pixels.
void wrap(const Batch2D& b, const std::string& s, float size, float maxWidth, std::vector<std::string>& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t nl = s.find('\n', start);
        const std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        std::size_t i = 0;
        while (i <= para.size()) {
            const std::size_t sp = para.find(' ', i);
            const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const std::string trial = line.empty() ? word : line + " " + word;
            if (!line.empty() && b.font().width(trial, size) > maxWidth) {
                out.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}
} // namespace

void UiPainter::paint(World& world, Batch2D& batch, int width, int height) {
    width_ = width;
    height_ = height;
    UiSystem* ui = world.system<UiSystem>();
    if (ui) {
        for (const UiSystem::DrawItem& item : ui->drawList()) {
            const float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
            if (item.image) image(batch, *item.image, item.rect, item.color, scale);
            if (item.text) text(batch, *item.text, item.rect, item.color, scale);
        }
        // The keyboard/gamepad focus: a frame around the focused control.
        if (const Selectable* f = ui->focused(); f && f->isActiveAndEnabled()) {
            const Rect r = f->screenRect();
            const float x = r.min.x - 4, y = static_cast<float>(height) - r.max.y - 4, w = r.width() + 8, h = r.height() + 8;
            const Color c{1, 0.85f, 0.2f, 1};
            batch.rect(x, y, w, 3, c);
            batch.rect(x, y + h - 3, w, 3, c);
            batch.rect(x, y, 3, h, c);
            batch.rect(x + w - 3, y, 3, h, c);
        }
    }
    minimap(world, batch);
    radar(world, batch);
}

void UiPainter::image(Batch2D& b, const Image& img, const Rect& r, const Color& c, float scale) {
    // Our rects have their origin at the bottom left; the batch draws from the top left.
    float x = r.min.x, y = static_cast<float>(height_) - r.max.y, w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) return;
    const bool hasSprite = !img.sprite.name.empty();
    const SpriteData* sd = hasSprite ? &MaterialLibrary::sprite(img.sprite.name) : nullptr;
    const Color col = sd ? mul(sd->color, c) : c;
    if (col.a <= 0.001f) return;
    const float fill = img.fillAmount();
    const float corner = img.rounded > 0 ? img.rounded * scale : (sd && sd->shape == "rounded" ? sd->corner * scale : 0);
    switch (img.fillMethod()) {
    case FillMethod::Horizontal: {
        const float fw = w * fill;
        if (img.fillOrigin == 1) x += w - fw;
        w = fw;
        break;
    }
    case FillMethod::Vertical: {
        const float fh = h * fill;
        if (img.fillOrigin != 1) y += h - fh; // origin at the bottom
        h = fh;
        break;
    }
    case FillMethod::Radial360:
        b.pie(x + w * 0.5f, y + h * 0.5f, std::min(w, h) * 0.5f, fill, col);
        return;
    default: break;
    }
    if (w <= 0 || h <= 0) return;
    if (sd && sd->shape == "circle")
        b.circle(x + w * 0.5f, y + h * 0.5f, std::min(w, h) * 0.5f, col);
    else if (corner > 0.5f)
        b.roundedRect(x, y, w, h, corner, col);
    else
        b.rect(x, y, w, h, col);
    if (sd && !sd->label.empty()) {
        const float size = h * 0.5f;
        const float tw = b.font().width(sd->label, size);
        b.text(sd->label, x + (w - tw) * 0.5f, y + h * 0.5f + size * 0.35f, size, mul(sd->labelColor, Color{1, 1, 1, c.a}));
    }
}

void UiPainter::text(Batch2D& b, const Text& t, const Rect& r, const Color& c, float scale) {
    if (t.text.empty() || c.a <= 0.001f) return;
    // Panels grow and shrink by their scale (tweens): the words go with them.
    float own = 1;
    for (const Transform* at = &t.transform(); at && at->parent(); at = at->parent()) own *= std::fabs(at->localScale().y);
    if (own < 0.01f) return;
    float size = static_cast<float>(t.fontSize) * scale * own;
    const float w = r.width(), h = r.height();
    wrap(b, t.text, size, w, lines_);
    if (t.bestFit) {
        const float minSize = static_cast<float>(t.minFontSize) * scale;
        while (size > minSize) {
            float widest = 0;
            for (const auto& l : lines_) widest = std::max(widest, b.font().width(l, size));
            if (widest <= w && b.font().lineHeight(size) * static_cast<float>(lines_.size()) <= h) break;
            size = std::max(minSize, size - 1);
            wrap(b, t.text, size, w, lines_);
        }
    }
    const Vec2 align = t.alignmentPoint(); // x: 0 left .. 1 right; y: 1 top .. 0 bottom
    const float lh = b.font().lineHeight(size);
    const float blockH = lh * static_cast<float>(lines_.size());
    const float top = static_cast<float>(height_) - r.max.y; // rect top in batch coordinates
    const float blockTop = top + (h - blockH) * (1 - align.y);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const float lw = b.font().width(lines_[i], size);
        const float x = r.min.x + (w - lw) * align.x;
        const float baseline = blockTop + lh * static_cast<float>(i) + size * 0.95f;
        b.text(lines_[i], x, baseline, size, c);
    }
}

void UiPainter::minimap(World& world, Batch2D& b) {
    // The map draws inside the rect of the minimap controller's object, when it is shown.
    const auto* ui = world.system<UiSystem>();
    if (!ui) return;
    MinimapController* map = world.findObjectOfType<MinimapController>();
    if (!map || !map->enabled() || !map->target) return;
    const Image* img = map->getComponent<Image>();
    if (!img || !img->isActiveAndEnabled()) return;
    const Rect r = RectTransform::screenRectOf(map->transform());
    const float cx = r.center().x, cy = static_cast<float>(height_) - r.center().y;
    const float radiusPx = std::min(r.width(), r.height()) * 0.5f;
    const Transform& target = *map->target;
    const Vec3 centre = target.position();
    const float yaw = map->rotateWithTarget ? target.eulerAngles().y * kDeg2Rad : 0.0f;
    const float k = radiusPx / std::max(map->radius, 1.0f);
    for (const MinimapMarker* m : MinimapMarker::all()) {
        if (!m->markerActive) continue;
        const Vec3 d = m->transform().position() - centre;
        // Turn the world so that the target's heading points up the map.
        const float rx = d.x * std::cos(yaw) - d.z * std::sin(yaw);
        const float rz = d.x * std::sin(yaw) + d.z * std::cos(yaw);
        Vec2 p(rx * k, -rz * k);
        const float len = glm::length(p);
        if (len > radiusPx - m->size * 0.5f) p *= (radiusPx - m->size * 0.5f) / len; // pinned to the rim
        b.circle(cx + p.x, cy + p.y, m->size * 0.5f, m->color);
    }
    // The player: an arrow in the middle.
    const float s = radiusPx * 0.12f;
    const float heading = map->rotateWithTarget ? 0.0f : target.eulerAngles().y * kDeg2Rad;
    auto rot = [&](Vec2 v) {
        return Vec2(cx + v.x * std::cos(heading) - v.y * std::sin(heading), cy + v.x * std::sin(heading) + v.y * std::cos(heading));
    };
    b.circle(cx, cy, s * 0.9f, {0.05f, 0.1f, 0.2f, 0.8f});
    const Color arrow{0.3f, 0.8f, 1.0f, 1};
    const Vec2 tip = rot({0, -s}), left = rot({-s * 0.7f, s * 0.7f}), right = rot({s * 0.7f, s * 0.7f});
    b.triangle(tip, left, right, arrow);
}

void UiPainter::radar(World& world, Batch2D& b) {
    if (!Radar::shouldDraw()) return;
    const Radar* radar = Radar::active();
    const Camera* cam = Camera::main();
    if (!radar || !cam) return;
    static thread_local std::vector<GameObject*> targets;
    world.findAllWithTag(radar->targetTag, targets);
    const Vec3 from = radar->transform().position();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float margin = 28;
    for (GameObject* t : targets) {
        const Vec3 pos = t->transform().position();
        if (glm::length(pos - from) > radar->range) continue;
        Vec3 sp = cam->worldToScreenPoint(pos + Vec3(0, 2, 0));
        Vec2 p(sp.x, h - sp.y);
        const bool onScreen = sp.z > 0 && p.x > margin && p.x < w - margin && p.y > margin && p.y < h - margin;
        if (onScreen) {
            b.triangle({p.x - 8, p.y - 12}, {p.x + 8, p.y - 12}, {p.x, p.y}, radar->color);
            continue;
        }
        // Off screen (or behind): an arrow on the edge pointing towards it.
        Vec2 dir(p.x - w * 0.5f, p.y - h * 0.5f);
        if (sp.z < 0) dir = -dir;
        if (glm::length(dir) < 1e-3f) dir = {0, 1};
        dir = glm::normalize(dir);
        const float tx = dir.x != 0 ? (w * 0.5f - margin) / std::fabs(dir.x) : 1e9f;
        const float ty = dir.y != 0 ? (h * 0.5f - margin) / std::fabs(dir.y) : 1e9f;
        const Vec2 at = Vec2(w * 0.5f, h * 0.5f) + dir * std::min(tx, ty);
        const Vec2 side(-dir.y, dir.x);
        b.triangle(at + dir * 14.0f, at - dir * 6.0f + side * 10.0f, at - dir * 6.0f - side * 10.0f, radar->color);
    }
}

} // namespace zk
