/*
 * Hands the type description of each kit component listed here to the TypeRegistry. The work
 * happens only when registerKitTypes() is called, not when the program loads this code.
 */
#include "platform/kits/KitTypes.h"

#include "platform/kits/AgentPathMover.h"
#include "platform/kits/CarCamera.h"
#include "platform/kits/CarController.h"
#include "platform/kits/CityBuilder.h"
#include "platform/kits/DestroyAfter.h"
#include "platform/kits/DrivingControls.h"
#include "platform/kits/FlyingCarController.h"
#include "platform/kits/FrameTimeDisplay.h"
#include "platform/kits/PathGizmo.h"
#include "platform/kits/ScaleToScreen.h"
#include "platform/kits/SliderGauge.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/JoystickDirectControl.h"
#include "platform/kits/MinimapController.h"
#include "platform/kits/MinimapMarker.h"
#include "platform/kits/PathContainer.h"
#include "platform/kits/Radar.h"
#include "platform/kits/SplinePathMover.h"
#include "platform/kits/VehicleWheels.h"

namespace zk {
// The list is written out by hand: a new kit component needs its header included above and its own
// line here, or this function will not register it. Each line passes one type and uses nothing
// from the lines before it. No record is kept of having run, so a second call passes every type to
// the registry again.
void registerKitTypes() {
    TypeRegistry::add(Joystick::staticType());
    TypeRegistry::add(JoystickDirectControl::staticType());
    TypeRegistry::add(MinimapController::staticType());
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
}
} // namespace zk
