/*
 * Reads a JSON file of materials, sprites and effects into one process-wide set of maps and
 * answers lookups by name from them. load() has parse() build a complete Parsed with the help of
 * Reader, which throws DataError at the first bad value, and then merges it into the Library that
 * lib() holds. The lookups call ensureLoaded() first, so the default file is read on first use
 * unless load() has already run. A name that is not found gets a shared fallback.
 */
#include "platform/graphics/MaterialLibrary.h"

#include "platform/core/DataDir.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonReader.h"
#include "platform/ui/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <initializer_list>
#include <map>
#include <set>

namespace zk {
namespace {
// The maps use std::less<> so that find() takes a string_view without building a std::string.
// Being std::map, they also keep references handed out by lookup() valid when a later load adds
// names.
struct Library {
    std::map<std::string, MaterialData, std::less<>> materials;
    std::map<std::string, SpriteData, std::less<>> sprites;
    std::map<std::string, EffectData, std::less<>> effects;
    std::set<std::string, std::less<>> reported;
    bool loaded = false;
};

Library& lib() {
    static Library l;
    return l;
}

void ensureLoaded() {
    // load() sets the flag even when it fails, so a missing file costs one attempt and one error,
    // not one at each lookup.
    if (!lib().loaded) MaterialLibrary::load(DataDir::path() + "/materials.json");
}

// What one file holds, read whole before any of it is taken into the library.
struct Parsed {
    std::map<std::string, MaterialData, std::less<>> materials;
    std::map<std::string, SpriteData, std::less<>> sprites;
    std::map<std::string, EffectData, std::less<>> effects;
};

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void fail(const JsonValue& at, const std::string& where, const std::string& what) const {
        throw DataError(DataIssue{file_, at.pos.line, at.pos.column, where, what});
    }

    Color color(const JsonValue& v, const std::string& where) const {
        // The length and digit checks come before std::stoul, which would otherwise throw its own
        // exceptions or stop quietly at a bad digit. For "#ff8000" c is 0xff8000: the shifts give
        // 255, 128 and 0, so the colour is 1, about 0.502 and 0, with alpha 1.
        if (v.isString() && v.string.size() == 7 && v.string[0] == '#' &&
            v.string.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const unsigned long c = std::stoul(v.string.substr(1), nullptr, 16);
            return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1};
        }
        if (v.isArray() && (v.items.size() == 3 || v.items.size() == 4)) {
            // Alpha stays 1 when three numbers are given. Components may go up to 16, so this form
            // can hold colours brighter than the "#rrggbb" one.
            float rgba[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < v.items.size(); ++i) rgba[i] = number(v.items[i], where, 0, 16);
            return {rgba[0], rgba[1], rgba[2], rgba[3]};
        }
        fail(v, where, "expected a colour (\"#rrggbb\" or [r, g, b, a])");
    }

    float number(const JsonValue& v, const std::string& where, double min, double max) const {
        if (!v.isNumber()) fail(v, where, fmt::format("expected a number, got {}", v.typeName()));
        // Both bounds are allowed. The test is done on the double before narrowing, and isfinite
        // is needed because NaN would pass both comparisons.
        if (!std::isfinite(v.number) || v.number < min || v.number > max)
            fail(v, where, fmt::format("{} is outside {} to {}", v.number, min, max));
        return static_cast<float>(v.number);
    }

    int count(const JsonValue& v, const std::string& where, int min, int max) const {
        // The range check comes first, so with bounds such as 0 to 10000 the cast to int cannot
        // overflow. A value of 2.5 passes it and is refused by the integral test.
        const float n = number(v, where, min, max);
        if (!v.integral) fail(v, where, "expected a whole number");
        return static_cast<int>(n);
    }

    bool flag(const JsonValue& v, const std::string& where) const {
        if (!v.isBool()) fail(v, where, fmt::format("expected true or false, got {}", v.typeName()));
        return v.boolean;
    }

