#pragma once
// Which music plays: the menus' loop on the front-end screens, the play loop in every mission
// scene. Chosen as each scene loads, so the music carries on between two menus and changes as a
// mission begins or ends. Its volume is the settings' music volume (AudioMix).
#include <string>

namespace zk {

class Engine;

class GameMusic {
public:
    // Follows the engine's scene loads from now on, starting with the scene loaded already.
    static void attach(Engine& engine);
    // The loop for a scene of that name.
    static const char* forScene(const std::string& scene);
};

} // namespace zk
