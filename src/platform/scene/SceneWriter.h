#pragma once
// Writes scene objects back as a scene document (for tools and tests); reading what it writes
// gives the same scene: objects, tags, active flags, transforms, components, their fields and
// references. Template instances are written out as the plain objects they became; fields of type
// Template are written as the path they were loaded from (SceneLoader::templatePath).
#include <string>

namespace zk {

class GameObject;
class World;

class SceneWriter {
public:
    // Every scene object of the world, roots in order, as a document named `sceneName`.
    static std::string toString(const World& world, const std::string& sceneName);
    // The same into a file, replaced whole (written aside, then renamed). Throws DataError.
    static void writeFile(const World& world, const std::string& sceneName, const std::string& path);
    // One object tree as a template document; references inside the tree become "./" paths.
    static std::string templateToString(const GameObject& root);
};

} // namespace zk
