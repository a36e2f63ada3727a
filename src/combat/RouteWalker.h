#pragma once
// What the scripted walkers share: a character that walks the children of `pathsGiven` back and
// forth for as long as it exists (0, 1, ..., last, last - 1, ..., 0, 1, ...), turning about the
// vertical only to face the point it heads for, and that switches itself off when a 3-unit ray
// ahead of it meets an object named "boxend". Turning round at either end takes one frame at the
// point. The look-ahead never stops it; only the end marker does.
//
// Each walker class is its own type, so scenes and lookups tell them apart; they differ in
// nothing else.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

#include <vector>

namespace zk {

class RouteWalker : public Behaviour {
public:
    float speed = 0;
    Ref<GameObject> pathsGiven;
    // Taken from the children of pathsGiven at start; whatever the scene put here is replaced.
    std::vector<Ref<GameObject>> Targets;
    bool isComplete = false; // on the way back
    int counter = 0;         // the point it heads for
    Vec3 frontoffSets{0, 0, 0};
    // Holds it in place, though the end marker still takes it. Set only by the scene.
    bool isCollideWithPoliceCar = false;

    void start() override;
    void update() override;

protected:
    template <class T> static void describeWalker(TypeBuilder<T>& t) {
        t.field("speed", &RouteWalker::speed);
        t.field("pathsGiven", &RouteWalker::pathsGiven, Required);
        t.field("Targets", &RouteWalker::Targets);
        t.field("frontoffSets", &RouteWalker::frontoffSets);
        t.field("isCollideWithPoliceCar", &RouteWalker::isCollideWithPoliceCar);
    }

private:
    void step();
};

} // namespace zk