    std::string text(const JsonValue& v, const std::string& where) const {
        if (!v.isString()) fail(v, where, fmt::format("expected a string, got {}", v.typeName()));
        return v.string;
    }

    // Calls f(name, entry, where, key, value) for each key of each entry of the section.
    template <class F> void each(const JsonValue& doc, const char* section, F&& f) const {
        const JsonValue* s = doc.get(section);
        // A section may be left out, so a file can hold sprites alone.
        if (!s) return;
        if (!s->isObject()) fail(*s, section, fmt::format("expected an object, got {}", s->typeName()));
        for (const JsonMember& entry : s->members) {
            const std::string where = std::string(section) + "." + entry.key;
            if (!entry.value.isObject())
                fail(entry.value, where, fmt::format("expected an object, got {}", entry.value.typeName()));
            f(entry.key, entry.value, where);
        }
    }

    // A typo in a key would otherwise leave the default without a word.
    void onlyKeys(const JsonValue& obj, const std::string& where,
                  std::initializer_list<std::string_view> allowed) const {
        // Throws directly rather than through fail(), to point at the key's own position instead
        // of its value's.
        for (const JsonMember& m : obj.members)
            if (std::find(allowed.begin(), allowed.end(), m.key) == allowed.end())
                throw DataError(DataIssue{file_, m.keyPos.line, m.keyPos.column, where + "." + m.key, "unknown key"});
    }

private:
    // A reference, so the path given to the constructor must outlive the Reader; in parse() it is
    // the caller's string.
    const std::string& file_;
};

Parsed parse(const std::string& path) {
    const DataFile::Result file = DataFile::read(path, MaterialLibrary::kMaxFileBytes);
    if (!file.ok()) throw DataError(DataIssue{path, 0, 0, "", file.error});
    const JsonValue doc = JsonReader::parse(file.bytes, path);
    const Reader r(path);
    if (!doc.isObject()) r.fail(doc, "", fmt::format("expected an object, got {}", doc.typeName()));
    r.onlyKeys(doc, "", {"materials", "sprites", "effects"});
    Parsed out;
    auto key = [](const std::string& where, const JsonMember& m) { return where + "." + m.key; };
    r.each(doc, "materials", [&](const std::string& name, const JsonValue& v, const std::string& where) {
        // The chain below ends in a plain else, which is right just because this check has left
        // "ground" as the remaining key. A key added here needs its own branch too, or its value
        // would be read as the ground colour.
        r.onlyKeys(v, where, {"color", "emission", "unlit", "horizon", "ground"});
        // Starts from the struct's defaults, so a redefined material does not inherit keys from an
        // earlier file.
        MaterialData m;
        for (const JsonMember& f : v.members) {
            const std::string at = key(where, f);
            if (f.key == "color") m.color = r.color(f.value, at);
            else if (f.key == "emission") m.emission = r.color(f.value, at);
            else if (f.key == "unlit") m.unlit = r.flag(f.value, at);
            else if (f.key == "horizon") m.horizon = r.color(f.value, at);
            else m.ground = r.color(f.value, at);
        }
        out.materials[name] = m;
    });
    r.each(doc, "sprites", [&](const std::string& name, const JsonValue& v, const std::string& where) {
        r.onlyKeys(v, where, {"color", "labelColor", "shape", "corner", "label", "icon"});
        SpriteData s;
        for (const JsonMember& f : v.members) {
            const std::string at = key(where, f);
            if (f.key == "color") s.color = r.color(f.value, at);
            else if (f.key == "labelColor") s.labelColor = r.color(f.value, at);
            else if (f.key == "shape") {
                s.shape = r.text(f.value, at);
                if (s.shape != "rounded" && s.shape != "rect" && s.shape != "circle")
                    r.fail(f.value, at, "expected \"rounded\", \"rect\" or \"circle\"");
            } else if (f.key == "corner") s.corner = r.number(f.value, at, 0, 4096);
            else if (f.key == "icon") {
                s.icon = r.text(f.value, at);
                if (!UiIcons::known(s.icon)) {
                    std::string all;
                    for (std::string_view n : UiIcons::names())
                        all += (all.empty() ? "\"" : ", \"") + std::string(n) + "\"";
                    r.fail(f.value, at, "expected one of " + all);
                }
            } else s.label = r.text(f.value, at);
        }
        out.sprites[name] = s;
    });
    r.each(doc, "effects", [&](const std::string& name, const JsonValue& v, const std::string& where) {
        r.onlyKeys(v, where,
                   {"color", "endColor", "count", "lifetime", "speed", "size", "gravity", "spread", "duration"});
        EffectData e;
        for (const JsonMember& f : v.members) {
            const std::string at = key(where, f);
            // Ranges wide enough for any effect a designer means; each burst makes `count`
            // particles, so that one is what keeps a typo from stalling the game.
            if (f.key == "color") e.color = r.color(f.value, at);
            else if (f.key == "endColor") e.endColor = r.color(f.value, at);
            else if (f.key == "count") e.count = r.count(f.value, at, 0, 10000);
            else if (f.key == "lifetime") e.lifetime = r.number(f.value, at, 0, 60);
            else if (f.key == "speed") e.speed = r.number(f.value, at, -1000, 1000);
            else if (f.key == "size") e.size = r.number(f.value, at, 0, 1000);
            else if (f.key == "gravity") e.gravity = r.number(f.value, at, -1000, 1000);
            else if (f.key == "spread") e.spread = r.number(f.value, at, 0, 180);
            else e.duration = r.number(f.value, at, 0, 60);
        }
        out.effects[name] = e;
    });
    return out;
}

