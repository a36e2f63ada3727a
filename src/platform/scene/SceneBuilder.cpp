/*
 * Builds game objects from parsed scene and template files. A first pass creates objects and
 * components and fills their fields, following template instances recursively; references are only
 * queued, since their targets may not exist yet. resolveRefs() then turns the queued paths into
 * handles, and checkRequired() can look for required references still unset. Mistakes are added to
 * the shared LoadState instead of being thrown, so one run reports many of them. Template objects
 * named by fields are built by a nested builder and kept in a process-wide cache.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <cfloat>
#include <cmath>
#include <fmt/format.h>
#include <unordered_map>

namespace zk {
namespace {

using Kind = JsonValue::Kind;

// Extends a JSON path by one key. Under "objects[0]", the key speed gives objects[0].speed, while
// "a b" gives objects[0]["a b"]. An empty key also takes the bracket form, so it stays visible in
// messages.
std::string keyPath(const std::string& base, std::string_view key) {
    bool ident = !key.empty() && (std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_');
    for (char ch : key)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') ident = false;
    if (ident) return base.empty() ? std::string(key) : base + "." + std::string(key);
    std::string s = base + "[\"";
    for (char ch : key) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') s += '\\', s += ch;
        else if (u < 0x20) s += fmt::format("\\u{:04x}", u);
        else s += ch;
    }
    return s + "\"]";
}

// Also builds the field-relative paths of array elements in readValue(); dropRefs() relies on the
// '[' it writes.
std::string indexPath(const std::string& base, std::size_t i) { return fmt::format("{}[{}]", base, i); }

// Names the kind a message asks for. Unlike JsonValue::typeName(), it does not split numbers into
// int and float.
const char* kindName(Kind k) {
    switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    }
    return "?";
}

// "#3" names child 3; anything else is a name.
bool indexSegment(std::string_view seg, std::size_t& index) {
    // At most seven digits may follow the '#', so the index stays below ten million and fits the
    // int that splitComponent() casts it to. A lone "#" is not an index.
    if (seg.size() < 2 || seg.size() > 8 || seg[0] != '#') return false;
    index = 0;
    for (char ch : seg.substr(1)) {
        if (ch < '0' || ch > '9') return false;
        index = index * 10 + static_cast<std::size_t>(ch - '0');
    }
    return true;
}

// Picks one object from a list by position or by name; get turns a list element into its object,
// so the same code serves root lists and child transforms. With equal names the first in the list
// wins.
template <class List, class Get> GameObject* pick(const List& list, std::string_view seg, Get get) {
    std::size_t index;
    // A valid index is never tried as a name: with three children, "#3" gives null even if one of
    // them is called "#3".
    if (indexSegment(seg, index)) return index < list.size() ? get(list[index]) : nullptr;
    for (const auto& e : list)
        if (get(e)->name() == seg) return get(e);
    return nullptr;
}

// Follows a path of child names or indices down from o, one segment per round, and gives null as
// soon as a segment has no match. An empty path returns o itself, so callers that must refuse one
// check for it first.
GameObject* descend(GameObject* o, std::string_view rest) {
    while (o && !rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view seg = rest.substr(0, slash);
        o = pick(o->transform().children(), seg, [](Transform* t) { return &t->gameObject(); });
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // In "A/" the text after the slash is empty, which would otherwise end the loop and return
        // A.
        if (slash != std::string_view::npos && rest.empty()) return nullptr; // a trailing '/'
    }
    return o;
}

// The first segment is looked up among the roots, which have no parent to list them; the rest goes
// through descend(). So "Level/Door" finds the root Level, then its child Door.
GameObject* findAbsolute(const std::vector<GameObject*>& roots, std::string_view path) {
    const auto slash = path.find('/');
    GameObject* first = pick(roots, path.substr(0, slash), [](GameObject* g) { return g; });
    if (slash == std::string_view::npos) return first;
    // "Level/" is refused here because descend() would take the empty rest to mean Level itself.
    if (slash + 1 == path.size()) return nullptr;
    return descend(first, path.substr(slash + 1));
}

// rfind with position 0 tests for a prefix only, so "../A" does not count as relative.
bool isRelative(std::string_view p) { return p == "." || p.rfind("./", 0) == 0; }

// "." -> base; "./A/B" -> A/B under base.
GameObject* findRelative(GameObject* base, std::string_view path) {
    if (path == ".") return base;
    if (path.rfind("./", 0) == 0) path.remove_prefix(2);
    // A bare "./" names nothing; without this check descend() would return base.
    if (path.empty()) return nullptr;
    return descend(base, path);
}

// "Text" or "Text#1" (the second Text of the object).
bool splitComponent(std::string_view s, std::string_view& type, int& index) {
    type = s;
    index = 0;
    // The last '#' starts the index, so "Text#1" splits into Text and 1. A suffix that is not a
    // valid index makes the whole string invalid.
    const auto hash = s.rfind('#');
    if (hash == std::string_view::npos) return true;
    std::size_t i;
    if (!indexSegment(s.substr(hash), i)) return false;
    type = s.substr(0, hash);
    index = static_cast<int>(i);
    return true;
}

// Counts down over the matching components, so n = 1 passes over the first match and returns the
// second. Components of derived types count as matches too, as do those that the type's own
// isInstance test accepts.
Component* nthComponent(const GameObject& o, const TypeInfo& t, int n) {
    for (const auto& c : o.components())
        if (c->type().isA(t) || (t.isInstance && t.isInstance(*c)))
            if (n-- == 0) return c.get();
    return nullptr;
}

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Leaves out untouched unless the whole string is valid. "#ff8000" gives 1, 128/255 and 0; with
// seven characters the loop stops after three channels, so alpha keeps its starting value of 1.
bool parseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        const int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// The process-wide cache of template objects, keyed by world and file.
struct TemplateEntry {
    // The object can disappear with its world, so this is checked before each use.
    Ref<GameObject> root;
    const World* world;
    std::string relPath;
};
std::unordered_map<std::string, TemplateEntry>& templateCache() {
    static std::unordered_map<std::string, TemplateEntry> cache;
    return cache;
}
// Line breaks keep the three parts from running together. The world is known only by its address,
// which a later world may get again, so a hit has to be checked against the object's actual world.
std::string cacheKey(const World& w, const std::string& dataDir, const std::string& rel) {
    return fmt::format("{}\n{}\n{}", static_cast<const void*>(&w), dataDir, rel);
}

} // namespace

// --- LoadState ---------------------------------------------------------------------------------

void LoadState::issue(const std::string& file, JsonPos pos, const std::string& path, std::string message) {
    issues.push_back({file, pos.line, pos.column, path, std::move(message)});
}

// Removes the cache entries that loadTemplateObject() added under this LoadState, so a later load
// builds those templates again instead of reusing objects from this one.
void LoadState::dropNewTemplates() {
    for (const auto& k : newTemplates) templateCache().erase(k);
    newTemplates.clear();
}

// --- SceneBuilder --------------------------------------------------------------------------------

SceneBuilder::SceneBuilder(LoadState& state, bool inert, bool checkRequired)
    : st_(state), inert_(inert), checkRequired_(checkRequired) {}

// The file name comes from the context, so a mistake inside a template is reported against the
// template's file and not against the scene that uses it.
void SceneBuilder::issue(const Ctx& c, JsonPos pos, const std::string& path, std::string message) {
    st_.issue(c.file->file, pos, path, std::move(message));
}

// Lets callers skip a value of the wrong kind and carry on with the next. null is a kind of its
// own here, so it does not pass for a missing value.
bool SceneBuilder::expect(const Ctx& c, const JsonValue& v, Kind kind, const std::string& path, const char* what) {
    if (v.kind == kind) return true;
    issue(c, v.pos, path, fmt::format("expected {}, got {}", what ? what : kindName(kind), v.typeName()));
    return false;
}

// An unknown key is reported at the key itself, and building goes on, so a misspelt key does not
// hide later mistakes.
void SceneBuilder::checkKeys(const Ctx& c, const JsonValue& v, std::initializer_list<std::string_view> allowed,
                             const std::string& path) {
    for (const auto& m : v.members) {
        bool ok = false;
        for (auto a : allowed) ok = ok || a == m.key;
        if (!ok) issue(c, m.keyPos, keyPath(path, m.key), fmt::format("unknown key \"{}\"", m.key));
    }
}

// Every object this builder makes comes through here, which is what makes the limit hold. The
// count lives in LoadState, so nested template builders draw on the same allowance.
GameObject* SceneBuilder::newObject(const Ctx& c, const JsonValue& at, const std::string& path, std::string name,
                                    Transform* parent) {
    if (st_.overLimit) return nullptr;
    // Exactly kMaxObjects objects can be made. The next request sets overLimit, and later ones
    // return null above without repeating the message.
    if (++st_.objects > SceneLoader::kMaxObjects) {
        st_.overLimit = true;
        issue(c, at.pos, path, fmt::format("more than {} objects", SceneLoader::kMaxObjects));
        return nullptr;
    }
    GameObject& o = inert_ ? st_.world.createTemplateObject(std::move(name), parent)
                           : st_.world.createObject(std::move(name), parent);
    if (!parent) madeRoots_.push_back(&o);
    // Parents are made before their children, so the first object is the root. The callback runs
    // before any of its fields are read, which loadTemplateObject() needs for templates that refer
    // to themselves.
    if (!madeFirst_) {
        madeFirst_ = true;
        if (onFirstObject_) onFirstObject_(o);
    }
    return &o;
}

std::vector<GameObject*> SceneBuilder::buildScene(const SceneFile& scene) {
    // Scope 0 marks references written in the scene itself, and the null site says that no
    // template instance encloses this point.
    const Ctx c{&scene, 0, nullptr};
    const JsonValue& doc = scene.root;
    if (!expect(c, doc, Kind::Object, "", "a scene object {\"name\": ..., \"objects\": [...]}")) return {};
    checkKeys(c, doc, {"name", "objects"}, "");
    if (const JsonValue* n = doc.get("name")) expect(c, *n, Kind::String, "name", nullptr);
    if (const JsonValue* objs = doc.get("objects"); objs && expect(c, *objs, Kind::Array, "objects", nullptr)) {
        for (std::size_t i = 0; i < objs->items.size(); ++i)
            if (GameObject* o = buildEntry(objs->items[i], nullptr, c, indexPath("objects", i))) roots_.push_back(o);
    }
    // All entries must exist by now, because a reference may point to an object later in the file.
    // The required check comes last, since handles are set only here.
    resolveRefs();
    if (checkRequired_) checkRequired();
    return roots_;
}

// Builds one template file as a tree of its own. Its path goes on the stack first, so an instance
// of the same file further down is found to be a cycle.
GameObject* SceneBuilder::buildTemplate(const SceneFile& tpl, const std::function<void(GameObject&)>& onRoot) {
    onFirstObject_ = onRoot;
    stack_.push_back(tpl.relPath);
    scopes_.push_back(nullptr);
    // References in this file get scope 1. scopes_ must already hold the entry for scope 0, so
    // that the one just pushed has index 1.
    const Ctx c{&tpl, 1, nullptr};
    GameObject* root = buildEntry(tpl.root, nullptr, c, "");
    scopes_[1] = root;
    stack_.pop_back();
    resolveRefs();
    if (checkRequired_) checkRequired();
    return root;
}

GameObject* SceneBuilder::buildEntry(const JsonValue& v, Transform* parent, const Ctx& c, const std::string& path) {
    if (!expect(c, v, Kind::Object, path, nullptr)) return nullptr;
    // The mere presence of the key decides, so a "template" of the wrong type is reported by
    // buildInstance() rather than as an unknown key.
    if (v.get("template")) return buildInstance(v, parent, c, path);
    return buildObject(v, parent, c, path);
}

// Creates the object, then fills in its own values, its components and its children, in that
// order. A component or child that fails is reported and left out, and the object stays. Null
// comes back only when the object limit is reached.
GameObject* SceneBuilder::buildObject(const JsonValue& v, Transform* parent, const Ctx& c, const std::string& path) {
    checkKeys(c, v, {"name", "tag", "active", "transform", "components", "children"}, path);
    std::string name = "GameObject";
    if (const JsonValue* n = v.get("name"); n && expect(c, *n, Kind::String, keyPath(path, "name"), nullptr))
        name = n->string;
    GameObject* o = newObject(c, v, path, std::move(name), parent);
    if (!o) return nullptr;
    applyCommon(*o, v, c, path);
    if (const JsonValue* comps = v.get("components");
        comps && expect(c, *comps, Kind::Array, keyPath(path, "components"), nullptr)) {
        for (std::size_t i = 0; i < comps->items.size(); ++i)
            buildComponent(*o, comps->items[i], c, indexPath(keyPath(path, "components"), i));
    }
    if (const JsonValue* kids = v.get("children");
        kids && expect(c, *kids, Kind::Array, keyPath(path, "children"), nullptr)) {
        for (std::size_t i = 0; i < kids->items.size(); ++i)
            buildEntry(kids->items[i], &o->transform(), c, indexPath(keyPath(path, "children"), i));
    }
    return o;
}

// Shared by plain objects, instances and overrides. A key that is absent changes nothing, so an
// instance keeps the template's tag, active state and transform unless it states its own.
void SceneBuilder::applyCommon(GameObject& o, const JsonValue& v, const Ctx& c, const std::string& path) {
    if (const JsonValue* t = v.get("tag"); t && expect(c, *t, Kind::String, keyPath(path, "tag"), nullptr)) {
        if (t->string.empty())
            issue(c, t->pos, keyPath(path, "tag"), "a tag cannot be empty (\"Untagged\" is the default)");
        else
            o.setTag(t->string);
    }
    if (const JsonValue* a = v.get("active"); a && expect(c, *a, Kind::Bool, keyPath(path, "active"), nullptr))
        o.setActive(a->boolean);
    if (const JsonValue* t = v.get("transform")) applyTransform(o, *t, c, keyPath(path, "transform"));
}

void SceneBuilder::applyTransform(GameObject& o, const JsonValue& v, const Ctx& c, const std::string& path) {
    if (!expect(c, v, Kind::Object, path, "a transform {\"position\", \"rotation\", \"scale\"}")) return;
    checkKeys(c, v, {"position", "rotation", "scale"}, path);
    static const FieldType& vec = fieldTypeOf<Vec3>();
    Vec3 value;
    if (const JsonValue* p = v.get("position")) {
        // Starts from the current position, so if reading fails, the value written back is the one
        // that was there.
        value = o.transform().localPosition();
        readValue(&value, vec, *p, c, keyPath(path, "position"), nullptr, "");
        o.transform().setLocalPosition(value);
    }
    if (const JsonValue* r = v.get("rotation")) {
        value = o.transform().localEulerAngles();
        // The issue count tells whether the rotation was read. After a mistake the angles are not
        // written back at all, unlike position and scale.
        const std::size_t before = st_.issues.size();
        readValue(&value, vec, *r, c, keyPath(path, "rotation"), nullptr, "");
        if (st_.issues.size() == before) o.transform().setLocalEulerAngles(value);
    }
    if (const JsonValue* s = v.get("scale")) {
        value = o.transform().localScale();
        readValue(&value, vec, *s, c, keyPath(path, "scale"), nullptr, "");
        o.transform().setLocalScale(value);
    }
}

// Builds the template's tree in place under parent, then lays the instance's own data over it:
// name and common values, overrides, added components, added children. Everything inside the
// template is read with the inner context and everything on the instance with c, so positions and
// reference rules follow the file each value was written in.
GameObject* SceneBuilder::buildInstance(const JsonValue& v, Transform* parent, const Ctx& c, const std::string& path) {
    checkKeys(c, v, {"template", "name", "tag", "active", "transform", "overrides", "components", "children"}, path);
    const JsonValue& tv = *v.get("template");
    const std::string tpath = keyPath(path, "template");
    if (!expect(c, tv, Kind::String, tpath, "a template path")) return nullptr;
    const std::string rel = SceneFile::normalise(tv.string);
    if (rel.empty()) {
        issue(c, tv.pos, tpath, fmt::format("\"{}\" is not a path inside the data directory", tv.string));
        return nullptr;
    }
    // stack_ holds the template files being built, outermost first. If it holds a.json and b.json
    // and a.json is named again, the message shows a.json -> b.json -> a.json.
    for (std::size_t i = 0; i < stack_.size(); ++i)
        if (stack_[i] == rel) {
            std::string chain;
            for (std::size_t k = i; k < stack_.size(); ++k) chain += stack_[k] + " -> ";
            issue(c, tv.pos, tpath, "template cycle: " + chain + rel);
            return nullptr;
        }
    // Comes after the cycle check, so a cycle is reported as such and not as deep nesting.
    if (stack_.size() >= SceneLoader::kMaxTemplateNesting) {
        issue(c, tv.pos, tpath, fmt::format("templates nested deeper than {}", SceneLoader::kMaxTemplateNesting));
        return nullptr;
    }
    const SceneLoader::CachedFile& f = st_.loader.cachedFile(rel);
    if (!f.file) {
        // A missing file is reported where it is named. A file that exists but could not be read
        // brings its own issues; several uses add them repeatedly, and DataError drops the
        // repeats.
        if (f.missing)
            issue(c, tv.pos, tpath, fmt::format("cannot open template file {}", f.issues.front().file));
        else
            st_.issues.insert(st_.issues.end(), f.issues.begin(), f.issues.end());
        return nullptr;
    }

    // site is the outermost instance around this point, and nested instances inherit it. Required
    // references left unset inside a template are reported there, where a designer can supply
    // them.
    const Where* site = c.site;
    if (!site) {
        sites_.push_back({c.file->file, v.pos, path});
        site = &sites_.back();
    }
    // Each instance gets its own scope number, so "./" paths in two copies of one template lead to
    // different roots. The slot is reserved before the recursion, in which nested instances take
    // the numbers after it.
    const int scope = static_cast<int>(scopes_.size());
    scopes_.push_back(nullptr);
    const Ctx inner{f.file.get(), scope, site};
    stack_.push_back(rel);
    GameObject* root = buildEntry(f.file->root, parent, inner, "");
    stack_.pop_back();
    // The scope's slot stays null, and resolveRefs() skips references that were queued for it.
    if (!root) return nullptr;
    scopes_[static_cast<std::size_t>(scope)] = root;

    // The instance's own values go over the template's, in the instance's file.
    if (const JsonValue* n = v.get("name"); n && expect(c, *n, Kind::String, keyPath(path, "name"), nullptr))
        root->setName(n->string);
    applyCommon(*root, v, c, path);
    // Overrides run before the instance's own components and children are added, so their paths
    // reach only what the template built. They are read with c, so a reference in a scene's
    // override is a path from the scene's roots.
    if (const JsonValue* o = v.get("overrides")) applyOverrides(*root, *o, c, keyPath(path, "overrides"), rel);
    if (const JsonValue* comps = v.get("components");
        comps && expect(c, *comps, Kind::Array, keyPath(path, "components"), nullptr)) {
        for (std::size_t i = 0; i < comps->items.size(); ++i)
            buildComponent(*root, comps->items[i], c, indexPath(keyPath(path, "components"), i));
    }
    if (const JsonValue* kids = v.get("children");
        kids && expect(c, *kids, Kind::Array, keyPath(path, "children"), nullptr)) {
        for (std::size_t i = 0; i < kids->items.size(); ++i)
            buildEntry(kids->items[i], &root->transform(), c, indexPath(keyPath(path, "children"), i));
    }
    return root;
}

// Changes objects and components the template already has; nothing is created here. Keys are paths
// from the instance's root, with "." for the root itself. A bad entry is reported and skipped, and
// the others still apply.
void SceneBuilder::applyOverrides(GameObject& root, const JsonValue& v, const Ctx& c, const std::string& path,
                                  const std::string& templatePath) {
    if (!expect(c, v, Kind::Object, path, "an object of overrides by path")) return;
    for (const auto& m : v.members) {
        const std::string mpath = keyPath(path, m.key);
        GameObject* target = m.key == "." ? &root : descend(&root, m.key);
        // The empty key needs its own test, because descend() answers an empty path with the root.
        if (m.key.empty() || !target) {
            issue(c, m.keyPos, mpath, fmt::format("no object \"{}\" in {}", m.key, templatePath));
            continue;
        }
        const JsonValue& ov = m.value;
        if (!expect(c, ov, Kind::Object, mpath, nullptr)) continue;
        checkKeys(c, ov, {"name", "tag", "active", "transform", "components"}, mpath);
        // A new name takes effect at once, so later override paths in the same list must use it.
        if (const JsonValue* n = ov.get("name"); n && expect(c, *n, Kind::String, keyPath(mpath, "name"), nullptr))
            target->setName(n->string);
        applyCommon(*target, ov, c, mpath);
        const JsonValue* comps = ov.get("components");
        const std::string cpath = keyPath(mpath, "components");
        // Here components are an object keyed by type, not an array: "Text#1" changes the second
        // Text that is already there.
        if (!comps || !expect(c, *comps, Kind::Object, cpath, "an object of components by type")) continue;
        for (const auto& cm : comps->members) {
            const std::string ccpath = keyPath(cpath, cm.key);
            std::string_view typeName;
            int index = 0;
            const TypeInfo* type = splitComponent(cm.key, typeName, index) ? TypeRegistry::find(typeName) : nullptr;
            if (!type) {
                issue(c, cm.keyPos, ccpath, fmt::format("unknown component type \"{}\"", cm.key));
                continue;
            }
            // Counts over the components as built from the template, with derived types included,
            // so the index follows their order on the object.
            Component* comp = nthComponent(*target, *type, index);
            if (!comp) {
                issue(c, cm.keyPos, ccpath, fmt::format("\"{}\" has no {} component", m.key, cm.key));
                continue;
            }
            const JsonValue& cv = cm.value;
            if (!expect(c, cv, Kind::Object, ccpath, "{\"enabled\": ..., \"fields\": {...}}")) continue;
            checkKeys(c, cv, {"enabled", "fields"}, ccpath);
            if (const JsonValue* e = cv.get("enabled"); e && expect(c, *e, Kind::Bool, keyPath(ccpath, "enabled"), nullptr))
                comp->setEnabled(e->boolean);
            if (const JsonValue* fv = cv.get("fields")) fillFields(*comp, *fv, c, keyPath(ccpath, "fields"));
        }
    }
}

// Adds one component, then sets its enabled state and fields. With any mistake up to the creation
// step nothing is added; after that, a bad field is reported and the component stays.
void SceneBuilder::buildComponent(GameObject& o, const JsonValue& v, const Ctx& c, const std::string& path) {
    if (!expect(c, v, Kind::Object, path, "a component {\"type\": ..., \"fields\": {...}}")) return;
    checkKeys(c, v, {"type", "enabled", "fields"}, path);
    const JsonValue* tv = v.get("type");
    if (!tv) {
        issue(c, v.pos, path, "a component needs a \"type\"");
        return;
    }
    if (!expect(c, *tv, Kind::String, keyPath(path, "type"), nullptr)) return;
    const TypeInfo* type = TypeRegistry::find(tv->string);
    // Tested before the unknown-type check, so the designer gets this advice whether or not the
    // registry knows the transform type.
    if (tv->string == Transform::staticType().name) {
        issue(c, tv->pos, keyPath(path, "type"), "the transform is set with the object's \"transform\" key");
        return;
    }
    if (!type) {
        issue(c, tv->pos, keyPath(path, "type"), fmt::format("unknown component type \"{}\"", tv->string));
        return;
    }
    // A type without a create function cannot be instantiated, so addComponent() is not tried for
    // it.
    Component* comp = type->create ? o.addComponent(*type) : nullptr;
    if (!comp) {
        issue(c, tv->pos, keyPath(path, "type"), fmt::format("\"{}\" cannot be created (abstract type)", tv->string));
        return;
    }
    if (const JsonValue* e = v.get("enabled"); e && expect(c, *e, Kind::Bool, keyPath(path, "enabled"), nullptr))
        comp->setEnabled(e->boolean);
    if (const JsonValue* fv = v.get("fields")) fillFields(*comp, *fv, c, keyPath(path, "fields"));
    // Only noted here: overrides further out may still fill the required fields, so the check
    // waits until the whole tree is built. The place is copied, so it does not depend on the
    // context.
    if (checkRequired_) built_.push_back({comp, c.site ? *c.site : Where{c.file->file, v.pos, path}});
}

// Finds each JSON key among the type's fields and reads the value straight into the component's
// memory. Fields that are not named keep their values. The field's name starts the relative path
// by which queued references are recognised later.
void SceneBuilder::fillFields(Component& comp, const JsonValue& v, const Ctx& c, const std::string& path) {
    if (!expect(c, v, Kind::Object, path, "an object of fields")) return;
    const TypeInfo& type = comp.type();
    for (const auto& m : v.members) {
        const FieldInfo* f = type.field(m.key);
        if (!f) {
            issue(c, m.keyPos, keyPath(path, m.key), fmt::format("{} has no field \"{}\"", type.name, m.key));
            continue;
        }
        readValue(f->in(&comp), *f->type, m.value, c, keyPath(path, m.key), &comp, f->name);
    }
}

// Forgets queued references stored at or below the field path rel. For "items" that covers
// "items", "items[0]" and "items.next", but not "itemsLeft", because the character after the
// prefix must be '.' or '['.
void SceneBuilder::dropRefs(const Component* owner, const std::string& rel) {
    // Most calls can stop here: a component with nothing queued needs no search through the whole
    // list.
    if (!owner || !ownersWithRefs_.count(owner)) return;
    std::erase_if(refs_, [&](const PendingRef& r) {
        if (r.owner != owner || r.rel.compare(0, rel.size(), rel) != 0) return false;
        return r.rel.size() == rel.size() || r.rel[rel.size()] == '.' || r.rel[rel.size()] == '[';
    });
}

// Writes v into slot, whose real type must be the one t.kind stands for, since the casts below
// rely on it. path is the place in the JSON file, for messages; rel is the place within owner, for
// finding queued references. A plain value of the wrong kind or range leaves the slot as it was.
void SceneBuilder::readValue(void* slot, const FieldType& t, const JsonValue& v, const Ctx& c, const std::string& path,
                             Component* owner, const std::string& rel) {
    auto mismatch = [&](const char* want) { issue(c, v.pos, path, fmt::format("expected {}, got {}", want, v.typeName())); };
    // Fills a buffer of the caller's, not the slot, so a bad third element does not leave a vector
    // half changed.
    auto readFloats = [&](float* out, std::size_t n, const char* want) {
        if (!v.isArray() || v.items.size() != n) {
            if (v.isArray())
                issue(c, v.pos, path, fmt::format("expected {}, got an array of {}", want, v.items.size()));
            else
                mismatch(want);
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const JsonValue& e = v.items[i];
            if (!e.isNumber()) {
                issue(c, e.pos, indexPath(path, i), fmt::format("expected float, got {}", e.typeName()));
                return false;
            }
            // JSON numbers are read as doubles, so 1e39 gets this far although a float ends near
            // 3.4e38. Converting it would be undefined behaviour.
            if (!(std::fabs(e.number) <= FLT_MAX)) {
                issue(c, e.pos, indexPath(path, i), "float out of range");
                return false;
            }
            out[i] = static_cast<float>(e.number);
        }
        return true;
    };

    switch (t.kind) {
    case FieldKind::Bool:
        if (v.isBool()) *static_cast<bool*>(slot) = v.boolean;
        else mismatch("bool");
        break;
    case FieldKind::Int:
        // A whole number written as 3.0 or 3e0 is refused too. The range is tested on the double,
        // before the cast: 2147483647 passes and 2147483648 does not.
        if (!v.isNumber() || !v.integral) mismatch("int");
        else if (v.number < -2147483648.0 || v.number > 2147483647.0) issue(c, v.pos, path, "int out of range");
        else *static_cast<int*>(slot) = static_cast<int>(v.number);
        break;
    case FieldKind::Float:
        if (!v.isNumber()) mismatch("float");
        else if (!(std::fabs(v.number) <= FLT_MAX)) issue(c, v.pos, path, "float out of range");
        else *static_cast<float*>(slot) = static_cast<float>(v.number);
        break;
    case FieldKind::String:
        if (v.isString()) *static_cast<std::string*>(slot) = v.string;
        else mismatch("string");
        break;
    case FieldKind::Vector2: {
        float f[2];
        if (readFloats(f, 2, "vector [x, y]")) *static_cast<Vec2*>(slot) = Vec2(f[0], f[1]);
        break;
    }
    case FieldKind::Vector3: {
        float f[3];
        if (readFloats(f, 3, "vector [x, y, z]")) *static_cast<Vec3*>(slot) = Vec3(f[0], f[1], f[2]);
        break;
    }
    case FieldKind::Color: {
        const char* want = "colour [r, g, b, a] or \"#rrggbb\"";
        Color col;
        if (v.isString()) {
            if (parseHexColor(v.string, col)) *static_cast<Color*>(slot) = col;
            else issue(c, v.pos, path, fmt::format("expected {}, got \"{}\"", want, v.string));
        } else {
            float f[4] = {1, 1, 1, 1};
            // Three numbers are accepted and leave alpha at 1. Any other count is held against
            // four, so an array of two is reported as a mistake.
            const std::size_t n = v.isArray() && v.items.size() == 3 ? 3 : 4;
            if (readFloats(f, n, want)) *static_cast<Color*>(slot) = {f[0], f[1], f[2], f[3]};
        }
        break;
    }
    case FieldKind::Sprite:
    case FieldKind::Material:
    case FieldKind::Sound: {
        std::string name;
        // Only the name is stored, without a check that such an asset exists. null gives an empty
        // name.
        if (v.isString()) name = v.string;
        else if (!v.isNull()) {
            mismatch(t.kind == FieldKind::Sprite ? "a sprite name" : t.kind == FieldKind::Material ? "a material name"
                                                                                                  : "a sound clip name");
            break;
        }
        if (t.kind == FieldKind::Sprite) static_cast<Sprite*>(slot)->name = std::move(name);
        else if (t.kind == FieldKind::Material) static_cast<Material*>(slot)->name = std::move(name);
        else static_cast<SoundClip*>(slot)->name = std::move(name);
        break;
    }
    case FieldKind::Template:
        if (v.isNull()) {
            *static_cast<Template*>(slot) = Template{};
        } else if (!v.isString()) {
            mismatch("a template path");
        } else {
            const std::string file = SceneFile::normalise(v.string);
            if (file.empty())
                issue(c, v.pos, path, fmt::format("\"{}\" is not a path inside the data directory", v.string));
            else
                *static_cast<Template*>(slot) = loadTemplateObject(st_, file, c.file->file, v.pos, path);
        }
        break;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: readRef(static_cast<RefBase*>(slot), t, v, c, path, owner, rel); break;
    case FieldKind::Record: readRecord(slot, t, v, c, path, owner, rel); break;
    case FieldKind::Array: {
        if (!v.isArray()) {
            mismatch(fmt::format("an array of {}", fieldKindName(t.element->kind)).c_str());
            break;
        }
        // An array is replaced whole, with fresh elements; references still waiting in the old
        // elements go with them (they point into memory the resize frees).
        dropRefs(owner, rel);
        // Shrinking to nothing first discards the old elements. Without it, a record that leaves
        // out a field would show the value of the element that stood there before.
        t.resize(slot, 0);
        t.resize(slot, v.items.size());
        // Element addresses are taken after the final resize. Queued references keep them until
        // resolveRefs(), so the array must not change size again without dropRefs().
        for (std::size_t i = 0; i < v.items.size(); ++i)
            readValue(t.at(slot, i), *t.element, v.items[i], c, indexPath(path, i), owner, indexPath(rel, i));
        break;
    }
    }
}

void SceneBuilder::readRecord(void* slot, const FieldType& t, const JsonValue& v, const Ctx& c, const std::string& path,
                              Component* owner, const std::string& rel) {
    const RecordInfo& rec = t.record();
    if (!v.isObject()) {
        issue(c, v.pos, path, fmt::format("expected {}, got {}", rec.name.empty() ? "a record" : rec.name, v.typeName()));
        return;
    }
    for (const auto& m : v.members) {
        const FieldInfo* f = rec.field(m.key);
        if (!f) {
            issue(c, m.keyPos, keyPath(path, m.key), fmt::format("the record has no field \"{}\"", m.key));
            continue;
        }
        // A record is filled field by field: what it does not name keeps its value.
        readValue(f->in(slot), *f->type, m.value, c, keyPath(path, m.key), owner, rel + "." + f->name);
    }
}

// Checks a reference's form and queues it; the target itself is looked up in resolveRefs(). The
// slot is cleared first, so it stays empty when the value is null or wrong.
void SceneBuilder::readRef(RefBase* slot, const FieldType& t, const JsonValue& v, const Ctx& c, const std::string& path,
                           Component* owner, const std::string& rel) {
    const bool wantComponent = t.kind == FieldKind::ComponentRef;
    // A new value replaces one still waiting. Otherwise an override of null would be undone when
    // the template's own queued reference is resolved.
    dropRefs(owner, rel);
    slot->reset();
    if (v.isNull()) return;
    const char* want = wantComponent ? "a component reference {\"ref\": path, \"component\": type} or null"
                                     : "an object reference {\"ref\": path} or null";
    if (!v.isObject()) {
        issue(c, v.pos, path, fmt::format("expected {}, got {}", want, v.typeName()));
        return;
    }
    checkKeys(c, v, {"ref", "component"}, path);
    const JsonValue* rv = v.get("ref");
    if (!rv) {
        issue(c, v.pos, path, fmt::format("expected {}: \"ref\" is missing", want));
        return;
    }
    if (!expect(c, *rv, Kind::String, keyPath(path, "ref"), "a path")) return;
    if (!owner) return; // not a designer field (cannot happen for transforms, which hold no refs)

    // Stays null for object references, which is how resolveRefs() later tells them from component
    // references. Without a "component" key the first component of the declared type is meant.
    const TypeInfo* declared = wantComponent ? &t.componentType() : nullptr;
    const TypeInfo* type = declared;
    int index = 0;
    if (const JsonValue* cv = v.get("component")) {
        const std::string cpath = keyPath(path, "component");
        if (!wantComponent) {
            issue(c, cv->pos, cpath, "an object reference names no component");
            return;
        }
        if (!expect(c, *cv, Kind::String, cpath, "a component type")) return;
        std::string_view typeName;
        type = splitComponent(cv->string, typeName, index) ? TypeRegistry::find(typeName) : nullptr;
        // The declared type is accepted by name even when the registry does not find it.
        if (!type && splitComponent(cv->string, typeName, index) && typeName == declared->name) type = declared;
        if (!type) {
            issue(c, cv->pos, cpath, fmt::format("unknown component type \"{}\"", cv->string));
            return;
        }
        // A more derived type than the declared one is fine. Anything else is refused, because the
        // slot must not receive a component of an unrelated type.
        if (!type->isA(*declared)) {
            issue(c, cv->pos, cpath, fmt::format("a {} is not a {}", type->name, declared->name));
            return;
        }
    }
    const std::string& p = rv->string;
    // The two path forms are kept apart by scope. A scene has no single root to start from, and a
    // template cannot know which objects will surround it.
    if (isRelative(p) && c.scope == 0) {
        issue(c, rv->pos, keyPath(path, "ref"), "\"./\" paths are for references inside templates");
        return;
    }
    if (!isRelative(p) && c.scope != 0) {
        issue(c, rv->pos, keyPath(path, "ref"),
              "a reference inside a template must start with \"./\" (a path from the template's root)");
        return;
    }
    // Keeps the raw slot address along with everything a later message needs, because the context
    // and JSON position are gone by the time the path is followed.
    refs_.push_back({owner, rel, slot, type, index, p, c.scope, Where{c.file->file, rv->pos, keyPath(path, "ref")}});
    ownersWithRefs_.insert(owner);
}

// Follows the queued paths once the tree is complete. Names are compared as they stand then, after
// instance names and overrides have been applied. A path that leads nowhere is reported, and its
// slot stays empty.
void SceneBuilder::resolveRefs() {
    for (const PendingRef& r : refs_) {
        GameObject* target;
        if (r.scope == 0) {
            // Scope 0 searches the scene's roots; any other scope starts at the root of the one
            // template instance the reference belongs to.
            target = findAbsolute(roots_, r.refPath);
        } else {
            GameObject* base = scopes_[static_cast<std::size_t>(r.scope)];
            if (!base) continue; // the template failed to build; that was reported
            target = findRelative(base, r.refPath);
        }
        if (!target) {
            st_.issue(r.where.file, r.where.pos, r.where.path, fmt::format("no object at \"{}\"", r.refPath));
            continue;
        }
        if (!r.component) {
            r.slot->setHandle(target->handle());
            continue;
        }
        Component* comp = nthComponent(*target, *r.component, r.componentIndex);
        if (!comp) {
            // The index is shown only when it is not 0, so the message reads "Text" or "Text#1".
            const std::string which =
                r.componentIndex ? fmt::format("{}#{}", r.component->name, r.componentIndex) : r.component->name;
            st_.issue(r.where.file, r.where.pos, r.where.path, fmt::format("\"{}\" has no {} component", r.refPath, which));
            continue;
        }
        r.slot->setHandle(comp->handle());
    }
    // The list holds raw addresses into components and arrays, so it is not kept beyond this
    // point.
    refs_.clear();
    ownersWithRefs_.clear();
}

// Looks at the final values of each component noted by buildComponent(), after overrides and
// reference resolution. The name passed down grows on the way, as in Spawner.waves[1].target.
void SceneBuilder::checkRequired() {
    for (const BuiltComponent& b : built_) {
        Component& comp = *b.component;
        for (const FieldInfo& f : comp.type().fields)
            checkRequiredValue(f.in(&comp), f, comp.type().name + "." + f.name, comp.gameObject(), b.where);
    }
    built_.clear();
}

// Goes down through records and arrays to the references inside them. Each field of a record is
// judged by its own required flag, even when the record field itself is not required.
void SceneBuilder::checkRequiredValue(const void* slot, const FieldInfo& f, const std::string& name, const GameObject& o,
                                      const Where& where) {
    const FieldType& t = *f.type;
    // The accessors used below take a non-const pointer; the values are only read.
    void* s = const_cast<void*>(slot);
    auto report = [&](const std::string& what) {
        st_.issue(where.file, where.pos, where.path,
                  fmt::format("required reference {} on \"{}\" is not set", what, o.path()));
    };
    switch (t.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        if (f.required && !static_cast<const RefBase*>(slot)->isValid()) report(name);
        break;
    case FieldKind::Template:
        if (f.required && !*static_cast<const Template*>(slot)) report(name);
        break;
    case FieldKind::Record:
        for (const FieldInfo& rf : t.record().fields) checkRequiredValue(rf.in(s), rf, name + "." + rf.name, o, where);
        break;
    case FieldKind::Array: {
        // An empty array has no elements to test, so it raises no issue even when it is marked
        // required.
        const std::size_t n = t.size(slot);
        for (std::size_t i = 0; i < n; ++i) {
            // An element is required when its array is; records inside check their own fields.
            FieldInfo element{f.name, t.element, {}, f.required};
            checkRequiredValue(t.at(s, i), element, indexPath(name, i), o, where);
        }
        break;
    }
    default:
        break;
    }
}

// Returns the template object for a file in this world, building it on first use. Failures are
// reported at the place that named the file, or with the file's own issues, and may give an empty
// Template.
Template SceneBuilder::loadTemplateObject(LoadState& st, const std::string& rel, const std::string& file, JsonPos pos,
                                          const std::string& path) {
    auto& cache = templateCache();
    const std::string key = cacheKey(st.world, st.loader.dataDir(), rel);
    if (auto it = cache.find(key); it != cache.end()) {
        GameObject* root = it->second.root.get();
        // The cached object must still exist and belong to this very world, since the key holds
        // just an address. A stale entry is dropped and the template is built again.
        if (root && &root->world() == &st.world) return Template{root};
        cache.erase(it);
    }
    const SceneLoader::CachedFile& f = st.loader.cachedFile(rel);
    if (!f.file) {
        if (f.missing)
            st.issue(file, pos, path, fmt::format("cannot open template file {}", f.issues.front().file));
        else
            st.issues.insert(st.issues.end(), f.issues.begin(), f.issues.end());
        return {};
    }
    // Forget entries of worlds that are gone, so the cache does not grow with every test world.
    std::erase_if(cache, [](const auto& e) { return !e.second.root.isValid(); });
    // The nested builder makes inert objects and skips the required check, so a template may leave
    // references for its users to set. It shares st, so issues and the object count carry on.
    SceneBuilder sub(st, true, false);
    GameObject* root = sub.buildTemplate(*f.file, [&](GameObject& o) {
        // The entry is made as soon as the root exists, before its fields are read. A template
        // whose field names its own file then finds this entry instead of starting another build
        // without end, and two templates naming each other work the same way.
        cache[key] = {Ref<GameObject>(&o), &st.world, rel};
        st.newTemplates.push_back(key);
    });
    return Template{root};
}

// Goes from a template object back to its file by searching the cache entry by entry. The result
// is empty when the object is not a cached root or no longer exists.
std::string SceneBuilder::templatePath(const Template& t) {
    if (!t.root) return {};
    for (const auto& [key, e] : templateCache())
        if (e.root == t.root && e.root.isValid()) return e.relPath;
    return {};
}

} // namespace zk
