/*
 * Enters the game's behaviours in the engine's type registry, one explicit call each, and ties the
 * platform's radar to the game's pause state. The list is written by hand: a new behaviour that
 * scene files are to hold needs its include and its own line here. Classes used only through their
 * statics, such as LevelManager and AdFacade, are not in it, so a place in resetGameStatics does
 * not imply one here.
 */
#include "game/GameTypes.h"
#include "game/GameKeys.h"

#include "camera/CamFollowScript.h"
#include "camera/CameraShake.h"
#include "camera/SmoothFollow.h"
#include "camera/cuberotatecamera.h"
#include "combat/AimAssist.h"
#include "combat/CharacterMove.h"
#include "combat/FightController.h"
#include "combat/HealthWarning.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerDeath.h"
#include "combat/PlayerFire.h"
#include "combat/PlayerHealthSystem.h"
#include "combat/VehicleRam.h"
#include "combat/charterscript2.h"
#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "effects/heliBigFan.h"
#include "effects/heliSmallFan.h"
#include "effects/tyrerotate.h"
#include "frontend/AdNetwork.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection1.h"
#include "frontend/MainMenuButtonScript.h"
#include "frontend/ScoreScreen.h"
#include "frontend/SelectionScene.h"
#include "frontend/SettingsButton.h"
#include "frontend/SettingsScreen.h"
#include "frontend/excavatorselectionscript.h"
#include "frontend/loadingbar.h"
#include "mission/CustomContoller.h"
#include "mission/JoystickEvent.h"
#include "mission/LevelStart.h"
#include "mission/Missions.h"
#include "mission/RobotActivator.h"
#include "mission/ScoreMeter.h"
#include "opponents/chasers/AnimalController.h"
#include "opponents/chasers/FollowPlayer.h"
#include "opponents/chasers/Tutorial.h"
#include "opponents/chasers/lookAtPlayer.h"
#include "opponents/gunners/EnemybulletShooter.h"
#include "opponents/gunners/FireController.h"
#include "opponents/gunners/ShipFire.h"
#include "opponents/gunners/Shooter.h"
#include "opponents/gunners/VideoShooting.h"
#include "opponents/gunners/archer.h"
#include "opponents/projectiles/Arrow.h"
#include "opponents/projectiles/Bullet.h"
#include "opponents/projectiles/CollisionDetection.h"
#include "opponents/projectiles/bulletCollision.h"
#include "opponents/projectiles/destroy.h"
#include "opponents/projectiles/destroyAnimal.h"
#include "opponents/sensors/TargetDefiner.h"
#include "opponents/sensors/bottomRaycast.h"
#include "opponents/sensors/leftRaycast.h"
#include "opponents/sensors/rightRaycast.h"
#include "opponents/spawners/AnimalSpawner.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "opponents/spawners/PoliceSpawner.h"
#include "opponents/spawners/TankSpawner.h"
#include "platform/core/TypeInfo.h"
#include "platform/kits/hud/Radar.h"

