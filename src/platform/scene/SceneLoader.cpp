/*
 * Loads scenes and templates in two stages: documents are read through a cache keyed by normalised
 * path, then a SceneBuilder turns them into objects in a World. Preloading fills that cache ahead
 * of a build, following templates named inside templates. A build gathers the data's mistakes in
 * one LoadState and throws them together at the end, after undoing what it made.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/World.h"
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <filesystem>

namespace zk {
namespace {

// Pulls every template path out of a document, for preloading.
void collectTemplates(const JsonValue& v, std::vector<std::string>& out) {
    if (v.isObject()) {
        if (const JsonValue* t = v.get("template"); t && t->isString()) out.push_back(t->string);
        for (const auto& m : v.members) collectTemplates(m.value, out);
    } else if (v.isArray()) {
        for (const auto& e : v.items) collectTemplates(e, out);
    }
}

// A failed live build must leave nothing that could wake: switched off while construction is
// still open, the tree gets no awake at endConstruction, and goes at the end of the frame.
void discard(World& world, const std::vector<GameObject*>& roots, SceneLoader::Mode mode) {
    if (mode != SceneLoader::Mode::Live) return;
    for (GameObject* r : roots) {
        r->setActive(false);
        world.destroy(*r);
    }
}

} // namespace

SceneLoader::SceneLoader(std::string dataDir) : dataDir_(std::move(dataDir)) {}

const SceneLoader::CachedFile& SceneLoader::cachedFile(const std::string& rel) {
    auto it = files_.find(rel);
    if (it != files_.end()) return it->second;
    CachedFile c;
    try {
        c.file = SceneFile::read(dataDir_, rel);
    } catch (const DataError& e) {
        // A failed read is cached like a good one, so asking again repeats the stored issues
        // without touching the disk. The missing flag tells an absent file from one that exists
        // but could not be read or parsed.
        c.issues = e.issues();
        std::error_code ec;
        c.missing = !std::filesystem::exists(std::filesystem::path(dataDir_) / rel, ec);
    }
    return files_.emplace(rel, std::move(c)).first->second;
}

std::shared_ptr<const SceneFile> SceneLoader::readFile(const std::string& relPath) {
    const std::string rel = SceneFile::normalise(relPath);
    if (rel.empty()) return SceneFile::read(dataDir_, relPath); // throws the reason
    const CachedFile& c = cachedFile(rel);
    if (!c.file) throw DataError(c.issues);
    return c.file;
}

void SceneLoader::preloadTemplates(const SceneFile& scene) {
    std::vector<std::string> todo;
    collectTemplates(scene.root, todo);
    std::vector<std::string> seen;
    // Follows nested templates with a work list. If a.json names b.json and b.json names a.json,
    // the second a.json is already in seen and the loop ends. Unreadable files are skipped without
    // an error here; their issues stay in the cache.
    while (!todo.empty()) {
        const std::string rel = SceneFile::normalise(todo.back());
        todo.pop_back();
        if (rel.empty() || std::find(seen.begin(), seen.end(), rel) != seen.end()) continue;
        seen.push_back(rel);
        if (const CachedFile& c = cachedFile(rel); c.file) collectTemplates(c.file->root, todo);
    }
}

std::vector<GameObject*> SceneLoader::build(World& world, const SceneFile& scene, Mode mode) {
    LoadState st{*this, world, {}, 0, false, {}};
    SceneBuilder b(st, mode == Mode::Inert, true);
    std::vector<GameObject*> roots;
    world.beginConstruction();
    try {
        roots = b.buildScene(scene);
    } catch (...) {
        // Only a failing constructor or allocation gets here; the data's own mistakes are issues.
        discard(world, b.madeRoots(), mode);
        st.dropNewTemplates();
        world.endConstruction();
        throw;
    }
    // Checked only once the whole scene is built, so one failed load can report several mistakes.
    // The discard must come before endConstruction, or the broken objects would wake.
    if (!st.issues.empty()) {
        discard(world, b.madeRoots(), mode);
        st.dropNewTemplates();
        world.endConstruction();
        throw DataError(std::move(st.issues));
    }
    world.endConstruction();
    return roots;
}

std::vector<GameObject*> SceneLoader::loadScene(World& world, const std::string& relPath, Mode mode) {
    // The temporary shared pointer lives until build returns, which keeps the document alive
    // throughout.
    return build(world, *readFile(relPath), mode);
}

std::vector<GameObject*> SceneLoader::loadSceneFromString(World& world, std::string_view json, const std::string& file,
                                                          Mode mode) {
    return build(world, *SceneFile::fromString(json, file), mode);
}

Template SceneLoader::loadTemplate(World& world, const std::string& relPath) {
    const std::string rel = SceneFile::normalise(relPath);
    // An empty result here makes read fail on the same check, so control never passes this line
    // with an empty path.
    if (rel.empty()) SceneFile::read(dataDir_, relPath); // throws the reason
    const CachedFile& c = cachedFile(rel);
    if (!c.file) throw DataError(c.issues);
    LoadState st{*this, world, {}, 0, false, {}};
    Template t = SceneBuilder::loadTemplateObject(st, rel, c.file->file, {}, "");
    if (!st.issues.empty()) {
        st.dropNewTemplates();
        throw DataError(std::move(st.issues));
    }
    return t;
}

std::string SceneLoader::templatePath(const Template& t) { return SceneBuilder::templatePath(t); }

} // namespace zk
