#pragma once
// The player's one health value, shared by all its forms, and the shared blood level, each shown
// on its bar. Sits on the game manager; enemy gunners and crash sensors lower `Life` directly,
// animals killed raise `bloodLife`. When `Life` runs out it starts the failure sequence once, which ends in the
// mission controller's lose dialog. A new mission scene brings a new health system at full health.
//
// Whatever lowers `Life` says why in `cause` (the last one to hurt the player wins), so the lose
// dialog can tell the player what ended the mission.
//
// A scene run by another controller (the timed missions) says what the end of life calls in
// `onLifeOut`: with bindings there, the game freezes as before and they are called instead.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace zk {

class Image;
template <class T> class TypeBuilder;

class PlayerHealthSystem final : public Behaviour {
    ZK_TYPE(PlayerHealthSystem)
    Ref<Image> greenBar;
    Ref<Image> bloodBar;
    float Life = 1;
    bool isDead = false;
    std::string cause;
    // The robot's: how many times a gunner's damage it takes to lower Life as far (1: as dealt),
    // and the share of Life it mends a second while alive.
    float armour = 1;
    float repair = 0;
    UiEvent onLifeOut;

    // The causes the game knows; the lose dialog's words for each are the mission controller's.
    static constexpr const char* kShot = "shot";
    static constexpr const char* kCrashed = "crashed";

    // Outlives scenes; every health system start puts it back to 1. No bounds: it drains below
    // 0 and kills push it above 1.
    static inline float bloodLife = 1;

    static void describe(TypeBuilder<PlayerHealthSystem>& t);

    void onEnable() override;
    void start() override;
    void update() override;

    Sequence levelFail();
};

} // namespace zk
