#pragma once
// Jolts a camera back and forth along its own view axis while the shared shake time lasts. The
// jolt flips sign every frame and shrinks every second frame, so each pair of frames brings the
// camera back to where it was. The shake time runs down by a fixed step per frame, not per
// second, and is shared: whoever sets it shakes every camera that carries this behaviour, in
// this scene and, until it has run down, the next.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class CameraShake : public Behaviour {
    ZK_TYPE(CameraShake)

    // Remaining shake; the camera shakes while it is positive.
    static inline float Shakeduration = 0;

    static void describe(TypeBuilder<CameraShake>& t);

    // The size of the next jolt.
    void setShake(float someY);
    void update() override;

private:
    float ShakeY = 0.5f;
    float ShakeYSpeed = 0.97f;
};

} // namespace zk
