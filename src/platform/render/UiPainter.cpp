/*
 * Draws the UI system's list in order, turning each entry into batch shapes and text. Rects and
 * overlay shapes come with y running up from the bottom, while the batch counts y down from the
 * top, so the drawing steps flip y against the window height that paint() stores first. The line
 * list and the two shape lists are scratch members, refilled for each use, so their contents hold
 * only until the next one.
 */
#include "platform/render/UiPainter.h"

#include "platform/core/World.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiIcons.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiShapes.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace zk {
namespace {
Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Splits on newlines and wraps words to `maxWidth` pixels.
void wrap(const Batch2D& b, const std::string& s, float size, float maxWidth, std::vector<std::string>& out) {
    out.clear();
    std::size_t start = 0;
    // The <= keeps empty lines: an empty text gives one empty line, and "a\n" gives "a" and then
    // an empty one.
    while (start <= s.size()) {
        const std::size_t nl = s.find('\n', start);
        const std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        std::size_t i = 0;
        while (i <= para.size()) {
            const std::size_t sp = para.find(' ', i);
            const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const std::string trial = line.empty() ? word : line + " " + word;
            // An empty line takes its word whatever the width, so a word wider than maxWidth stays
            // whole on a line of its own and sticks out. With room for "one two" but not "one two
            // six", the lines are "one two" and "six".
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

// The height is stored before anything is drawn because image(), text() and shapes() all flip y
// with it.
void UiPainter::paint(World& world, Batch2D& batch, int width, int height) {
    height_ = height;
    UiSystem* ui = world.system<UiSystem>();
    if (!ui) return;
    const std::vector<UiSystem::DrawItem>& items = ui->drawList();
    const std::vector<UiSystem::PlacedOverlay>& placed = ui->placedOverlays();
    std::size_t next = 0;
    // `next` carries on from call to call, so each overlay is drawn at most once. This relies on
    // the placed list being in rising order of `before`: an entry with a high value would hold
    // back those behind it. An overlay with `before` 2 lands over item 1 and under item 2.
    auto overlaysBefore = [&](std::size_t item) {
        for (; next < placed.size() && placed[next].before <= item; ++next) {
            overlay_.clear();
            placed[next].overlay->addShapes(overlay_, static_cast<float>(width), static_cast<float>(height));
            shapes(batch, overlay_);
        }
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        overlaysBefore(i);
        const UiSystem::DrawItem& item = items[i];
        const float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
        if (item.image) image(batch, *item.image, item.rect, item.color, scale);
        if (item.text) text(batch, *item.text, item.rect, item.color, scale);
    }
    // The keyboard/gamepad focus: a frame around the focused control.
    if (const Selectable* f = ui->focused(); f && f->isActiveAndEnabled()) {
        // The frame sits outside the control: bars 3 pixels thick, starting 4 pixels out, leave a
        // gap of 1 pixel around it.
        const Rect r = f->screenRect();
        const float x = r.min.x - 4, y = static_cast<float>(height) - r.max.y - 4, w = r.width() + 8, h = r.height() + 8;
        const Color c{1, 0.85f, 0.2f, 1};
        batch.rect(x, y, w, 3, c);
        batch.rect(x, y + h - 3, w, 3, c);
        batch.rect(x, y, 3, h, c);
        batch.rect(x + w - 3, y, 3, h, c);
    }
    // The overlays over every canvas (the radar's marks over the scene).
    overlaysBefore(items.size());
}

// Flips each point on its own: in a window 600 high, y 450 becomes 150. Lengths such as the radius
// stay as they are.
void UiPainter::shapes(Batch2D& batch, const UiShapes& list) const {
    // Their y runs up.
    const float top = static_cast<float>(height_);
    auto down = [top](Vec2 p) { return Vec2(p.x, top - p.y); };
    for (const UiShapes::Shape& s : list.items()) {
        switch (s.kind) {
        case UiShapes::Shape::Kind::Circle: batch.circle(s.a.x, top - s.a.y, s.radius, s.color); break;
        case UiShapes::Shape::Kind::Triangle: batch.triangle(down(s.a), down(s.b), down(s.c), s.color); break;
        }
    }
}

// Draws the shape cut down to its fill, then the sprite's icon and label inside what is left. Text
// on the same item is drawn afterwards by text(), so it lies on top.
void UiPainter::image(Batch2D& b, const Image& img, const Rect& r, const Color& c, float scale) {
    // Our rects have their origin at the bottom left; the batch draws from the top left.
    float x = r.min.x, y = static_cast<float>(height_) - r.max.y, w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) return;
    const bool hasSprite = !img.sprite.name.empty();
    const SpriteData* sd = hasSprite ? &MaterialLibrary::sprite(img.sprite.name) : nullptr;
    const Color col = sd ? mul(sd->color, c) : c;
    if (col.a <= 0.001f) return;
    const float fill = img.fillAmount();
    // The image's own rounding wins; the sprite's corner counts only for the "rounded" shape. Both
    // are in canvas units, hence the scale.
    const float corner = img.rounded > 0 ? img.rounded * scale : (sd && sd->shape == "rounded" ? sd->corner * scale : 0);
    switch (img.fillMethod()) {
    case FillMethod::Horizontal: {
        const float fw = w * fill;
        // Origin 1 keeps the right edge in place: 200 wide at a fill of 0.25 leaves 50, moved
        // right by 150.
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
        // A pie is always measured on the full rect, and returning here leaves out the icon and
        // label.
        b.pie(x + w * 0.5f, y + h * 0.5f, std::min(w, h) * 0.5f, fill, col);
        return;
    default: break;
    }
    // Checked again because a fill of 0 has just emptied the rect.
    if (w <= 0 || h <= 0) return;
    if (sd && sd->shape == "circle")
        b.circle(x + w * 0.5f, y + h * 0.5f, std::min(w, h) * 0.5f, col);
    else if (corner > 0.5f)
        b.roundedRect(x, y, w, h, corner, col);
    else
        b.rect(x, y, w, h, col);
    if (sd && !sd->icon.empty()) {
        icon_.clear();
        // Back to y running up, since shapes() flips the icon again: at height 600, a y of 100 and
        // an h of 50 give a box from 450 to 500.
        const Rect box{{x, static_cast<float>(height_) - y - h}, {x + w, static_cast<float>(height_) - y}};
        // Only the alpha of the item's colour reaches the label colour, so icon and label fade
        // with the image but don't take its tint.
        UiIcons::draw(sd->icon, box, mul(sd->labelColor, Color{1, 1, 1, c.a}), col, icon_);
        shapes(b, icon_);
    }
    if (sd && !sd->label.empty()) {
        // Half the height, or less where the label would be wider than the shape.
        float size = h * 0.5f;
        float tw = b.font().width(sd->label, size);
        if (tw > w * 0.86f) {
            // Shrinks by the ratio of widths: in a shape 100 wide, a label measuring 172 at size
            // 20 goes to size 10. It is then measured anew for centring.
            size *= w * 0.86f / tw;
            tw = b.font().width(sd->label, size);
        }
        b.text(sd->label, x + (w - tw) * 0.5f, y + h * 0.5f + size * 0.35f, size, mul(sd->labelColor, Color{1, 1, 1, c.a}));
    }
}

void UiPainter::text(Batch2D& b, const Text& t, const Rect& r, const Color& c, float scale) {
    if (t.text.empty() || c.a <= 0.001f) return;
    // Panels grow and shrink by their scale (tweens): the words go with them.
    float own = 1;
    // The topmost transform has no parent and is left out of the product. The absolute value keeps
    // the size positive under a mirrored scale.
    for (const Transform* at = &t.transform(); at && at->parent(); at = at->parent()) own *= std::fabs(at->localScale().y);
    if (own < 0.01f) return;
    float size = static_cast<float>(t.fontSize) * scale * own;
    const float w = r.width(), h = r.height();
    wrap(b, t.text, size, w, lines_);
    if (t.bestFit) {
        const float minSize = static_cast<float>(t.minFontSize) * scale;
        // Goes down a pixel at a time and wraps again at each size, so lines_ always matches
        // `size`: from 20.5 with a minimum of 18 it tries 19.5, 18.5, then 18. At the minimum it
        // stops, whether the text fits or not. The width is tested too, because wrap() leaves long
        // words whole.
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
    // Shares out the spare height: a block of 60 in a rect of 100 starts 20 down when centred. A
    // block taller than the rect makes this negative, so centred text runs over equally at top and
    // bottom.
    const float blockTop = top + (h - blockH) * (1 - align.y);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const float lw = b.font().width(lines_[i], size);
        const float x = r.min.x + (w - lw) * align.x;
        const float baseline = blockTop + lh * static_cast<float>(i) + size * 0.95f;
        b.text(lines_[i], x, baseline, size, c);
    }
}

} // namespace zk
