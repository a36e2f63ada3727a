#pragma once
// A scene or template document read from the data directory and parsed, not yet built. Reading
// and building are apart so a background load can spread them over frames, and so the scene
// manager can refuse a missing or malformed file before it clears the current scene.
#include "platform/scene/JsonValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

struct SceneFile {
    std::string file;    // as messages show it: the data directory joined with relPath
    std::string relPath; // "scenes/Gameplay.json", normalised; empty for text given in code
    JsonValue root;

    static constexpr std::size_t kMaxBytes = 64u << 20;

    // Throws DataError when the file is missing, unreadable, too large or malformed.
    static std::shared_ptr<const SceneFile> read(const std::string& dataDir, const std::string& relPath);
    static std::shared_ptr<const SceneFile> fromString(std::string_view text, std::string file, std::string relPath = "");

    // "templates/./a.json" -> "templates/a.json"; empty when the path is absolute or leaves the
    // data directory.
    static std::string normalise(std::string_view relPath);
};

} // namespace zk
