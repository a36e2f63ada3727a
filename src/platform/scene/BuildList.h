#pragma once
// The scenes of the game in build order: data/scenes/build.json, {"scenes": ["MainMenu", ...]}.
// A scene's build index is its position; its file is data/scenes/<name>.json.
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct SceneFile;

class BuildList {
public:
    static constexpr const char* kRelPath = "scenes/build.json";

    BuildList() = default;
    explicit BuildList(std::vector<std::string> names) : names_(std::move(names)) {}

    // Throws DataError: missing or malformed file, names that are not strings, empty, hold a '/'
    // or repeat.
    static BuildList read(const std::string& dataDir);
    static BuildList parse(const SceneFile& file);

    const std::vector<std::string>& names() const { return names_; }
    int size() const { return static_cast<int>(names_.size()); }
    // -1 when the scene is not in the list.
    int indexOf(std::string_view name) const;
    // nullptr when out of range.
    const std::string* nameAt(int index) const;
    // "scenes/<name>.json", relative to the data directory.
    static std::string scenePath(const std::string& name) { return "scenes/" + name + ".json"; }

private:
    std::vector<std::string> names_;
};

} // namespace zk
