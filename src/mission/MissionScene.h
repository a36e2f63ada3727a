#pragma once
// What the mission's behaviours ask of the engine's UI, audio, rendering and scene services,
// in the shapes the game uses them: the text of a scene object, its image's sprite and enabled
// flag and colour, the sky, the listener's volume, the loaded scene's build index, and scene
// changes by build index or name.
//
// An object lacking the component asked for is a scene configuration error: it throws
// MissingReference, which the engine reports once for the calling behaviour.
#include "platform/core/Assets.h"
#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace zk {

class GameObject;

class MissionScene {
public:
    static void setText(GameObject& o, std::string text);
    static void setImageSprite(GameObject& o, const Sprite& sprite);
    static void setImageEnabled(GameObject& o, bool on);
    static void setImageColor(GameObject& o, const Color& color);
    static void setSkybox(const Material& sky);
    static void setListenerVolume(float volume);
    // Disables the behaviour of that registered type on the object, if it has one.
    static void disableBehaviour(GameObject& o, std::string_view typeName);

    // The build index of the scene now loaded; -1 outside the build list or without a scene
    // manager.
    static int buildIndex();
    // Scene changes happen at the end of the frame (the scene manager's rule).
    static void loadScene(int buildIndex);
    static void loadScene(const std::string& name);
    // Starts loading the scene now loaded again, in the background.
    static void reloadScene();
};

} // namespace zk
