#include "frontend/AdFacade.h"
#include "frontend/AdNetwork.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/FrontEndFixture.h"
#include "frontend/MainMenuButtonScript.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Settings.h"
#include "platform/ui/SpriteRenderer.h"

namespace zk::test {
namespace {

using Kind = AndroidBridge::RequestKind;

// The helpers cost frames that the timing checks must count in: touch() and backKey() take two
// each, 1/30 s together, and openMenu() takes one after the switch.
class MainMenuTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        AdNetworkID_Android::configure(Settings::read(ZK_DATA_DIR));
    }

    // reopen() only switches the scene; the extra frame gives the menu its first update before a
    // test looks at it.
    MainMenuButtonScript& openMenu() {
        reopen("MainMenu");
        frame();
        return *object("Main Camera").getComponent<MainMenuButtonScript>();
    }

    // A finger down and up on the object, as seen through the menu's camera.
    void touch(const std::string& path) {
        const Vec3 p = object("Main Camera").getComponent<Camera>()->worldToScreenPoint(
            object(path).transform().position());
        // Down and up go into separate frames, so that the menu sees a press and then a release.
        Input::queuePointer(0, true, {p.x, p.y});
        frame();
        Input::queuePointer(0, false, {p.x, p.y});
        frame();
    }
    void backKey() {
        Input::queueKey(Key::Escape, true);
        frame();
        Input::queueKey(Key::Escape, false);
        frame();
    }

    Color tintOf(const std::string& path) const { return object(path).getComponent<SpriteRenderer>()->color; }
};

TEST_F(MainMenuTest, StartingRequestsOneBannerAndAnInterstitialAfterStartingTheAdverts) {
    Time::setTimeScale(0);
    openMenu();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(AdvertService::instance().appId(), AdNetworkID_Android::appId);
    EXPECT_EQ(ads->count("create", AdPlacement::Banner), 1);
    EXPECT_EQ(ads->count("create", AdPlacement::Interstitial), 1);
    EXPECT_EQ(ads->calls().front().unitId, AdNetworkID_Android::bannerAdUnitId);

    // Back to the menu: the old banner goes before the new one comes.
    reopen("Garage");
    openMenu();
    // The second visit must not pile adverts up: the count is still 2 after it.
    EXPECT_EQ(ads->count("destroy", AdPlacement::Banner), 1);
    EXPECT_EQ(AdvertService::instance().advertCount(), 2u);
}

