#pragma once
// Keeps a follow camera in front of walls rather than inside them. Each frame the camera says
// what it looks at (the pivot, on the followed object) and where it would stand; the probe
// casts five rays at the fixed geometry (Physics::raycastFixed) from the pivot towards that
// place, along the line and at the corners of a square of `radius` about it, and brings the
// camera in to `radius` short of the first wall. Once the wall is past, the camera goes back out
// at `returnSpeed` units a second, so a lamp post swept past does not make it jump.
//
// Where nothing is in the way the camera stands where it would: a follow camera that never meets
// a wall moves as it did without a probe. The camera stays on the line from the pivot, so it
// still looks at the pivot the way it would have. One probe per camera; it keeps how far out
// the camera stood last frame.
#include "platform/core/Math.h"

#include <limits>

namespace zk {

class CameraProbe {
public:
    float radius = 0.3f;      // half the near plane's width, and the gap left before a wall
    float minDistance = 0.4f; // never nearer the pivot than this
    float returnSpeed = 6;    // units a second back out once the way is clear

    // Where the camera may stand this frame; dt is the frame's scaled time (0 holds it).
    Vec3 place(const Vec3& pivot, const Vec3& wanted, float dt);
    // How far along the line from pivot to wanted the fixed geometry leaves free (the distance
    // itself when nothing is in the way).
    float freeDistance(const Vec3& pivot, const Vec3& wanted) const;
    // Whether the last place() brought the camera in.
    bool pulledIn() const { return pulledIn_; }
    // Forget the last frame (the camera was put somewhere else).
    void reset() { out_ = std::numeric_limits<float>::infinity(); }

private:
    float out_ = std::numeric_limits<float>::infinity();
    bool pulledIn_ = false;
};

} // namespace zk
