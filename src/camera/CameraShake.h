#pragma once
// Jolts a camera back and forth along its own view axis while the shared shake time lasts. The
// jolt flips sign every frame and shrinks every second frame, so each pair of frames brings a
// still camera back to where it was. The shake time runs down by a fixed step per frame, not per
// second, and is shared: whoever sets it shakes every camera that carries this behaviour, in
// this scene and, until it has run down, the next.
//
// It jolts after all frame updates and after the follow cameras (a later execution order), which
// set the camera's place afresh each frame: a follow camera shakes about the place it follows.
// The mission shakes on a hit on the player and on an explosion near the camera (startShake).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zk {

template <class T> class TypeBuilder;

class CameraShake : public Behaviour {
    ZK_TYPE(CameraShake)

    // Remaining shake; the camera shakes while it is positive.
    static inline float Shakeduration = 0;

    // After the follow cameras' lateUpdate.
    static constexpr int kExecutionOrder = 100;

    static void describe(TypeBuilder<CameraShake>& t);

    // The size of the next jolt.
    void setShake(float someY);
    void lateUpdate() override;

    // Shakes the CameraShake cameras: at least `duration` more (0.05 a frame), the active ones
    // (those tagged "MainCamera") in jolts of `size` from now on.
    static void startShake(float duration, float size);
    // An explosion at `at`: shakes when the main camera is within `reach`, less the farther it is.
    static void shakeFrom(const Vec3& at, float reach, float duration, float size);

private:
    float ShakeY = 0.5f;
    float ShakeYSpeed = 0.97f;
};

} // namespace zk
