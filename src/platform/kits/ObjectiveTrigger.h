#pragma once
// An objective placed in a scene: it is reached when an object tagged `enteredBy` enters the
// trigger collider on its own object (a place to get to, someone to rescue), or once the
// `watched` object is gone (a target to take down), and then calls `onReached` once. Scenes bind
// it to what ends them, so a scene's goal is data, not a rule in code.
//
// While its object is inactive nothing reaches it: a goal that a scene reveals later (switched
// on by the scene's own events) counts only from then on. A `watched` object that the scene never
// had set counts as never gone.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;
class Collider;

class ObjectiveTrigger final : public Behaviour {
    ZK_TYPE(ObjectiveTrigger)
    std::string enteredBy;
    Ref<GameObject> watched;
    UiEvent onReached;
    bool reached = false;

    static void describe(TypeBuilder<ObjectiveTrigger>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    void reach();
    bool watching_ = false;
};

} // namespace zk
