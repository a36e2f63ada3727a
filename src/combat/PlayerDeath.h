#pragma once
// On the player's own object: replaces the player by its death effect and a blood splash once
// health has run out, shows the car-pick button while the player stands in a car's trigger, and
// carries the gun-held flag that the player forms and the joystick movement share.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace zk {

template <class T> class TypeBuilder;

class PlayerDeath final : public Behaviour {
    ZK_TYPE(PlayerDeath)
    Template dieEffect;
    Template blood;
    Ref<GameObject> carPickButton;
    bool isPickedKid = false;

    static void describe(TypeBuilder<PlayerDeath>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Ref<GameObject> gameManager;
};

} // namespace zk
