#pragma once
// The main menu, on the menu's camera: starts the adverts, answers touches on the menu's 3D
// buttons (each a collider with a sprite renderer, hit by a ray from this camera), opens the
// exit confirmation on the back key, and leads on to the garage once a mission has been
// won, or straight to the level select before that. Its story button opens the story screen.
#include "platform/core/Behaviour.h"
#include "platform/physics/RaycastHit.h"

#include <string>

namespace zk {

class Camera;
template <class T> class TypeBuilder;

class MainMenuButtonScript : public Behaviour {
    ZK_TYPE(MainMenuButtonScript)
    Ref<GameObject> playButton;
    Ref<GameObject> moreButton;
    Ref<GameObject> feedBack;
    // The exit confirmation panel, inactive in the scene.
    Ref<GameObject> exitDailog;
    Ref<GameObject> no;
    Ref<GameObject> yes;
    Ref<GameObject> policy;
    // May be missing: a menu without a way to the story.
    Ref<GameObject> storyButton;
    std::string storyScene = "StorySelect";

    static void describe(TypeBuilder<MainMenuButtonScript>& t);

    void start() override;
    void update() override;

    void play();
    void feedback();
    void moreapppsf();
    void dyes();
    void dno();
    void story();
    Sequence PlayDelay();
    Sequence StoryDelay();
    Sequence ChangeButtonState(Ref<GameObject> gob);

private:
    void pressed(GameObject& button);

    RaycastHit hit;
    Ref<Camera> cam;
};

} // namespace zk
