#pragma once
// Materials, sprites and particle effects by name, read once from data/materials.json. Unknown
// names fall back to a magenta material (and are reported once), so a typo shows on screen
// instead of crashing the game.
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct MaterialData {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    bool unlit = false;
    // A skybox material paints the sky: `color` at the zenith, these at the horizon and below.
    Color horizon{0.8f, 0.87f, 0.95f, 1};
    Color ground{0.35f, 0.36f, 0.33f, 1};
};

// A UI or 3D sprite: we draw sprites as shapes, so a sprite is a colour, a shape and an
// optional label (an icon glyph or a short text drawn on it).
struct SpriteData {
    Color color{1, 1, 1, 1};
    std::string shape = "rounded"; // rounded, rect, circle
    float corner = 12;             // rounded corner radius in canvas units
    std::string label;
    Color labelColor{1, 1, 1, 1};
    // A picture drawn over the shape in labelColor (UiIcons names them); empty for none.
    std::string icon;
};

struct EffectData {
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    int count = 20;
    float lifetime = 0.6f;
    float speed = 4;
    float size = 0.25f;
    float gravity = 0;
    float spread = 180; // degrees around the object's up axis; 180 is a full sphere
    float duration = 0.1f; // emission lasts this long (bursts are short)
};

class MaterialLibrary {
public:
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Reads `path` (a JSON file of "materials", "sprites" and "effects") and adds what it names;
    // returns false, takes nothing from it and logs an error naming the file and key when it is
    // unreadable or malformed. Called once at start-up.
    static bool load(const std::string& path);
    // The same reading, for --check-data: throws DataError, changes nothing.
    static void check(const std::string& path);
    static const MaterialData& material(std::string_view name);
    static const SpriteData& sprite(std::string_view name);
    static const EffectData& effect(std::string_view name);
    static bool hasMaterial(std::string_view name);
    static bool hasSprite(std::string_view name);
    static bool hasEffect(std::string_view name);
    static std::vector<std::string> materialNames();
};

} // namespace zk
