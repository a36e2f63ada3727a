#include "mission/MissionScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zk {
namespace {

template <class T> T& need(GameObject& o, const char* what) {
    T* c = o.getComponent<T>();
    if (!c) throw MissingReference(fmt::format("'{}' has no {}", o.name(), what).c_str());
    return *c;
}

} // namespace

void MissionScene::setText(GameObject& o, std::string text) { need<Text>(o, "Text").text = std::move(text); }

void MissionScene::setImageSprite(GameObject& o, const Sprite& sprite) { need<Image>(o, "Image").sprite = sprite; }

void MissionScene::setImageEnabled(GameObject& o, bool on) { need<Image>(o, "Image").setEnabled(on); }

void MissionScene::setSkybox(const Material& sky) { RenderSettings::setSkybox(sky); }

void MissionScene::setListenerVolume(float volume) { AudioListener::setVolume(volume); }

void MissionScene::disableBehaviour(GameObject& o, std::string_view typeName) {
    if (const TypeInfo* type = TypeRegistry::find(typeName))
        if (Component* c = o.getComponent(*type)) c->setEnabled(false);
}

void MissionScene::loadScene(int buildIndex) { (void)buildIndex; }

void MissionScene::loadScene(const std::string& name) { (void)name; }

void MissionScene::reloadScene() {}

} // namespace zk
