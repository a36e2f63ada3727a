/*
 * Hands the type descriptor of each kit component listed here to TypeRegistry, one add() per
 * component. The long list of includes serves that alone: staticType() is called on the class
 * itself, so each class must be fully declared at that point. A new component therefore needs both
 * its header among the includes and its own line in registerKitTypes().
 */
#include "platform/kits/KitTypes.h"

#include "platform/kits/DestroyAfter.h"
#include "platform/kits/ObjectiveTrigger.h"
#include "platform/kits/city/CityBuilder.h"
#include "platform/kits/hud/Crosshair.h"
#include "platform/kits/hud/FrameTimeDisplay.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/kits/hud/Radar.h"
#include "platform/kits/hud/ScaleToScreen.h"
#include "platform/kits/hud/SliderGauge.h"
#include "platform/kits/joystick/Joystick.h"
#include "platform/kits/joystick/JoystickDirectControl.h"
#include "platform/kits/paths/AgentPathMover.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/kits/paths/PathGizmo.h"
#include "platform/kits/paths/SplinePathMover.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/CarController.h"
#include "platform/kits/vehicle/DrivingControls.h"
#include "platform/kits/vehicle/FlyingCarController.h"
#include "platform/kits/vehicle/VehicleWheels.h"

namespace zk {
// The calls use nothing from one another. No flag records that the list has been handed over, so a
// second call passes every type to add() again; one call at startup, before anything looks these
// types up, is enough.
void registerKitTypes() {
    TypeRegistry::add(Joystick::staticType());
    TypeRegistry::add(JoystickDirectControl::staticType());
    TypeRegistry::add(MinimapController::staticType());
    TypeRegistry::add(Crosshair::staticType());
    TypeRegistry::add(MinimapMarker::staticType());
    TypeRegistry::add(Radar::staticType());
    TypeRegistry::add(PathContainer::staticType());
    TypeRegistry::add(AgentPathMover::staticType());
    TypeRegistry::add(SplinePathMover::staticType());
    TypeRegistry::add(DrivingControls::staticType());
    TypeRegistry::add(CarController::staticType());
    TypeRegistry::add(CarCamera::staticType());
    TypeRegistry::add(FlyingCarController::staticType());
    TypeRegistry::add(FrameTimeDisplay::staticType());
    TypeRegistry::add(ScaleToScreen::staticType());
    TypeRegistry::add(PathGizmo::staticType());
    TypeRegistry::add(CityBuilder::staticType());
    TypeRegistry::add(DestroyAfter::staticType());
    TypeRegistry::add(SliderGauge::staticType());
    TypeRegistry::add(VehicleWheels::staticType());
    TypeRegistry::add(ObjectiveTrigger::staticType());
}
} // namespace zk
