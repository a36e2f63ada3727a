// The mission's finishing touches as the shipped scene has them: the heads-up display flashes
// red when the player is hurt and warns while health is low; a tap on the briefing types the
// rest of it at once.
#include "combat/HealthWarning.h"
#include "combat/PlayerHealthSystem.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "mission/LevelManager.h"
#include "mission/Missions.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

constexpr double kDt = 1.0 / 60;

// Owns one game session and steps it by hand: at the normal time scale frames(60) is one second of
// game time.
struct Mission {
    GameSession game;
    World& world() { return game.engine().world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.engine().frame(kDt, kDt);
    }
    // Null until the mission scene has loaded, which is why open() polls it. The lookup runs anew
    // on each call, so it does not hold on to the controller of an earlier scene.
    CustomContoller* controller() { return world().findObjectOfType<CustomContoller>(); }
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. The 600 frames bound the wait for the scene to 10 s.
    void open(int level, int robot) {
        Options options;
        options.level = level;
        options.robot = robot;
        startFromCommandLine(game.engine(), options);
        for (int i = 0; i < 600 && !controller(); ++i) frames(1);
        ASSERT_NE(controller(), nullptr);
        frames(2);
    }
};

TEST(HudFinishTest, AHitFlashesRedAndFadesAndLowHealthWarnsUntilDeath) {
    Mission m;
    ASSERT_NO_FATAL_FAILURE(m.open(3, 1));
    m.controller()->Play();
    auto* health = m.world().find("GameManager")->getComponent<PlayerHealthSystem>();
    ASSERT_NE(m.world().find("Canvas/HealthWarning"), nullptr);
    GameObject& panel = *m.world().find("Canvas/HealthWarning");
    auto* warning = panel.getComponent<HealthWarning>();
    ASSERT_NE(warning, nullptr);
    const Image& flash = *panel.getComponent<Image>();
    const GameObject& low = *warning->lowSign;
    m.frames(5);
    EXPECT_EQ(flash.color.a, 0) << "no flash at full health";
    EXPECT_FALSE(low.activeSelf());

    // A graze flashes less than a heavy hit; both fade within the flash time.
    struct Case {
        float hit;
    } cases[] = {{0.01f}, {0.2f}};
    float strength[2] = {};
    // Life goes from 1 to 0.99 to 0.79. The wait after each hit must outlast the fade, or the
    // second strength would include what is left of the first flash.
    for (int i = 0; i < 2; ++i) {
        health->Life -= cases[i].hit;
        m.frames(1);
        strength[i] = flash.color.a;
        EXPECT_GT(strength[i], 0.2f);
        // The cast cuts off a part frame; the two extra frames make up for it, so the flash has
        // gone back to exactly 0.
        m.frames(static_cast<int>(warning->flashTime / kDt) + 2);
        EXPECT_EQ(flash.color.a, 0);
    }
    EXPECT_LT(strength[0], strength[1]);
    EXPECT_FALSE(low.activeSelf()) << "health 0.79 is not low";

    health->Life = 0.25f;
    m.frames(2);
    EXPECT_TRUE(low.activeSelf());
    health->Life = 0;
    m.frames(2);
    EXPECT_FALSE(low.activeSelf()) << "the dead are past warning";
}

TEST(HudFinishTest, ATapTypesTheBriefingAtOnceAndASecondTapPlays) {
    Mission m;
    ASSERT_NO_FATAL_FAILURE(m.open(4, 1));
    GameObject& briefing = *m.world().find("Canvas/Briefing");
    auto* typewriter = briefing.getComponentInChildren<Missions>(true);
    ASSERT_NE(typewriter, nullptr);
    const Text& label = *typewriter->missionText->getComponent<Text>();
    const std::string& whole = LevelManager::current().MissionStatement;
    ASSERT_GT(whole.size(), 10u);
    UiSystem& ui = *m.world().system<UiSystem>();
    // Level 4 opens on the briefing: let the panel grow and the first few letters come.
    for (int i = 0; i < 900 && label.text.size() < 3; ++i) m.frames(1);
    // The tap has to land in mid-typing: with 3 letters out and others still to come, a jump to
    // the whole text within one frame can only come from the click.
    ASSERT_GE(label.text.size(), 3u);
    ASSERT_LT(label.text.size(), whole.size());

    ASSERT_TRUE(ui.click(briefing));
    m.frames(1);
    EXPECT_EQ(label.text, whole);
    // The flag reads the other way round from its name: true means the text is complete.
    EXPECT_TRUE(typewriter->isMissionTyping);
    m.frames(30);
    EXPECT_EQ(label.text, whole) << "the ticks that follow type nothing more";
    EXPECT_TRUE(briefing.activeSelf());

    ASSERT_TRUE(ui.click(briefing));
    m.frames(1);
    EXPECT_FALSE(briefing.activeSelf()) << "the second tap plays, as the play button does";
    EXPECT_TRUE(m.controller()->player->activeSelf());
}

} // namespace
} // namespace zk
