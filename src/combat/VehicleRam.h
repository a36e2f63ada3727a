#pragma once
// A road car or flying car that runs into a criminal at speed knocks it over: moving at
// `minSpeed` units a second or faster, every enemy character whose body reaches into the
// vehicle's box (its BoxCollider, a little wider by `margin` and taller by a body's height) goes
// down as if shot dead, the kill credited to the player. Tanks are too heavy to knock over.
// Slower than that, the vehicle only pushes.
//
// The flying car's crash sensors ask `knocksOver` first: a criminal met at speed is knocked over
// rather than wrecking the car.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

class Shooter;
template <class T> class TypeBuilder;

class VehicleRam final : public Behaviour {
    ZK_TYPE(VehicleRam)
    float minSpeed = 6;
    float margin = 0.6f;

    static constexpr const char* kTag = "Enemy";

    static void describe(TypeBuilder<VehicleRam>& t);

    void onEnable() override;
    void update() override;

    // Its speed over the last frame, units a second.
    float speed() const { return speed_; }
    // Knocks `character` over when the vehicle is going fast enough and it is a criminal that
    // can be: true if it did (or it is already down).
    bool knocksOver(GameObject& character);

private:
    bool reaches(const GameObject& character) const;
    static Shooter* knockable(GameObject& character);

    Vec3 last_{0, 0, 0};
    bool placed_ = false;
    float speed_ = 0;
    std::vector<GameObject*> found_;
};

} // namespace zk
