/*
 * Gives each listed static its starting value, grouped by part of the game: deployment settings,
 * front-end choices, mission, player and opponents, cameras. Nothing here depends on the values
 * found, so the state left by an earlier session does not matter. It has to run before the
 * settings are handed over and before --level picks a robot, since it would wipe both.
 */
#include "game/GameStatics.h"

#include "camera/CameraShake.h"
#include "camera/SmoothFollow.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "frontend/AdFacade.h"
#include "frontend/AdNetwork.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection1.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/CustomContoller.h"
#include "mission/LevelManager.h"
#include "mission/LevelStart.h"
#include "mission/ScoreMeter.h"
#include "opponents/gunners/FireController.h"
#include "opponents/sensors/TargetDefiner.h"

namespace zk {

// The values are those the headers give them.
void resetGameStatics() {
    // The deployment settings, empty until configure reads them.
    AdNetworkID_Android::bannerAdUnitId.clear();
    AdNetworkID_Android::interstitialAdUnitId.clear();
    AdNetworkID_Android::appId.clear();
    AdNetworkID_Android::PACKAGE_NAME.clear();
    AdNetworkID_Android::MORE_APPS_URL.clear();
    AdNetworkID_Android::STORE_DETAILS_URL.clear();
    AdNetworkID_Android::EMAIL_VERSION.clear();
    AdNetwork::EMAIL_SUBJECT.clear();
    AdNetwork::EMAIL_ID.clear();
    AdFacade::bannerAdUnitId.clear();
    AdFacade::interstitialAdUnitId.clear();
    AdFacade::reset(); // no banner, no interstitial

    // The front end's choices.
    excavatorselectionscript::sel = false;
    excavatorselectionscript::isPopUpAppeard = false;
    excavatorselectionscript::robot = 1;
    // A whole new object is assigned, so no field of the last choice survives; until a level is
    // chosen, summariseGame reports a mission's level as 0.
    LevelManager::Instance() = LevelManager{}; // no level chosen
    LevelSelection::l1 = LevelSelection::l2 = LevelSelection::l3 = LevelSelection::l4 = LevelSelection::l5 =
        LevelSelection::l6 = LevelSelection::l7 = LevelSelection::l8 = LevelSelection::l9 = LevelSelection::l10 =
            LevelSelection::l11 = LevelSelection::l12 = LevelSelection::l13 = LevelSelection::l14 =
                LevelSelection::l15 = LevelSelection::l16 = false;
    LevelSelection1::levelNum = 0;

    // The mission's.
    CustomContoller::isGamePaused = false;
    CustomContoller::isTimeOver = false;
    CustomContoller::enemyCounter = 0;
    CustomContoller::robotActivatorCount = 0;
    CustomContoller::isRiflePicked = false;
    // Starts true, unlike the flags around it.
    CustomContoller::xxx = true;
    LevelStart::isSkipped = false;
    ScoreMeter::Pakistan = 0;
    ScoreMeter::India = 0;
    ScoreMeter::Srilanka = 0;
    ScoreMeter::China = 0;
    ScoreMeter::Rusia = 0;
    ScoreMeter::UK = 0;
    // TimeController has its own isTimeOver, isGamePaused and enemyCounter, separate from those of
    // CustomContoller above, so both sets need resetting.
    TimeController::isTimeOver = false;
    TimeController::isGamePaused = false;
    TimeController::heliIsCrashed = false;
    TimeController::enemyCounter = 0;
    TimeController::policeCounter = 0;
    TimeController::animalCounter = 0;

    // The player's and the opponents'.
    PLayerFireController::isDone = false;
    PlayerHealthSystem::bloodLife = 1;
    FireController::behiendTheHouse = false;
    FireController::heldInFrame = -1;
    // Emptied so that no target from an earlier session's world is carried into the next.
    TargetDefiner::target.reset();

    // The cameras'.
    CameraShake::Shakeduration = 0;
    // The chain assigns from right to left and leaves all ten true, the opposite of the
    // LevelSelection flags above.
    SmoothFollow::changecam1 = SmoothFollow::changecam2 = SmoothFollow::changecam3 = SmoothFollow::changecam4 =
        SmoothFollow::changecam5 = SmoothFollow::changecam6 = SmoothFollow::changecam7 = SmoothFollow::changecam8 =
            SmoothFollow::changecam9 = SmoothFollow::changecam10 = true;
}

} // namespace zk
