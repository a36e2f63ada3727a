/*
 * Answers the main menu by two roads: update casts a ray from the camera at each new press and
 * compares the object it meets with the menu's buttons, while the operations named in describe do
 * their work without a ray. Both share the exit panel and the story sequence. Visible press
 * feedback and scene changes run as sequences that wait first and act later, so what they touch
 * must still be there when they resume. start has to find the camera before update can cast.
 */
#include "frontend/MainMenuButtonScript.h"

#include "frontend/AdFacade.h"
#include "frontend/AdNetwork.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/FrontEndScenes.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/SpriteRenderer.h"

namespace zk {
namespace {

constexpr Color kPressed{0.5f, 0.5f, 0.5f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A button without a sprite is a scene mistake, so it is reported by the object's name instead of
// being passed over.
void tint(GameObject& button, Color c) {
    SpriteRenderer* sprite = button.getComponent<SpriteRenderer>();
    if (!sprite) throw MissingReference(("the menu button '" + button.name() + "' has no SpriteRenderer").c_str());
    sprite->color = c;
}

} // namespace

ZK_DEFINE_TYPE(MainMenuButtonScript, "MainMenuButtonScript")

void MainMenuButtonScript::describe(TypeBuilder<MainMenuButtonScript>& t) {
    t.field("playButton", &MainMenuButtonScript::playButton, Required);
    t.field("moreButton", &MainMenuButtonScript::moreButton, Required);
    t.field("feedBack", &MainMenuButtonScript::feedBack, Required);
    t.field("exitDailog", &MainMenuButtonScript::exitDailog, Required);
    t.field("no", &MainMenuButtonScript::no, Required);
    t.field("yes", &MainMenuButtonScript::yes, Required);
    t.field("policy", &MainMenuButtonScript::policy, Required);
    // Not Required, unlike the fields above, so a scene may leave the story button out; update
    // tests for it before use.
    t.field("storyButton", &MainMenuButtonScript::storyButton);
    t.field("storyScene", &MainMenuButtonScript::storyScene);
    t.op("play", &MainMenuButtonScript::play);
    t.op("feedback", &MainMenuButtonScript::feedback);
    t.op("moreapppsf", &MainMenuButtonScript::moreapppsf);
    t.op("dyes", &MainMenuButtonScript::dyes);
    t.op("dno", &MainMenuButtonScript::dno);
    t.op("story", &MainMenuButtonScript::story);
    t.op("PlayDelay", &MainMenuButtonScript::PlayDelay);
    t.op("StoryDelay", &MainMenuButtonScript::StoryDelay);
    t.op("ChangeButtonState", &MainMenuButtonScript::ChangeButtonState);
}

void MainMenuButtonScript::start() {
    // The time scale outlives a scene: the score board, for one, sets it to 0, so the menu sets it
    // running again.
    Time::setTimeScale(1);
    AdvertService::instance().start(AdNetworkID_Android::appId);
    AdFacade::RequestBanner();
    AdFacade::RequestInterstitial();
    // The camera is looked up on this same object, and update dereferences it unchecked, so this
    // component belongs on the camera's object.
    cam = getComponent<Camera>();
}

void MainMenuButtonScript::update() {
    // The back key asks before leaving, on every platform: on the desktop it is Escape, and the
    // menu has no other way out.
    if (Input::getKeyUp(Key::Escape) && !exitDailog->activeSelf()) exitDailog->setActive(true);

    if (!Input::getMouseButtonDown(0)) return;
    // Buttons may be triggers: the menu's ray hits those too.
    if (!Physics::raycastFromScreen(*cam, Input::mousePosition(), hit, Physics::Infinity,
                                    Physics::DefaultRaycastLayers, true))
        return;
    // Objects are compared by identity, so a button's collider must sit on the referenced object
    // itself; a hit on a child's collider matches nothing.
    GameObject* touched = &hit.collider->gameObject();
    // Every match acts, in this order.
    if (touched == playButton.get()) pressed(*playButton);
    if (touched == no.get()) exitDailog->setActive(false);
    if (touched == yes.get()) Application::quit();
    if (touched == moreButton.get()) {
        pressed(*moreButton);
        AdNetwork::moreAppsLink();
    }
    if (touched == policy.get()) Log::info("privacy policy");
    if (touched == feedBack.get()) {
        pressed(*feedBack);
        AdNetwork::SendFeedbackMail();
    }
    if (storyButton && touched == storyButton.get()) {
        pressed(*storyButton);
        story();
    }
}

void MainMenuButtonScript::pressed(GameObject& button) {
    tint(button, kPressed);
    startSequence(ChangeButtonState(Ref<GameObject>(button)));
}

void MainMenuButtonScript::play() { startSequence(PlayDelay()); }
void MainMenuButtonScript::feedback() { AdNetwork::SendFeedbackMail(); }
void MainMenuButtonScript::moreapppsf() { AdNetwork::moreAppsLink(); }
void MainMenuButtonScript::dyes() { Application::quit(); }
void MainMenuButtonScript::dno() { exitDailog->setActive(false); }
void MainMenuButtonScript::story() { startSequence(StoryDelay()); }

Sequence MainMenuButtonScript::ChangeButtonState(Ref<GameObject> gob) {
    co_await wait(0.2f);
    // The button may have gone during the wait, hence the test. The colour always ends as plain
    // white, whatever tint the sprite had before the press.
    if (gob) tint(*gob, kWhite);
}

Sequence MainMenuButtonScript::PlayDelay() {
    // The saved flag is read after the wait. Only the value 1 counts as won and moves one scene
    // on; anything else moves two. The moves are relative, so reordering the scenes changes where
    // play leads.
    co_await wait(0.5f);
    // A player who has never won goes straight to the level select, with robot 1.
    FrontEndScenes::loadRelative(*this, Prefs::getInt("1stlevelComplete") == 1 ? 1 : 2);
}

Sequence MainMenuButtonScript::StoryDelay() {
    // As play does: the press shows before the screen changes.
    co_await wait(0.5f);
    FrontEndScenes::load(*this, storyScene);
}

} // namespace zk