// Touching play only gives the press feedback: grey for 0.2 s of game time, then white.
TEST_F(MainMenuTest, PressedButtonsAreGreyForAFifthOfASecond) {
    openMenu();
    for (const char* button : {"Play", "More", "Feedback"}) {
        SCOPED_TRACE(button);
        touch(button);
        EXPECT_EQ(tintOf(button), (Color{0.5f, 0.5f, 0.5f, 1}));
        // The touch took 2 frames and this adds 9, so 11 frames or about 0.18 s have passed, just
        // short of 0.2 s. The next wait adds 6 and makes it about 0.28 s.
        seconds(0.15);
        EXPECT_EQ(tintOf(button), (Color{0.5f, 0.5f, 0.5f, 1}));
        seconds(0.1);
        EXPECT_EQ(tintOf(button), (Color{1, 1, 1, 1}));
    }
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MainMenuTest, ButtonsOpenTheStoreTheMailAndOnlyLogThePolicy) {
    openMenu();
    touch("More");
    touch("Feedback");
    touch("Policy");
    touch("Backdrop");
    // An assertion that stops the test, since the lines below index both entries. The exact count
    // also shows that the policy and the backdrop sent no request.
    ASSERT_EQ(AndroidBridge::requests().size(), 2u);
    EXPECT_EQ(AndroidBridge::requests()[0], (AndroidBridge::Request{Kind::OpenUrl, AdNetworkID_Android::MORE_APPS_URL, {}}));
    EXPECT_EQ(AndroidBridge::requests()[1].kind, Kind::Email);
    EXPECT_EQ(AndroidBridge::requests()[1].texts,
              (std::vector<std::string>{"Zarnovik", AdNetworkID_Android::PACKAGE_NAME, "1 , 1.0", AdNetwork::EMAIL_ID}));
    EXPECT_EQ(log->count("privacy policy"), 1);
    // Only 4 frames after the policy was touched, about 0.07 s, so a grey tint of 0.2 s would
    // still show.
    EXPECT_EQ(tintOf("Policy"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MainMenuTest, PlayGoesToTheGarageOnlyAfterAFirstWin) {
    struct Case {
        int firstWin; // -1: never written
        const char* next;
    };
    // The unwritten case has to come first, because the saved value stays for the later rounds.
    // The value 2 shows that exactly 1 counts, not just a value above zero.
    for (const Case c : {Case{-1, "LevelSelect"}, Case{0, "LevelSelect"}, Case{2, "LevelSelect"}, Case{1, "Garage"}}) {
        SCOPED_TRACE(c.firstWin);
        if (c.firstWin >= 0) Prefs::setInt("1stlevelComplete", c.firstWin);
        openMenu().play();
        seconds(0.45);
        EXPECT_EQ(scene(), "MainMenu");
        seconds(0.1);
        EXPECT_EQ(scene(), c.next);
    }
}

// The story button leads to the story screen once its press has shown, as play does.
TEST_F(MainMenuTest, TheStoryButtonOpensTheStoryScreen) {
    scenes.registerScene("StorySelect", [](World&) {});
    for (const bool byTouch : {true, false}) {
        SCOPED_TRACE(byTouch ? "touch" : "operation");
        MainMenuButtonScript& menu = openMenu();
        if (byTouch) {
            touch("Story");
            EXPECT_EQ(tintOf("Story"), (Color{0.5f, 0.5f, 0.5f, 1}));
        } else {
            menu.story();
        }
        seconds(0.4);
        EXPECT_EQ(scene(), "MainMenu");
        seconds(0.15);
        EXPECT_EQ(scene(), "StorySelect");
    }
}

// The Android back key opens the exit confirmation; another press leaves it open; "no" closes
// it and "yes" quits. On the desktop the back key does nothing here.
// The back key asks before leaving on every platform (the desktop's Escape too: the menu has no
// other way out); a second press leaves the question up.
TEST_F(MainMenuTest, BackKeyOpensTheExitConfirmationOnEveryPlatform) {
    for (const Platform p : {Platform::Desktop, Platform::Android}) {
        SCOPED_TRACE(p == Platform::Android ? "android" : "desktop");
        Input::setPlatform(p);
        Application::reset();
        openMenu();
        EXPECT_FALSE(object("ExitDialog").activeSelf());
        backKey();
        EXPECT_TRUE(object("ExitDialog").activeSelf());
        backKey();
        EXPECT_TRUE(object("ExitDialog").activeSelf());
        touch("ExitDialog/No");
        EXPECT_FALSE(object("ExitDialog").activeSelf());
        EXPECT_FALSE(Application::isQuitRequested());

        backKey();
        touch("ExitDialog/Yes");
        EXPECT_TRUE(Application::isQuitRequested());
    }
}

TEST_F(MainMenuTest, BoundOperationsDoWhatTheButtonsDo) {
    MainMenuButtonScript& menu = openMenu();
    // Opened by hand, so dno() can be tested without the Android back key.
    object("ExitDialog").setActive(true);
    menu.dno();
    EXPECT_FALSE(object("ExitDialog").activeSelf());
    menu.moreapppsf();
    menu.feedback();
    EXPECT_EQ(AndroidBridge::requests().size(), 2u);
    menu.dyes();
    EXPECT_TRUE(Application::isQuitRequested());
}

} // namespace
} // namespace zk::test
