// Vehicles as the shipped mission scene has them, driven with the keys: a road car or flying
// car that runs into a criminal at speed knocks it over and the kill counts; a criminal leaning
// on a car standing still is not hurt by it.
#include "combat/VehicleRam.h"
#include "combat/PlayerHealthSystem.h"
#include "frontend/excavatorselectionscript.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "opponents/gunners/Shooter.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

constexpr double kDt = 1.0 / 60;

struct Mission {
    GameSession game;
    World& world() { return game.engine().world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.engine().frame(kDt, kDt);
    }
    CustomContoller& controller() { return *world().findObjectOfType<CustomContoller>(); }
    // The first criminal on its feet that is not a tank.
    Shooter* criminal() {
        for (GameObject* o : world().findAllWithTag("Enemy"))
            if (auto* s = o->getComponent<Shooter>(); s && !s->isMayPlayerisTank && s->lives >= 1) return s;
        return nullptr;
    }
};

struct Case {
    const char* what;
    bool flying;
    bool drive; // hold W towards it, or stand still against it
};

TEST(VehicleRamTest, AVehicleAtSpeedKnocksACriminalOverAndOneStandingStillDoesNot) {
    const Case cases[] = {
        {"a road car driven into a criminal", false, true},
        {"a flying car flown low into a criminal", true, true},
        {"a criminal against a road car standing still", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mission m;
        Options options;
        options.level = 4;
        options.robot = 1;
        startFromCommandLine(m.game.engine(), options);
        for (int i = 0; i < 600 && !m.world().findObjectOfType<CustomContoller>(); ++i) m.frames(1);
        ASSERT_NE(m.world().findObjectOfType<CustomContoller>(), nullptr);
        m.frames(2);
        CustomContoller& c = m.controller();
        c.Play();
        Shooter* foe = nullptr;
        for (int i = 0; i < 900 && !(foe = m.criminal()); ++i) m.frames(1);
        ASSERT_NE(foe, nullptr);
        const Ref<GameObject> body(&foe->gameObject());
        auto* health = m.world().find("GameManager")->getComponent<PlayerHealthSystem>();
        health->Life = 1e6f; // whatever the criminals do meanwhile, the player lives to see it

        // Into a vehicle 14 units short of the criminal, facing it (or right up against it).
        const Vec3 at = foe->transform().position();
        const Vec3 from = at - Vec3(0, 0, k.drive ? 14.0f : 3.2f);
        c.player->transform().setPositionAndRotation(from + Vec3(0, 0.1f, 0), Quat(1, 0, 0, 0));
        c.Transform();
        m.frames(30);
        ASSERT_TRUE(c.inVehicle());
        const int r = excavatorselectionscript::robot;
        GameObject* vehicle = c.Cars[r - 1].get();
        if (k.flying) {
            c.TransformIntoFlyingCar();
            m.frames(2);
            vehicle = c.FlyingCars[r - 1].get();
            // Past its take-off, down at the criminals' height.
            m.frames(90);
            vehicle->transform().setPositionAndRotation({from.x, at.y + 0.6f, from.z}, Quat(1, 0, 0, 0));
        }
        ASSERT_NE(vehicle->getComponent<VehicleRam>(), nullptr);
        const int kills = CustomContoller::enemyCounter;
        if (k.drive) Input::queueKey(Key::W, true);
        // The criminal keeps walking about: it is put back in the vehicle's way each frame until
        // the vehicle is at it.
        bool down = false;
        for (int i = 0; i < 240 && !down; ++i) {
            if (body.isValid() && !body->isDestroyQueued()) {
                const Vec3 v = vehicle->transform().position();
                if (std::abs(body->transform().position().z - v.z) > 4)
                    body->transform().setPosition({v.x, at.y, body->transform().position().z});
            }
            m.frames(1);
            down = !body.isValid() || body->isDestroyQueued();
        }
        if (k.drive) Input::queueKey(Key::W, false);
        m.frames(1);
        if (k.drive) {
            EXPECT_TRUE(down) << "fastest " << vehicle->getComponent<VehicleRam>()->speed();
            EXPECT_EQ(CustomContoller::enemyCounter, kills + 1);
            if (k.flying) {
                EXPECT_FALSE(vehicle->isDestroyQueued()) << "the flying car is not wrecked";
                EXPECT_NE(health->cause, PlayerHealthSystem::kCrashed);
            }
        } else {
            EXPECT_FALSE(down);
            EXPECT_EQ(CustomContoller::enemyCounter, kills);
        }
    }
}

} // namespace
} // namespace zk
