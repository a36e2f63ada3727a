#pragma once
// The timed missions' companion of TimeController on the camera tagged "MainCamera": the two
// briefing panels and the mission panel that open a scene, the start of play, the pause,
// success, failure, game-over and times-up dialogs with their buttons, the cash and unlock a
// success earns, and the player's three forms (the boy, the wolf boy, the wolf), of which the
// active one is `fighter`: the spawners aim at it, the joystick drives it, the camera follows it.
//
// Buttons reach it as user-interface bindings to its operations, and as 3D objects with
// colliders that it recognises by name when the pointer goes down on them through `Cam`.
//
// One outcome a scene: the first outcome dialog to open is the one the player gets, and a
// success pays once, whichever of the rules' sequences and the countdown arrives first. An
// outcome never opens over the pause dialog: the controller's sequences wait for it to close.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class GameDialogs : public Behaviour {
    ZK_TYPE(GameDialogs)

    Ref<GameObject> success;
    // Child 0 carries the text of the failure statement.
    Ref<GameObject> failed;
    Ref<GameObject> timesup;
    Ref<GameObject> gameover;
    Ref<GameObject> paused;
    // The dimming behind every dialog.
    Ref<GameObject> allBG;
    // With images: the form switches grey the current form's button and whiten the others.
    Ref<GameObject> btn_Shoot;
    Ref<GameObject> btn_Simple;
    Ref<GameObject> btn_Wolf;
    // The active form; may be missing.
    Ref<GameObject> fighter;
    // Carries the spawners.
    Ref<GameObject> gameManager;
    // Child 2 of each is what the camera follows.
    Ref<GameObject> simpleBoy;
    Ref<GameObject> wolfBoy;
    Ref<GameObject> wolf;
    Ref<GameObject> simpleBoyControlls;
    Ref<GameObject> wolfBoyControlls;
    Ref<GameObject> wolfControlls;
    // The portrait, with an image.
    Ref<GameObject> face;
    Ref<GameObject> video;
    Ref<GameObject> joyStick;
    // The mission panel; a Missions typewriter lies among its children.
    Ref<GameObject> MD;
    Ref<GameObject> dailauge1;
    Ref<GameObject> dialauge2;
    Ref<GameObject> heathBar;
    // May be missing.
    Ref<GameObject> btn_Paused;
    Sprite simpleImage;
    Sprite wBoyImage;
    Sprite wolfImage;
    // Play also starts the player's helpers.
    bool isServivalMode = false;
    Ref<Camera> Cam;
    // The form the cycling switch has reached: 1 the boy, 2 the wolf boy, 3 the wolf.
    int transfarmCount = 1;
    Ref<GameObject> loading;

    static void describe(TypeBuilder<GameDialogs>& t);

    void start() override;
    void update() override;

    // The briefing panels slide away; the mission panel grows, then types its text.
    void skip1();
    void skip2();
    Sequence enableMission();

    void Play();
    void Pause();
    void Home();
    void Btn_Main();
    void Btn_Restart();
    void Btn_Next();
    void Btn_Resume();

    void TransfarmSimple();
    void TransfarmWBoy();
    void TransfarmWolf();
    void Transfarm(bool isWolf);

    void Dia_Success();
    void Dia_Failed(std::string statement);
    void Dia_GameOver();
    void Dia_TimesUp();
    void Dia_Paused(bool a);
    void DisableVehControls(bool a);
    void ShowAdd();

    // An outcome's sequence has begun: the health bar and the fire button go, and closing the
    // pause dialog before the outcome's dialog opens does not bring the fire button back.
    void outcomeUnderWay();
    // The pause dialog is open: outcomes wait for it to close.
    bool pauseOpen() const;
    // An outcome dialog has opened in this scene.
    bool outcomeShown() const { return outcome_; }

private:
    // Runs what a 3D button of that name does; other names do nothing.
    void pressed3D(const std::string& name);
    // Opens an outcome dialog unless one is open already; false when it was.
    bool openOutcome(const Ref<GameObject>& dialog);
    void sendSetTar(GameObject& from, GameObject& form) const;
    void enableRadar(GameObject& form) const;
    void switchTo(int target);
    // fighter, the joystick's person, the camera's target and the portrait.
    void becomeFighter(GameObject& form, const Sprite& portrait);

    bool outcome_ = false;
    bool outcomeComing_ = false;
};

} // namespace zk
