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
// second later and the controller's lose dialog, once, with the statement for the level.
TEST(PlayerFailureTest, OneFailureWithTheStatementForTheLevel) {
    struct Case {
        int level;
        const char* statement;
    };
    const Case cases[] = {{1, ""}, {4, ""}, {5, "Use Gun for easy Kill..."}, {12, "Use Gun for easy Kill..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LogCapture log;
        auto m = std::make_unique<MissionFixture>();
        m->level.NumOfEnemies = 5; // a kill target, so the mission is not won at once
        m->open(c.level);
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
        EXPECT_FALSE(m->imageEnabled(map)) << "the lose dialog hides the minimap again";
        EXPECT_TRUE(CustomContoller::isGamePaused);

        // Health stays at 0; even with the clock running again nothing fails a second time.
        Time::setTimeScale(1);
        lose.setActive(false);
        m->frames(50);
        EXPECT_FALSE(lose.activeSelf());
        EXPECT_EQ(m->ads->count("show", AdPlacement::Interstitial), 1);
        EXPECT_EQ(health->Life, 0.0f);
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
