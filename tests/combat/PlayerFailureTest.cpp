#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "mission/CustomContoller.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kits/adverts/RecordingAdProvider.h"
#include "support/MissionFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
using test::MissionFixture;

namespace {

// The whole failure path in the mission scene: death on the health system, the freeze half a
// second later and the controller's lose dialog, once, saying what ended the mission with a hint
// that fits it and the robot; the interstitial waits until the player leaves the dialog.
TEST(PlayerFailureTest, OneFailureThatSaysItsCauseAndAHintForTheRobot) {
    struct Case {
        int level;
        int robot;
        const char* cause;
        const char* statement;
        const char* hint;
    };
    const char* noGun = "Fight them one at a time, or run them over in the car.";
    const char* gunHint = "Use Gun for easy Kill...";
    const Case cases[] = {
        {1, 1, PlayerHealthSystem::kShot, "SHOT DOWN! The criminals were too many for you.", noGun},
        {5, 2, "", "YOU WENT DOWN!", noGun},
        {5, 3, PlayerHealthSystem::kShot, "SHOT DOWN! The criminals were too many for you.", gunHint},
        {12, 6, PlayerHealthSystem::kCrashed, "CRASHED! Your flying car was wrecked.",
         "Fly high, clear of the rooftops, and land to fight."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " robot " << c.robot << " cause " << c.cause);
        LogCapture log;
        auto m = std::make_unique<MissionFixture>();
        m->level.NumOfEnemies = 5; // a kill target, so the mission is not won at once
        m->open(c.level, c.robot);
        m->frame();
        m->controller->Play();
        m->frame();
        auto* health = m->gameManager->getComponent<PlayerHealthSystem>();
        GameObject& map = m->object("Canvas/MiniMap");
        GameObject& needle = m->object("Canvas/MiniMap/Frame/Needle");
        GameObject& lose = m->object("Canvas/LoseDialog");
        ASSERT_TRUE(m->controller->healtbar->activeSelf());
        Ref<GameObject> player = m->controller->player;
        auto* death = player->getComponent<PlayerDeath>();
        death->dieEffect = Template{&m->world.createTemplateObject("Wreck")};
        death->blood = Template{&m->world.createTemplateObject("Splash")};

        m->controller->DisableVehControls(true);
        health->Life = -0.2f;
        health->cause = c.cause;
        m->frame();
        EXPECT_FALSE(m->controller->healtbar->activeSelf());
        EXPECT_FALSE(m->controller->controlls->activeSelf());
        EXPECT_TRUE(m->imageEnabled(map));
        EXPECT_TRUE(m->imageEnabled(needle)) << "child 1 of child 0";
        EXPECT_FALSE(lose.activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(player) << "the player is replaced by its effects in the same frame";
        EXPECT_NE(m->world.find("GameManager/Wreck(Clone)"), nullptr);
        EXPECT_NE(m->world.find("GameManager/Splash(Clone)"), nullptr);

        m->frames(24); // 0.48 s
        EXPECT_FALSE(lose.activeSelf());
        m->frame();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(lose.activeSelf());
        EXPECT_EQ(m->text(lose.transform().child(0)->gameObject()), c.statement);
        EXPECT_EQ(m->text(m->object("Canvas/LoseDialog/Panel/Hint")), c.hint);
        EXPECT_EQ(m->ads->count("show", AdPlacement::Interstitial), 0) << "not over the result";
        EXPECT_TRUE(m->controller->advertWaiting());
        EXPECT_FALSE(m->imageEnabled(map)) << "the lose dialog hides the minimap again";
        EXPECT_TRUE(CustomContoller::isGamePaused);

        // Health stays at 0; even with the clock running again nothing fails a second time.
        Time::setTimeScale(1);
        lose.setActive(false);
        m->frames(50);
        EXPECT_FALSE(lose.activeSelf());
        EXPECT_EQ(health->Life, 0.0f);
        m->controller->Replay();
        EXPECT_EQ(m->ads->count("show", AdPlacement::Interstitial), 1) << "on the way out of the dialog";
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << "logged: " << l.text;
    }
}

// Between the death and the lose dialog the robot is gone: closing the information panel, or
// the pause dialog, must not bring back the controls, whose stick would drive a destroyed body.
TEST(PlayerFailureTest, ControlsStayAwayOnceThePlayerIsDead) {
    struct Case {
        const char* name;
        void (*close)(CustomContoller&);
    };
    const Case cases[] = {
        {"information panel", [](CustomContoller& c) { c.Cross(); }},
        {"pause dialog", [](CustomContoller& c) { c.PauseGame(), c.ResumeGame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto m = std::make_unique<MissionFixture>();
        m->level.NumOfEnemies = 5;
        m->open(6);
        m->frame();
        m->controller->Play();
        m->frame();
        m->controller->Info();
        m->frame();
        auto* death = m->controller->player->getComponent<PlayerDeath>();
        death->dieEffect = Template{&m->world.createTemplateObject("Wreck")};
        death->blood = Template{&m->world.createTemplateObject("Splash")};
        m->gameManager->getComponent<PlayerHealthSystem>()->Life = 0;
        m->frame();
        ASSERT_FALSE(m->controller->player);

        c.close(*m->controller);
        EXPECT_FALSE(m->controller->controlls->activeSelf());
        EXPECT_FALSE(m->controller->healtbar->activeSelf());
        m->frames(30);
        EXPECT_TRUE(m->controller->loseDialog->activeSelf());
        EXPECT_FALSE(m->controller->controlls->activeSelf());
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << "logged: " << l.text;
    }
}

} // namespace
} // namespace zk
