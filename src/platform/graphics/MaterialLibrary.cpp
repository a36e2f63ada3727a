/*
 * Parses a JSON file into three maps that live as long as the process, and answers lookups by name
 * from them. The first query loads the default file unless load() has already run, so callers need
 * no set-up call. A lookup returns either the stored entry or a shared fallback. Problems found
 * while parsing travel as exceptions up to load(), which turns them into one log line and a false
 * result. The maps are shared without a lock.
 */
#include "platform/graphics/MaterialLibrary.h"

#include "platform/core/Log.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace zk {
namespace {
struct Library {
    // std::less<> lets find() take a string_view directly, so a lookup that succeeds builds no
    // std::string.
    std::map<std::string, MaterialData, std::less<>> materials;
    std::map<std::string, SpriteData, std::less<>> sprites;
    std::map<std::string, EffectData, std::less<>> effects;
    // Holds "kind:name" keys, so a name missing both as a material and as a sprite is warned about
    // once for each.
    std::set<std::string, std::less<>> reported;
    bool loaded = false;
};

Library& lib() {
    static Library l;
    return l;
}

void ensureLoaded() {
    if (!lib().loaded) MaterialLibrary::load(std::string(ZK_DATA_DIR) + "/materials.json");
}

Color readColor(const nlohmann::json& j, const std::string& where) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.size() == 7 && s[0] == '#') {
            // "#ff8000" gives v = 0xff8000, whose bytes 255, 128 and 0 become 1, about 0.502 and
            // 0. Alpha is always 1 in this form; the array form takes its numbers as they are,
            // without dividing by 255.
            const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
            return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        Color c;
        c.r = j[0].get<float>();
        c.g = j[1].get<float>();
        c.b = j[2].get<float>();
        c.a = j.size() == 4 ? j[3].get<float>() : 1.0f;
        return c;
    }
    throw std::runtime_error(where + ": expected a colour (\"#rrggbb\" or [r, g, b, a])");
}

template <class F> void each(const nlohmann::json& doc, const char* section, F&& f) {
    // A section may be absent, but one that is present must be an object. The third argument
    // passed to f is a path such as "materials.wall", which readColor puts in its error text.
    if (!doc.contains(section)) return;
    const auto& s = doc.at(section);
    if (!s.is_object()) throw std::runtime_error(std::string(section) + ": expected an object");
    for (auto it = s.begin(); it != s.end(); ++it) f(it.key(), it.value(), std::string(section) + "." + it.key());
}

template <class T> const T& lookup(const std::map<std::string, T, std::less<>>& m, std::string_view name, const char* kind) {
    // One fallback per type T, built on first use and never changed, so returning a reference to
    // it is as lasting as returning one to a map entry.
    static const T fallback = [] {
        T t{};
        if constexpr (requires { t.color; }) t.color = {1, 0, 1, 1};
        return t;
    }();
    auto it = m.find(name);
    if (it != m.end()) return it->second;
    auto& rep = lib().reported;
    const std::string key = std::string(kind) + ":" + std::string(name);
    // An empty name gets the fallback silently. For others insert() reports true only the first
    // time, which keeps a lookup repeated every frame from flooding the log.
    if (!name.empty() && rep.insert(key).second) Log::warn("unknown {} '{}'", kind, name);
    return fallback;
}
} // namespace

bool MaterialLibrary::load(const std::string& path) {
    Library& l = lib();
    // Set before the file is opened, so a missing or malformed file is logged once and not read
    // again by every later query.
    l.loaded = true;
    std::ifstream in(path);
    if (!in) {
        Log::error("{}: cannot open the materials file", path);
        return false;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        each(doc, "materials", [&](const std::string& k, const nlohmann::json& v, const std::string& where) {
            MaterialData m;
            if (v.contains("color")) m.color = readColor(v["color"], where + ".color");
            if (v.contains("emission")) m.emission = readColor(v["emission"], where + ".emission");
            m.unlit = v.value("unlit", false);
            if (v.contains("horizon")) m.horizon = readColor(v["horizon"], where + ".horizon");
            if (v.contains("ground")) m.ground = readColor(v["ground"], where + ".ground");
            // Stored entry by entry: if a later one throws, those already read stay usable.
            // Loading again overwrites entries of the same name in place and keeps the rest, so
            // references handed out earlier remain valid but may show new values.
            l.materials[k] = m;
        });
        each(doc, "sprites", [&](const std::string& k, const nlohmann::json& v, const std::string& where) {
            SpriteData s;
            if (v.contains("color")) s.color = readColor(v["color"], where + ".color");
            if (v.contains("labelColor")) s.labelColor = readColor(v["labelColor"], where + ".labelColor");
            // The struct's own default is passed as the fallback, so a key left out keeps it. A
            // value of the wrong type throws and ends the load.
            s.shape = v.value("shape", s.shape);
            s.corner = v.value("corner", s.corner);
            s.label = v.value("label", s.label);
            l.sprites[k] = s;
        });
        each(doc, "effects", [&](const std::string& k, const nlohmann::json& v, const std::string& where) {
            EffectData e;
            if (v.contains("color")) e.color = readColor(v["color"], where + ".color");
            if (v.contains("endColor")) e.endColor = readColor(v["endColor"], where + ".endColor");
            e.count = v.value("count", e.count);
            e.lifetime = v.value("lifetime", e.lifetime);
            e.speed = v.value("speed", e.speed);
            e.size = v.value("size", e.size);
            e.gravity = v.value("gravity", e.gravity);
            e.spread = v.value("spread", e.spread);
            e.duration = v.value("duration", e.duration);
            l.effects[k] = e;
        });
    } catch (const std::exception& e) {
        Log::error("{}: {}", path, e.what());
        return false;
    }
    return true;
}

const MaterialData& MaterialLibrary::material(std::string_view name) {
    ensureLoaded();
    return lookup(lib().materials, name, "material");
}
const SpriteData& MaterialLibrary::sprite(std::string_view name) {
    ensureLoaded();
    return lookup(lib().sprites, name, "sprite");
}
const EffectData& MaterialLibrary::effect(std::string_view name) {
    ensureLoaded();
    return lookup(lib().effects, name, "effect");
}
bool MaterialLibrary::hasMaterial(std::string_view name) {
    ensureLoaded();
    return lib().materials.find(name) != lib().materials.end();
}
bool MaterialLibrary::hasSprite(std::string_view name) {
    ensureLoaded();
    return lib().sprites.find(name) != lib().sprites.end();
}
bool MaterialLibrary::hasEffect(std::string_view name) {
    ensureLoaded();
    return lib().effects.find(name) != lib().effects.end();
}
// The names come out sorted, since they are read from an ordered map, and are copies that the
// caller owns.
std::vector<std::string> MaterialLibrary::materialNames() {
    ensureLoaded();
    std::vector<std::string> out;
    for (const auto& [k, v] : lib().materials) out.push_back(k);
    return out;
}

} // namespace zk
