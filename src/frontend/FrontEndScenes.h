#pragma once
// How the front-end screens change scene: the menu, the garage and the level select sit next to
// each other in the build list and move by relative build index; the others go by name. Changes
// happen at the end of the frame, as the scene manager does them. A world without a scene
// manager (some tests) logs a warning and stays where it is.
#include <memory>
#include <string>

namespace zk {

class Component;
class SceneLoad;

class FrontEndScenes {
public:
    // The scene `delta` places after the active one in build order (negative: before it).
    static void loadRelative(const Component& from, int delta);
    static void loadIndex(const Component& from, int buildIndex);
    static void load(const Component& from, const std::string& name);
    // In the background; nullptr without a scene manager.
    static std::shared_ptr<const SceneLoad> loadAsync(const Component& from, const std::string& name);
};

} // namespace zk
