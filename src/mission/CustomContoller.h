#pragma once
// Runs one mission in the mission scene, from the camera object tagged "MainCamera": sets the
// scene up for the current level and the selected robot at creation, starts play from the
// briefing's play button, keeps the heads-up display current, checks the level's objective
// each frame, runs the countdown, and ends in success, failure or time-up, each with its dialog.
// It owns the pause dialog and the replay / next / home buttons too, the player's form switches
// (robot, road car, flying car; gun drawn or holstered; the level-1 parked car), the information
// panel, the end story dialog's skip and the level-1 end cutscene.
//
// Its creation runs before the spawners' (a lower execution order, which awake honours within
// a scene's construction): the set-up switches on the enemy spawn-point groups that the
// spawners gather by tag at their own creation.
//
// The statics are shared with the rest of the mission and survive scene loads; each mission
// resets them when its controller is first enabled.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

class LevelManager;
template <class T> class TypeBuilder;

class CustomContoller : public Behaviour {
    ZK_TYPE(CustomContoller)

    // Heads-up texts.
    Ref<GameObject> totalEnemies;
    Ref<GameObject> EnemiesKilled;
    Ref<GameObject> timeText;
    Ref<GameObject> cashText;

    Ref<GameObject> mainCame;
    Ref<GameObject> gameManager;
    Ref<GameObject> player;
    Ref<GameObject> controlls;
    // Child 1 the kill counter, child 2 the countdown display.
    Ref<GameObject> healtbar;
    // Its image, child 0's, child 1's and child 1 of child 0's belong to the minimap.
    Ref<GameObject> miniMap;
    Ref<GameObject> Videos;
    Sprite holster;
    Sprite pick;
    std::vector<Sprite> robotFaces;
    std::vector<Sprite> carFaces;
    std::vector<Material> SkyBoxes;
    Ref<GameObject> carCamera;
    Ref<GameObject> carCanvas;
    Ref<GameObject> grayGun;
    Ref<GameObject> yellowGun;
    Ref<GameObject> redGun;
    Ref<GameObject> whiteGun;
    Ref<GameObject> Destination;
    Vec3 grayRobotCameraPosFire{0, 0, 0};
    Vec3 yellowRobotCameraPosFire{0, 0, 0};
    Vec3 redRobotCameraPosFire{0, 0, 0};
    Vec3 whiteRobotCameraPosFire{0, 0, 0};
    Vec3 grayRobotCameraRotFire{0, 0, 0};
    Vec3 yellowRobotCameraRotFire{0, 0, 0};
    Vec3 redRobotCameraRotFire{0, 0, 0};
    Vec3 whiteRobotCameraRotFire{0, 0, 0};
    // Child 0's text receives the failure message.
    Ref<GameObject> loseDialog;
    Ref<GameObject> pauseDialog;
    Ref<GameObject> winDialog;
    Ref<GameObject> timeDialog;
    Ref<GameObject> missionDailog;
    Ref<GameObject> loading;
    Ref<GameObject> Dailog;
    Ref<GameObject> infoDailog;
    std::vector<Ref<GameObject>> spawnPointsPlayer;
    std::vector<Ref<GameObject>> spawnPointsEnemies;
    // By robot index minus 1; RobotControlls has a seventh panel for level 1.
    std::vector<Ref<GameObject>> Robots;
    std::vector<Ref<GameObject>> Cars;
    std::vector<Ref<GameObject>> FlyingCars;
    std::vector<Ref<GameObject>> RobotControlls;
    std::vector<Ref<GameObject>> level1Video;
    std::vector<Ref<GameObject>> level2StartVideo;

    static inline bool isGamePaused = false;
    static inline bool isTimeOver = false;
    static inline int enemyCounter = 0;
    static inline int robotActivatorCount = 0;
    static inline bool isRiflePicked = false;
    // The time-up advert is shown only while this is set.
    static inline bool xxx = true;

    // The engine order that puts this controller's creation and frame before the spawners'.
    static constexpr int kExecutionOrder = -100;

    static void describe(TypeBuilder<CustomContoller>& t);

    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void Play();
    void PauseGame();
    void ResumeGame();
    void Replay();
    void NextLevel();
    void Home();
    // Robot to its vehicle (after 0.3 s) and back; road car to flying car and back; the gun.
    void Transform();
    void TransformIntoFlyingCar();
    void GunPickAndHolster();
    // Level 1: the robot gets into the parked car to drive to the destination.
    void btnCarPick();
    void Info();
    void Cross();
    // The end story dialog's skip: slides it out, then the mission is won.
    void Skip();

    // Called by other behaviours of the mission.
    // The cause is one of PlayerHealthSystem's; the dialog says it in words, with a hint.
    void LevelFailed(std::string cause);
    void DisableVehControls(bool a);
    void LevelSuccess();
    void TimeOver();
    Sequence levelComplete();
    // The level-1 end cutscene, started by the completion sequence.
    void PlayVideo();
    Sequence SwithPlayer();
    Sequence Skiped();

    // Read-only views of the run-time state, for the HUD's neighbours and for tests.
    float remainingTime() const { return levelTime; }
    bool countdownRunning() const { return isSceneStarted; }
    bool completionStarted() const { return IsDone; }
    bool inVehicle() const { return transforerd; }
    bool inFlyingCar() const { return transforerdIntoFlyingCar; }
    bool gunDrawn() const { return gunPicked; }
    const Ref<GameObject>& selectedGun() const { return gun; }
    Vec3 fireCameraPosition() const { return robotCamFirePos; }
    Vec3 fireCameraRotation() const { return robotCamFireRot; }
    Vec3 normalCameraPosition() const { return robotCamNormalPos; }
    Vec3 normalCameraRotation() const { return robotCamNormalRot; }
    // The win dialog's stars (0 before a win).
    int stars() const { return earnedStars; }
    // An outcome dialog is up and its interstitial waits for the player to leave it.
    bool advertWaiting() const { return advertDue; }

private:
    void setUpLevel();
    // The robot's numbers from the garage's table, on the forms and systems that play them.
    void applyRobotStats(int robot);
    void showResult(const LevelManager& level);
    std::string failureHint(const std::string& cause) const;
    void showAdvertDue();
    void setMinimapImages(bool on);
    bool countdownMayGoOn() const;
    bool playerDead() const;
    Sequence LevelVideo();
    void settleShooter(GameObject& shooter);
    GameObject& panelChild(int index) const;
    void showPanelChild(int index, bool on) const;
    void setMainCamera(bool on) const;
    void carCameraOn(const Ref<GameObject>& car);
    // The view for the road car: the car camera, or for robot 6 the main camera's follow.
    void followVehicle(GameObject& car);
    void minimapFollows(GameObject& o) const;
    void playOnPlayer(const char* state) const;

    bool transforerd = false;
    bool transforerdIntoFlyingCar = false;
    bool gunPicked = false;
    Ref<GameObject> gun;
    Vec3 robotCamNormalPos{0, 0, 0};
    Vec3 robotCamFirePos{0, 0, 0};
    Vec3 robotCamNormalRot{0, 0, 0};
    Vec3 robotCamFireRot{0, 0, 0};
    bool IsDone = false;
    bool IsDailogeCame = false;
    bool IsVideoPlayed = false;
    bool isSceneStarted = false;
    float levelTime = 0;
    // Play has been pressed: the countdown may go on again after a dialog closes.
    bool isPlaying = false;
    // The reward has been paid.
    bool isWon = false;
    int earnedStars = 0;
    bool armed = false;
    bool advertDue = false;
};

} // namespace zk