namespace zk {
// Runs as the registerTypes hook, so the executable and a GameSession register the same list. The
// pause predicate set near the end captures nothing and reads CustomContoller::isGamePaused each
// time it is called, so it stays right when the statics are reset between sessions.
// TimeController::isGamePaused is a different variable, and the predicate does not look at it.
void registerGameTypes() {
    defineGameKeys();
    // The spelling without the second "r" is the class's real name and is used throughout the
    // code. summariseGame looks for this type to tell which kind of mission is loaded.
    TypeRegistry::add(CustomContoller::staticType());
    TypeRegistry::add(JoystickEvent::staticType());
    TypeRegistry::add(RobotActivator::staticType());
    TypeRegistry::add(LevelStart::staticType());
    TypeRegistry::add(Missions::staticType());
    TypeRegistry::add(ScoreMeter::staticType());
    TypeRegistry::add(SmoothFollow::staticType());
    TypeRegistry::add(EnemySpawner::staticType());
    TypeRegistry::add(TankSpawner::staticType());
    TypeRegistry::add(PoliceSpawner::staticType());
    TypeRegistry::add(AnimalSpawner::staticType());
    TypeRegistry::add(PlayerSpawner::staticType());
    // Its Life is the summary's "life" counter in both kinds of mission, while bloodLife is a
    // static that resetGameStatics sets to 1.
    TypeRegistry::add(PlayerHealthSystem::staticType());
    TypeRegistry::add(HealthWarning::staticType());
    TypeRegistry::add(VehicleRam::staticType());
    TypeRegistry::add(PlayerDeath::staticType());
    TypeRegistry::add(CameraShake::staticType());
    TypeRegistry::add(CamFollowScript::staticType());
    TypeRegistry::add(cuberotatecamera::staticType());
    TypeRegistry::add(heliBigFan::staticType());
    TypeRegistry::add(heliSmallFan::staticType());
    TypeRegistry::add(tyrerotate::staticType());
    TypeRegistry::add(FireController::staticType());
    TypeRegistry::add(CharacterMove::staticType());
    TypeRegistry::add(charterscript2::staticType());
    TypeRegistry::add(bottomRaycast::staticType());
    TypeRegistry::add(leftRaycast::staticType());
    TypeRegistry::add(rightRaycast::staticType());
    TypeRegistry::add(archer::staticType());
    TypeRegistry::add(ShipFire::staticType());
    TypeRegistry::add(VideoShooting::staticType());
    TypeRegistry::add(Arrow::staticType());
    TypeRegistry::add(bulletCollision::staticType());
    TypeRegistry::add(TargetDefiner::staticType());
    TypeRegistry::add(Shooter::staticType());
    TypeRegistry::add(EnemybulletShooter::staticType());
    TypeRegistry::add(Bullet::staticType());
    TypeRegistry::add(CollisionDetection::staticType());
    TypeRegistry::add(FollowPlayer::staticType());
    TypeRegistry::add(lookAtPlayer::staticType());
    TypeRegistry::add(Tutorial::staticType());
    TypeRegistry::add(AnimalController::staticType());
    TypeRegistry::add(destroy::staticType());
    TypeRegistry::add(destroyAnimal::staticType());
    // Spelled with a capital L, and a separate type from the FireController registered above; each
    // has statics of its own.
    TypeRegistry::add(PLayerFireController::staticType());
    TypeRegistry::add(AimAssist::staticType());
    TypeRegistry::add(PlayerFire::staticType());
    TypeRegistry::add(FightController::staticType());
    // This type and GameDialogs work as a pair in the summary of a timed mission: the dialogs are
    // found in the world, then the timer on the same object.
    TypeRegistry::add(TimeController::staticType());
    TypeRegistry::add(GameDialogs::staticType());

    // The radar's indicator draws nothing while the mission is paused.
    Radar::setPausePredicate([] { return CustomContoller::isGamePaused; });
    TypeRegistry::add(excavatorselectionscript::staticType());
    // openLevel finds this behaviour in the level select and calls its "OpenLevel" operation by
    // name, so renaming that operation has to be matched there and in the monkey.
    TypeRegistry::add(SelectionScene::staticType());
    TypeRegistry::add(SettingsScreen::staticType());
    TypeRegistry::add(SettingsButton::staticType());
    TypeRegistry::add(loadingbar::staticType());
    // LevelSelection and LevelSelection1 are two types, not two versions of one entry: the first
    // keeps the flags l1 to l16, the second a levelNum.
    TypeRegistry::add(LevelSelection::staticType());
    TypeRegistry::add(LevelSelection1::staticType());
    TypeRegistry::add(ScoreScreen::staticType());
    TypeRegistry::add(AdNetwork::staticType());
    TypeRegistry::add(MainMenuButtonScript::staticType());
}
} // namespace zk
