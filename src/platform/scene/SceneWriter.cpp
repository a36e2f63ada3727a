/*
 * Turns live objects into an ordered JSON tree and prints that tree as text. object() walks an
 * object and its children, value() converts each component field by its declared type, and a Scope
 * turns references into paths that start at the scene's roots or at one template's root. A
 * reference or number that cannot be expressed becomes null or 0 with a warning, so one bad field
 * does not stop the writing. Keys come out in the order they are added here.
 */
#include "platform/scene/SceneWriter.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace zk {
namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float, so files say 0.1, not
// 0.100000001490116.
Json number(float f) {
    if (!std::isfinite(f)) {
        Log::warn("scene writer: a value that is not a finite number is written as 0");
        return 0.0;
    }
    if (f == 0) f = 0; // no "-0.0" in files
    char buf[32];
    // The shortest float digits are parsed again as a double, because JSON numbers are stored as
    // doubles. 0.1f gives the text "0.1", then the double 0.1, which prints as 0.1; a direct cast
    // would carry the float's rounding error into the file.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// Reads n floats in a row from v, so callers passing the address of x rely on the components lying
// next to each other in memory.
Json vec(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(number(v[i]));
    return a;
}

// True for '#' followed by digits only: "#12" matches, "#" and "#1a" do not. An object with such a
// name cannot be written by name, since the segment would look like a position.
bool looksLikeIndex(const std::string& name) {
    if (name.size() < 2 || name[0] != '#') return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// One path step: the object's name if that is unambiguous, else its position among all siblings,
// not just those sharing its name. With siblings Wall, Door, Wall the first is "Wall" and the last
// is "#2". The object must be in the list.
template <class List, class Get> std::string segment(const GameObject& o, const List& siblings, Get get) {
    std::size_t index = 0;
    bool first = true;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        const GameObject* s = get(siblings[i]);
        if (s == &o) {
            index = i;
            break;
        }
        if (s->name() == o.name()) first = false;
    }
    const std::string& n = o.name();
    // An empty name would leave an empty step, "." stands for the template root, and a slash would
    // split the name in two.
    const bool plain = !n.empty() && n != "." && n.find('/') == std::string::npos && !looksLikeIndex(n);
    return plain && first ? n : fmt::format("#{}", index);
}

// Where references point from: the scene's roots, or one template's root.
class Scope {
public:
    explicit Scope(const World& w) : roots_(w.roots()) {}
    explicit Scope(const GameObject& templateRoot) : templateRoot_(&templateRoot) {}

    // The path a reader resolves back to `o`, or "" when `o` is outside the scope.
    std::string pathOf(const GameObject& o) const {
        std::vector<std::string> segs;
        const GameObject* cur = &o;
        // Climbs from the object to the top, collecting steps leaf first. In a template scope,
        // reaching a parentless object without meeting the template root means the target lies
        // outside the tree.
        for (;;) {
            if (cur == templateRoot_) break;
            const Transform* parent = cur->transform().parent();
            if (!parent) {
                if (templateRoot_) return {};
                // An object without a parent need not belong to the scene, so it has to be found
                // among the world's roots.
                if (std::find(roots_.begin(), roots_.end(), cur) == roots_.end()) return {};
                segs.push_back(segment(*cur, roots_, [](GameObject* g) { return g; }));
                break;
            }
            segs.push_back(segment(*cur, parent->children(), [](Transform* t) { return &t->gameObject(); }));
            cur = &parent->gameObject();
        }
        // Steps are joined in reverse. Arm under Body gives "./Body/Arm" in a template scope, and
        // the template root itself is just ".". In a scene scope the path starts with the root
        // object's own step.
        std::string p = templateRoot_ ? "." : "";
        for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
            if (!p.empty()) p += '/';
            p += *it;
        }
        return p;
    }

private:
    std::vector<GameObject*> roots_;
    const GameObject* templateRoot_ = nullptr;
};

Json value(const void* slot, const FieldType& t, const Scope& scope, const std::string& where);