template <class T> const T& lookup(const std::map<std::string, T, std::less<>>& m, std::string_view name, const char* kind) {
    // Built once for each T. The requires test lets a type without a color field compile and keep
    // its plain defaults.
    static const T fallback = [] {
        T t{};
        if constexpr (requires { t.color; }) t.color = {1, 0, 1, 1};
        return t;
    }();
    auto it = m.find(name);
    if (it != m.end()) return it->second;
    auto& rep = lib().reported;
    const std::string key = std::string(kind) + ":" + std::string(name);
    // The kind is part of the key, so an unknown "hit" is reported once as a material and once as
    // an effect. An empty name gets the fallback without a warning.
    if (!name.empty() && rep.insert(key).second) Log::warn("unknown {} '{}'", kind, name);
    return fallback;
}
} // namespace

bool MaterialLibrary::load(const std::string& path) {
    Library& l = lib();
    // Set before reading, so that an explicit load() also stops ensureLoaded() from reading the
    // default file over it later.
    l.loaded = true;
    try {
        Parsed p = parse(path);
        // A name already present is replaced whole, and names the new file does not mention stay.
        // References returned earlier then show the new values.
        for (auto& [k, v] : p.materials) l.materials[k] = std::move(v);
        for (auto& [k, v] : p.sprites) l.sprites[k] = std::move(v);
        for (auto& [k, v] : p.effects) l.effects[k] = std::move(v);
    } catch (const DataError& e) {
        Log::error("{}", e.what());
        return false;
    }
    return true;
}

// Lets parse()'s exceptions through and drops its result, so neither the maps nor the loaded flag
// change.
void MaterialLibrary::check(const std::string& path) { (void)parse(path); }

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
// Asks the map directly rather than through lookup(), so a missing name is not logged or marked as
// reported.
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
std::vector<std::string> MaterialLibrary::materialNames() {
    ensureLoaded();
    std::vector<std::string> out;
    // std::map iterates in key order, so the names come out sorted.
    for (const auto& [k, v] : lib().materials) out.push_back(k);
    return out;
}

} // namespace zk
