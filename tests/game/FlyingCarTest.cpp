// The flying car as the shipped mission scene has it: called in the street among criminals it
// takes off to a safe height before its crash sensors look; a building in its way then wrecks it
// and the lose dialog says so.
#include "combat/PlayerHealthSystem.h"
#include "frontend/excavatorselectionscript.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/World.h"
#include "platform/kits/vehicle/FlyingCarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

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
    CustomContoller* controller() { return world().findObjectOfType<CustomContoller>(); }
    // A still obstacle with the tag the sensors look for, `at` in the world.
    void obstacle(const char* name, const char* tag, Vec3 at, Vec3 size) {
        GameObject& o = world().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->setSize(size);
    }
};

TEST(FlyingCarTest, TakesOffClearOfTheStreetAndACrashSaysSo) {
    Mission m;
    Options options;
    options.level = 5;
    options.robot = 3;
    startFromCommandLine(m.game.engine(), options);
    for (int i = 0; i < 600 && !m.controller(); ++i) m.frames(1);
    ASSERT_NE(m.controller(), nullptr);
    m.frames(2);
    CustomContoller& c = *m.controller();
    c.Play();
    c.Transform();
    m.frames(30);
    ASSERT_TRUE(c.inVehicle());
    const int r = excavatorselectionscript::robot;
    GameObject& car = *c.Cars[r - 1];
    // Criminals all round the car as it is called: beside it and right under it.
    const Vec3 at = car.transform().position();
    m.obstacle("Left", "Enemy", at + Vec3(-3, 1, 0), {1, 2, 1});
    m.obstacle("Right", "Enemy", at + Vec3(3, 1, 0), {1, 2, 1});
    m.obstacle("Under", "Enemy", at + Vec3(0, -0.5f, 0), {1, 0.5f, 1});
    c.TransformIntoFlyingCar();
    GameObject& flyer = *c.FlyingCars[r - 1];
    auto* flying = flyer.getComponent<FlyingCarController>();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->takingOff());
    auto* health = m.world().find("GameManager")->getComponent<PlayerHealthSystem>();
    m.frames(120);
    EXPECT_FALSE(flying->takingOff());
    EXPECT_NEAR(flyer.transform().position().y, flying->takeOffHeight, 1e-3);
    EXPECT_GT(health->Life, 0) << "the criminals in the street did not bring it down";
    EXPECT_FALSE(c.loseDialog->activeSelf());

    // Up there, a wall beside it is the end of it.
    m.obstacle("Wall", "crash", flyer.transform().position() + flyer.transform().right() * 4.0f,
               {1, 30, 30});
    m.frames(60);
    EXPECT_EQ(health->Life, 0);
    EXPECT_EQ(health->cause, PlayerHealthSystem::kCrashed);
    ASSERT_TRUE(c.loseDialog->activeSelf());
    const auto* statement = c.loseDialog->transform().child(0)->gameObject().getComponent<Text>();
    EXPECT_NE(statement->text.find("CRASHED"), std::string::npos) << statement->text;
}

} // namespace
} // namespace zk
