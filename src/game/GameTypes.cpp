/*
 * Hands the game's component classes to the type registry and connects the radar to the mission's
 * pause flag. It is one plain list run on request, through the registerTypes hook, with nothing
 * registering itself at program start.
 */
#include "game/GameTypes.h"

#include "combat/CharacterMove.h"
#include "combat/FightController.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerFire.h"
#include "combat/charterscript2.h"
#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "frontend/AdNetwork.h"
#include "frontend/MainMenuButtonScript.h"
#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "frontend/loadingbar.h"
#include "mission/CameraShake.h"
#include "mission/CamFollowScript.h"
#include "mission/cuberotatecamera.h"
#include "mission/CustomContoller.h"
#include "mission/heliBigFan.h"
#include "mission/heliSmallFan.h"
#include "mission/JoystickEvent.h"
#include "mission/LevelStart.h"
#include "mission/Missions.h"
#include "mission/RobotActivator.h"
#include "mission/ScoreMeter.h"
#include "mission/SmoothFollow.h"
#include "mission/tyrerotate.h"
#include "opponents/AnimalController.h"
#include "opponents/AnimalSpawner.h"
#include "opponents/archer.h"
#include "opponents/Arrow.h"
#include "opponents/bottomRaycast.h"
#include "opponents/Bullet.h"
#include "opponents/bulletCollision.h"
#include "opponents/CollisionDetection.h"
#include "opponents/destroy.h"
#include "opponents/destroyAnimal.h"
#include "opponents/EnemybulletShooter.h"
#include "opponents/EnemySpawner.h"
#include "opponents/FireController.h"
#include "opponents/FollowPlayer.h"
#include "opponents/leftRaycast.h"
#include "opponents/lookAtPlayer.h"
#include "opponents/PlayerSpawner.h"
#include "opponents/PoliceSpawner.h"
#include "opponents/rightRaycast.h"
#include "opponents/ShipFire.h"
#include "opponents/Shooter.h"
#include "opponents/TankSpawner.h"
#include "opponents/TargetDefiner.h"
#include "opponents/Tutorial.h"
#include "opponents/VideoShooting.h"
#include "platform/core/TypeInfo.h"
#include "platform/kits/Radar.h"

namespace zk {
// A new component class needs its include above and its own add line here, since nothing in this
// function finds types by itself. A GameSession calls this during its setup, after the platform's
// types, so a process that runs two sessions in turn adds the same types twice and sets the
// radar's predicate again.
void registerGameTypes() {
    // The mission controller comes first; the summary looks this type up in the world to tell
    // whether a mission is on.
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
    TypeRegistry::add(PlayerHealthSystem::staticType());
    TypeRegistry::add(PlayerDeath::staticType());
    TypeRegistry::add(CameraShake::staticType());
    TypeRegistry::add(CamFollowScript::staticType());
    TypeRegistry::add(cuberotatecamera::staticType());
    TypeRegistry::add(heliBigFan::staticType());
    TypeRegistry::add(heliSmallFan::staticType());
    TypeRegistry::add(tyrerotate::staticType());
    // This is a different class from PLayerFireController further down: the two come from separate
    // headers, under opponents and combat, and both need their line.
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
    TypeRegistry::add(PLayerFireController::staticType());
    TypeRegistry::add(PlayerFire::staticType());
    // The predicate set below captures nothing and reads the static pause flag whenever it is
    // called, so a pause or resume takes effect without setting it again, and it holds no pointer
    // to a controller that may go with its scene.
    TypeRegistry::add(FightController::staticType());

    // The radar's indicator draws nothing while the mission is paused.
    Radar::setPausePredicate([] { return CustomContoller::isGamePaused; });
    // The front end's types follow. SelectionScene is the one openLevel() searches the level
    // select for, and the statics of excavatorselectionscript carry the chosen robot between
    // scenes. AdNetworkID_Android is not in the list, as it takes part through the configure hook
    // instead.
    TypeRegistry::add(excavatorselectionscript::staticType());
    TypeRegistry::add(SelectionScene::staticType());
    TypeRegistry::add(loadingbar::staticType());
    TypeRegistry::add(AdNetwork::staticType());
    TypeRegistry::add(MainMenuButtonScript::staticType());
}
} // namespace zk
