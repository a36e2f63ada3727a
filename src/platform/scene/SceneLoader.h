#pragma once
// Builds scene files into a World. docs/data-format.md is the reference for what a scene holds:
// objects (name, tag, active flag, transform, components with their designer fields, children),
// template instances with overrides, references by path, inline records and named assets.
//
// A build happens inside World::beginConstruction/endConstruction, so every object exists and
// every reference is resolved before the first awake, which then runs in scene order, parents
// before children. All mistakes in the data are collected and thrown together as one DataError;
// a failed build leaves nothing of the scene behind (live objects are switched off and destroyed
// at the end of the frame, without a callback).
//
// Templates named by a field of type Template become template objects in the world, built once
// per world and path for the life of the process (templatePath() tells where one came from).
// Parsed files are kept by the loader until forgetFiles().
#include "platform/core/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneFile.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class GameObject;
class World;

class SceneLoader {
public:
    // Live: scene objects that wake and run. Inert: the same tree as template objects, which never
    // receive a callback: what the data checker builds, so checking runs no game code.
    enum class Mode { Live, Inert };

    static constexpr std::size_t kMaxObjects = 100000;   // per build, templates expanded
    static constexpr std::size_t kMaxTemplateNesting = 16;

    explicit SceneLoader(std::string dataDir);
    const std::string& dataDir() const { return dataDir_; }

    // A file of the data directory ("scenes/Gameplay.json"), parsed. Throws DataError.
    std::shared_ptr<const SceneFile> readFile(const std::string& relPath);
    // Reads the templates the scene instances, nested ones included, so that build() does no
    // file work. Problems are left for build() to report.
    void preloadTemplates(const SceneFile& scene);

    // Builds the scene document; returns its root objects in order. Throws DataError.
    std::vector<GameObject*> build(World& world, const SceneFile& scene, Mode mode = Mode::Live);
    std::vector<GameObject*> loadScene(World& world, const std::string& relPath, Mode mode = Mode::Live);
    std::vector<GameObject*> loadSceneFromString(World& world, std::string_view json, const std::string& file,
                                                 Mode mode = Mode::Live);

    // The template file as a template object, built on first use for this world. Throws DataError.
    Template loadTemplate(World& world, const std::string& relPath);
    // Where a template object came from ("templates/bullet.json"), or "" for one made in code.
    static std::string templatePath(const Template& t);

    // Drops the parsed files, so edited files are read again.
    void forgetFiles() { files_.clear(); }

private:
    friend class SceneBuilder;
    struct CachedFile {
        std::shared_ptr<const SceneFile> file;
        std::vector<DataIssue> issues; // why it could not be read
        bool missing = false;
    };
    // Never throws: a file that cannot be read comes back with its issues.
    const CachedFile& cachedFile(const std::string& normalisedPath);

    std::string dataDir_;
    std::map<std::string, CachedFile> files_;
};

} // namespace zk
