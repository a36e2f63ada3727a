/*
 * Gives the mission code short calls into the engine's components and scene manager. The text and
 * image setters insist on their component and throw without it, while the scene changes look the
 * manager up on each call and do nothing but log a warning when there is none.
 */
#include "mission/MissionScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zk {
namespace {

// Null when there is no current world or the world has no scene manager; the callers test for it,
// so a scene change is dropped and the game goes on.
SceneManager* scenes() {
    World* w = World::current();
    SceneManager* m = w ? w->system<SceneManager>() : nullptr;
    if (!m) Log::warn("no scene manager in the world: the scene change is ignored");
    return m;
}

// `what` only names the component in the error message; the lookup itself goes by T.
template <class T> T& need(GameObject& o, const char* what) {
    T* c = o.getComponent<T>();
    if (!c) throw MissingReference(fmt::format("'{}' has no {}", o.name(), what).c_str());
    return *c;
}

} // namespace

void MissionScene::setText(GameObject& o, std::string text) { need<Text>(o, "Text").text = std::move(text); }

void MissionScene::setImageSprite(GameObject& o, const Sprite& sprite) { need<Image>(o, "Image").sprite = sprite; }

void MissionScene::setImageEnabled(GameObject& o, bool on) { need<Image>(o, "Image").setEnabled(on); }

void MissionScene::setImageColor(GameObject& o, const Color& color) { need<Image>(o, "Image").color = color; }

void MissionScene::setSkybox(const Material& sky) { RenderSettings::setSkybox(sky); }

void MissionScene::setListenerVolume(float volume) { AudioListener::setVolume(volume); }

void MissionScene::disableBehaviour(GameObject& o, std::string_view typeName) {
    // Unlike the setters above, an unregistered type name or an object without that component is
    // passed over silently, so a misspelt name shows no error.
    if (const TypeInfo* type = TypeRegistry::find(typeName))
        if (Component* c = o.getComponent(*type)) c->setEnabled(false);
}

int MissionScene::buildIndex() {
    World* w = World::current();
    // Looks the manager up directly instead of through scenes(), whose warning speaks of an
    // ignored scene change and would be wrong for a plain query.
    const SceneManager* m = w ? w->system<SceneManager>() : nullptr;
    return m ? m->activeSceneIndex() : -1;
}

void MissionScene::loadScene(int buildIndex) {
    if (SceneManager* m = scenes()) m->loadScene(buildIndex);
}

void MissionScene::loadScene(const std::string& name) {
    if (SceneManager* m = scenes()) m->loadScene(name);
}

void MissionScene::reloadScene() {
    SceneManager* m = scenes();
    if (!m) return;
    // By build index when the scene is in the build list, as the loading overlay expects a
    // background load; a scene built outside the list reloads by name.
    if (m->activeSceneIndex() >= 0) m->loadSceneAsync(m->activeSceneIndex());
    else m->loadSceneAsync(m->activeSceneName());
}

} // namespace zk
