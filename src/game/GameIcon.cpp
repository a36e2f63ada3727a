#include "game/GameIcon.h"

#include "platform/graphics/PixelCanvas.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

namespace zk {
namespace {

using S = PixelCanvas;

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, a};
}

} // namespace

std::span<const int> GameIcon::sizes() {
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
    return kSizes;
}

void GameIcon::draw(PixelCanvas& c) {
    // The tile: night blue, lighter at the top, with a thin light rim.
    const S::Shape tile = S::roundedBox({0.5f, 0.5f}, {0.46f, 0.46f}, 0.18f);
    c.fill(tile, [](Vec2 p) { return mix(hex(0x2450b8), hex(0x0a1338), p.y); });
    c.fill(S::outline(tile, 0.012f), hex(0x7fa8ff, 0.55f));
    // City blocks along the bottom, inside the tile.
    const float blocks[][2] = {{0.16f, 0.70f}, {0.27f, 0.76f}, {0.73f, 0.72f}, {0.84f, 0.78f}};
    for (const auto& b : blocks)
        c.fill(S::intersect(S::roundedBox({b[0], 0.95f}, {0.06f, 0.95f - b[1]}, 0.01f), tile), hex(0x060c24, 0.8f));

    // The siren: red on the left, blue on the right, with a glow each.
    c.fill(S::disc({0.40f, 0.20f}, 0.11f), hex(0xff3b3b, 0.28f));
    c.fill(S::disc({0.60f, 0.20f}, 0.11f), hex(0x3b8bff, 0.28f));
    c.fill(S::roundedBox({0.5f, 0.265f}, {0.06f, 0.03f}, 0.01f), hex(0x5b6675));
    c.fill(S::roundedBox({0.445f, 0.2f}, {0.055f, 0.05f}, 0.035f), hex(0xff4040));
    c.fill(S::roundedBox({0.555f, 0.2f}, {0.055f, 0.05f}, 0.035f), hex(0x4090ff));

    // Ears, then the head in brushed steel with a dark edge.
    c.fill(S::roundedBox({0.2f, 0.54f}, {0.05f, 0.1f}, 0.03f), hex(0x6c7886));
    c.fill(S::roundedBox({0.8f, 0.54f}, {0.05f, 0.1f}, 0.03f), hex(0x6c7886));
    const S::Shape head = S::roundedBox({0.5f, 0.56f}, {0.27f, 0.26f}, 0.09f);
    c.fill(head, [](Vec2 p) { return mix(hex(0xf2f5f8), hex(0x8c98a6), (p.y - 0.3f) / 0.52f); });
    c.fill(S::outline(head, 0.025f), hex(0x1c2634));

    // The police star on the forehead.
    c.fill(S::star({0.5f, 0.4f}, 0.06f, 0.026f, 5), hex(0xffc531));

    // The visor and its two eyes.
    c.fill(S::roundedBox({0.5f, 0.545f}, {0.2f, 0.075f}, 0.07f), hex(0x0d1a2c));
    c.fill(S::disc({0.415f, 0.545f}, 0.06f), hex(0x35e6ff, 0.35f));
    c.fill(S::disc({0.585f, 0.545f}, 0.06f), hex(0x35e6ff, 0.35f));
    c.fill(S::disc({0.415f, 0.545f}, 0.038f), hex(0x8ff6ff));
    c.fill(S::disc({0.585f, 0.545f}, 0.038f), hex(0x8ff6ff));

    // The mouth grille.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.68f + 0.035f * static_cast<float>(i);
        c.fill(S::segment({0.39f, y}, {0.61f, y}, 0.018f), hex(0x2a3546));
    }
}

bool GameIcon::writeAll(const std::string& dir, std::string& error) {
    for (const int n : sizes()) {
        const std::filesystem::path sub = std::filesystem::path(dir) / fmt::format("{0}x{0}", n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(sub, ec);
        const std::string file = (sub / (std::string(kName) + ".png")).string();
        PixelCanvas canvas(n, n);
        draw(canvas);
        if (ec || !canvas.writePng(file)) {
            error = "cannot write the icon '" + file + "'";
            return false;
        }
    }
    return true;
}

} // namespace zk