Json refValue(const RefBase& r, bool component, const Scope& scope, const std::string& where) {
    Object* target = r.object();
    if (!target) return nullptr;
    // The stored pointer is a plain Object, so the field's kind decides which cast is valid.
    const GameObject* o = component ? &static_cast<Component*>(target)->gameObject() : static_cast<GameObject*>(target);
    const std::string path = scope.pathOf(*o);
    if (path.empty()) {
        Log::warn("scene writer: {} points outside what is written; written as null", where);
        return nullptr;
    }
    Json j = {{"ref", path}};
    if (component) {
        const auto* c = static_cast<Component*>(target);
        const TypeInfo& type = c->type();
        // Counts the earlier components on the object that pass isA for this type, so the
        // reference can tell them apart. The first match is written as the bare type name, the
        // second as the name followed by "#1".
        int index = 0;
        for (const auto& other : o->components()) {
            if (other.get() == c) break;
            if (other->type().isA(type)) ++index;
        }
        j["component"] = index ? fmt::format("{}#{}", type.name, index) : type.name;
    }
    return j;
}

// The where text only labels warnings. It grows on the way down, by ".field" for records and "[i]"
// for arrays, so a warning names the exact nested slot.
Json value(const void* slot, const FieldType& t, const Scope& scope, const std::string& where) {
    // The field accessors take a non-const pointer; nothing is modified through it here.
    void* s = const_cast<void*>(slot);
    switch (t.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(slot);
    case FieldKind::Int: return *static_cast<const int*>(slot);
    case FieldKind::Float: return number(*static_cast<const float*>(slot));
    case FieldKind::String: return *static_cast<const std::string*>(slot);
    case FieldKind::Vector2: return vec(&static_cast<const Vec2*>(slot)->x, 2);
    case FieldKind::Vector3: return vec(&static_cast<const Vec3*>(slot)->x, 3);
    case FieldKind::Color: {
        const Color& c = *static_cast<const Color*>(slot);
        const float f[4] = {c.r, c.g, c.b, c.a};
        return vec(f, 4);
    }
    case FieldKind::Sprite: return static_cast<const Sprite*>(slot)->name;
    case FieldKind::Material: return static_cast<const Material*>(slot)->name;
    case FieldKind::Sound: return static_cast<const SoundClip*>(slot)->name;
    case FieldKind::Template: {
        const Template& tpl = *static_cast<const Template*>(slot);
        if (!tpl) return nullptr;
        const std::string p = SceneLoader::templatePath(tpl);
        if (p.empty()) {
            Log::warn("scene writer: {} holds a template made in code; written as null", where);
            return nullptr;
        }
        return p;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        return refValue(*static_cast<const RefBase*>(slot), t.kind == FieldKind::ComponentRef, scope, where);
    case FieldKind::Record: {
        Json j = Json::object();
        for (const FieldInfo& f : t.record().fields) j[f.name] = value(f.in(s), *f.type, scope, where + "." + f.name);
        return j;
    }
    case FieldKind::Array: {
        Json a = Json::array();
        const std::size_t n = t.size(slot);
        for (std::size_t i = 0; i < n; ++i)
            a.push_back(value(t.at(s, i), *t.element, scope, fmt::format("{}[{}]", where, i)));
        return a;
    }
    }
    return nullptr;
}

// Tag, active flag and transform parts are written only when they differ from the values tested
// here, and empty sections are left out. Component fields are written whatever their value.
Json object(const GameObject& o, const Scope& scope) {
    Json j = {{"name", o.name()}};
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (!o.activeSelf()) j["active"] = false;
    const Transform& t = o.transform();
    Json tj = Json::object();
    const Vec3 p = t.localPosition(), sc = t.localScale();
    if (p != Vec3(0)) tj["position"] = vec(&p.x, 3);
    const Quat q = t.localRotation();
    // For a unit quaternion, w near 1 or -1 both mean no rotation, hence the inner fabs. The
    // tolerance absorbs float rounding and leaves out turns below about 0.05 degrees.
    if (std::fabs(std::fabs(q.w) - 1.0f) > 1e-7f) {
        const Vec3 e = t.localEulerAngles();
        tj["rotation"] = vec(&e.x, 3);
    }
    if (sc != Vec3(1)) tj["scale"] = vec(&sc.x, 3);
    if (!tj.empty()) j["transform"] = tj;

    Json comps = Json::array();
    // Starts at 1 and so relies on slot 0 being the transform, which is already written above
    // under its own key.
    for (std::size_t i = 1; i < o.components().size(); ++i) {
        const Component& c = *o.components()[i];
        Json cj = {{"type", c.type().name}};
        if (!c.enabled()) cj["enabled"] = false;
        Json fields = Json::object();
        for (const FieldInfo& f : c.type().fields)
            fields[f.name] = value(f.in(const_cast<Component*>(&c)), *f.type, scope,
                                   fmt::format("{}.{} on \"{}\"", c.type().name, f.name, o.path()));
        if (!fields.empty()) cj["fields"] = fields;
        comps.push_back(cj);
    }
    if (!comps.empty()) j["components"] = comps;

    Json kids = Json::array();
    // A child waiting to be destroyed is skipped together with everything below it.
    for (const Transform* k : t.children())
        if (!k->gameObject().isDestroyQueued()) kids.push_back(object(k->gameObject(), scope));
    if (!kids.empty()) j["children"] = kids;
    return j;
}

// Pretty printing that keeps vectors, colours and references on one line, as people write them.
void print(const Json& j, std::string& out, int indent) {
    auto scalar = [](const Json& e) { return !e.is_structured(); };
    auto pad = [&](int n) { out.append(static_cast<std::size_t>(n), ' '); };
    // Keys go through the JSON dump to get quotes and escapes. The replace handler substitutes
    // invalid UTF-8, where the default would throw.
    auto key = [&](const std::string& k) { out += Json(k).dump(-1, ' ', false, Json::error_handler_t::replace) + ": "; };
    if (j.is_array()) {
        if (j.empty()) {
            out += "[]";
        } else if (std::all_of(j.begin(), j.end(), scalar)) {
            // An array without nested arrays or objects stays on one line, so a position prints as
            // [1.0, 2.0, 3.0].
            out += '[';
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (i) out += ", ";
                print(j[i], out, indent);
            }
            out += ']';
        } else {
            out += "[\n";
            for (std::size_t i = 0; i < j.size(); ++i) {
                pad(indent + 2);
                print(j[i], out, indent + 2);
                out += i + 1 < j.size() ? ",\n" : "\n";
            }
            pad(indent);
            out += ']';
        }
    } else if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
        } else if (j.size() <= 2 && std::all_of(j.begin(), j.end(), scalar)) {
            // Two scalar members at most fit on one line, which covers a reference with its "ref"
            // and "component". A third member or a nested value switches to the indented form.
            out += '{';
            bool first = true;
            for (const auto& [k, v] : j.items()) {
                if (!first) out += ", ";
                first = false;
                key(k);
                print(v, out, indent);
            }
            out += '}';
        } else {
            out += "{\n";
            std::size_t i = 0;
            for (const auto& [k, v] : j.items()) {
                pad(indent + 2);
                key(k);
                print(v, out, indent + 2);
                out += ++i < j.size() ? ",\n" : "\n";
            }
            pad(indent);
            out += '}';
        }
    } else {
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string dump(const Json& j) {
    std::string out;
    print(j, out, 0);
    return out + "\n";
}

} // namespace

std::string SceneWriter::toString(const World& world, const std::string& sceneName) {
    const Scope scope(world);
    Json objs = Json::array();
    for (const GameObject* r : world.roots()) objs.push_back(object(*r, scope));
    return dump(Json{{"name", sceneName}, {"objects", objs}});
}

// References that leave this tree are written as null with a warning, even if their target is in
// the same world.
std::string SceneWriter::templateToString(const GameObject& root) { return dump(object(root, Scope(root))); }

void SceneWriter::writeFile(const World& world, const std::string& sceneName, const std::string& path) {
    // The whole text is made before a file is opened, so a failure while converting leaves the
    // disk untouched.
    const std::string text = toString(world, sceneName);
    // Placed beside the target, so the rename stays within one directory and the old file keeps
    // its contents until then.
    const std::string tmp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename. Binary mode keeps line ends as
        // "\n" on every platform.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // One test after the flush covers a failed open, write or flush, because the stream's
        // error state sticks.
        if (!out) {
            std::remove(tmp.c_str());
            throw DataError(DataIssue{path, 0, 0, "", "cannot write file"});
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw DataError(DataIssue{path, 0, 0, "", "cannot write file"});
    }
}

} // namespace zk
