/*
 * Runs HouseAdProvider behind the AdvertService in a stepped world with a real UI, from request to
 * overlay to click. A test installs a provider, requests an advert, steps frames until the load is
 * decided, then clicks the overlay by its path and compares the collected event texts. The
 * provider is registered twice, with the service for requests and with the world for time, and
 * outgoing addresses are recorded by AndroidBridge. The last test checks how the promotions file
 * is read and how its errors are reported.
 */
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zk {
namespace {

namespace fs = std::filesystem;

class HouseAdProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Input::reset();
        // While recording, opened addresses are kept in a list the tests can read. The list is
        // static, so it is emptied before and after each test.
        AndroidBridge::setRecording(true);
        AndroidBridge::clearRequests();
    }
    void TearDown() override {
        AdvertService::instance().setProvider(nullptr);
        AndroidBridge::clearRequests();
    }

    void install(double delay, double failureRate, std::vector<HouseAdProvider::Promotion> promotions = {
                                                       {"Rate us", "Tell us", "https://store.example/details", {}},
                                                       {"More games", "", "https://store.example/dev", {}}}) {
        // The 7 is the same for each install, so two installs with equal rates can be compared
        // draw for draw.
        provider = std::make_shared<HouseAdProvider>(
            HouseAdProvider::Config{delay, failureRate, 7, std::move(promotions)});
        AdvertService::instance().setProvider(provider);
        // Stepping the world is what moves a load along, so a request needs at least one frame
        // after it even with a delay of 0.
        world.addSystem(provider.get());
    }

    AdvertId request(AdPlacement placement) {
        AdvertService& ads = AdvertService::instance();
        const AdvertId id = ads.create({placement, "unit", placement == AdPlacement::Banner ? AdPosition::TopLeft
                                                                                           : AdPosition::FullScreen});
        // Subscribing comes before load() so that no event can be missed. An event is stored as
        // its name, with the message after it if there is one, as in "failed to load: No fill".
        for (AdEvent e : {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opened, AdEvent::Closed,
                          AdEvent::LeftApplication})
            ads.subscribe(id, e, [this](const AdEventArgs& a) {
                events.push_back(std::string(adEventName(a.event)) + (a.message.empty() ? "" : ": " + a.message));
            });
        ads.load(id);
        return id;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }

    World world;
    UiSystem ui{world};
    std::shared_ptr<HouseAdProvider> provider;
    std::vector<std::string> events;
};

TEST_F(HouseAdProviderTest, LoadsAfterTheDelayInRealTimeEvenWhenFrozen) {
    install(0.5, 0);
    Time::setTimeScale(0);
    const AdvertId id = request(AdPlacement::Interstitial);
    // Four frames of 0.1 make 0.4 s, short of the 0.5 s delay; two more make 0.6 s. The test stays
    // off the exact boundary, where rounding of the summed steps could decide the result.
    frames(4);
    EXPECT_FALSE(provider->isLoaded(id));
    EXPECT_TRUE(events.empty());
    frames(2);
    EXPECT_TRUE(provider->isLoaded(id));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    // The time scale is global, so it is put back for whatever runs next.
    Time::setTimeScale(1);
}

TEST_F(HouseAdProviderTest, FailuresFollowTheRateAndAnEmptyList) {
    // A rate of 1 makes the draw fail although there are promotions. The second install has rate 0
    // and no promotions, so there the empty list alone is the cause. The event list is not cleared
    // between them and holds both failures.
    install(0, 1);
    const AdvertId failing = request(AdPlacement::Interstitial);
    frames(1);
    EXPECT_FALSE(provider->isLoaded(failing));
    install(0, 0, {});
    request(AdPlacement::Banner);
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"failed to load: No fill", "failed to load: No promotions to show"}));
}

// The same seed gives the same run of successes and failures.
TEST_F(HouseAdProviderTest, FailureDrawsAreRepeatable) {
    // Each run installs a new provider, which starts the draws over, and writes one letter for
    // each of 16 requests.
    auto run = [&] {
        install(0, 0.5);
        std::string outcomes;
        for (int i = 0; i < 16; ++i) {
            const AdvertId id = request(AdPlacement::Interstitial);
            frames(1);
            outcomes += provider->isLoaded(id) ? 'L' : 'F';
        }
        return outcomes;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    // Both letters must occur, or a provider that gave the same outcome for each request would
    // pass the comparison above.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

// show() returns at once with the overlay up on the top canvas; the close button takes it down
// and the advert is spent.
TEST_F(HouseAdProviderTest, InterstitialShowsAsAFullScreenOverlayUntilClosed) {
    install(0, 0);
    const AdvertId id = request(AdPlacement::Interstitial);
    frames(1);
    AdvertService::instance().show(id);
    EXPECT_TRUE(provider->isShowing(id));
    // Showing uses up the load: the advert is no longer loaded even while it is still on screen.
    EXPECT_FALSE(provider->isLoaded(id));
    GameObject* overlay = provider->overlay(id);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getComponent<Canvas>()->sortingOrder, 30100);
    EXPECT_EQ(world.find("HouseAdInterstitial/Shade/Promotion/Caption")->getComponent<Text>()->text, "Rate us");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened"}));

    // It stays up through a scene change.
    world.clear();
    frames(1);
    ASSERT_NE(provider->overlay(id), nullptr);

    // Following the promotion raises "left application" but leaves the overlay up, so the close
    // button can still be clicked after it.
    EXPECT_TRUE(ui.click("HouseAdInterstitial/Shade/Promotion"));
    EXPECT_EQ(AndroidBridge::requests().back().address, "https://store.example/details");
    EXPECT_TRUE(ui.click("HouseAdInterstitial/Shade/Close"));
    frames(1);
    EXPECT_EQ(provider->overlay(id), nullptr);
    EXPECT_EQ(world.find("HouseAdInterstitial"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "left application", "closed"}));
    AdvertService::instance().show(id);
    EXPECT_FALSE(provider->isShowing(id));
}

TEST_F(HouseAdProviderTest, BannerStaysUpTopLeftAcrossScenesUntilDestroyed) {
    install(0, 0);
    // Nothing calls show() for a banner: the load alone puts it up and raises "opened".
    const AdvertId id = request(AdPlacement::Banner);
    frames(1);
    ASSERT_NE(provider->overlay(id), nullptr);
    // Screen y runs upwards, so a top left banner has its left edge at 0 and its upper edge at
    // 720, the top of the screen.
    const Rect r = world.find("HouseAdBanner/Banner")->getComponent<Image>()->screenRect();
    EXPECT_FLOAT_EQ(r.min.x, 0);
    EXPECT_FLOAT_EQ(r.max.y, 720);
    EXPECT_FLOAT_EQ(r.width(), 320);
    world.clear();
    frames(1);
    ASSERT_NE(world.find("HouseAdBanner"), nullptr);
    // The click gives both "left application" and "closed", while the advert itself lives on until
    // destroy().
    EXPECT_TRUE(ui.click("HouseAdBanner/Banner"));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "left application", "closed"}));
    AdvertService::instance().destroy(id);
    frames(1);
    EXPECT_EQ(world.find("HouseAdBanner"), nullptr);
}

TEST_F(HouseAdProviderTest, PromotionsFileErrorsNameThePath) {
    // The process id in the name keeps test runs that overlap out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("zk-promos-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Writes the text over p.json and reads it back, giving one "path: message" line for each
    // issue, or "none" when nothing is thrown. The stream is a temporary, so the file is flushed
    // and closed before it is read.
    auto errors = [&](const char* text) {
        std::ofstream(dir / "p.json") << text;
        try {
            HouseAdProvider::readPromotions(dir.string(), "p.json");
        } catch (const DataError& e) {
            std::string s;
            for (const DataIssue& i : e.issues()) s += i.path + ": " + i.message + "\n";
            return s;
        }
        return std::string("none");
    };
    EXPECT_EQ(errors(R"j({"promotions": [{"title": "A", "url": "https://a.example", "color": "#0a0B0c"}]})j"), "none");
    // One read reports the faults of all three entries instead of stopping at the first: one for
    // the first entry, two for the second, and one for the 7. The text is compared whole, so the
    // order of the issues counts too.
    EXPECT_EQ(errors(R"j({"promotions": [{"title": "A", "url": "javascript:alert(1)"}, {"url": 3}, 7]})j"),
              "promotions[0].url: expected an http, https or mailto address\n"
              "promotions[1].title: missing\n"
              "promotions[1].url: expected a string, got int\n"
              "promotions[2]: expected an object, got int\n");
    EXPECT_EQ(errors(R"j({"promotions": [{"title": "", "url": "https://a.example", "color": "red"}]})j"),
              "promotions[0].color: expected a colour \"#rrggbb\"\npromotions[0].title: must not be empty\n");
    EXPECT_EQ(errors(R"j({"adverts": []})j"), "promotions: expected an array of promotions\n");
    std::error_code ec;
    fs::remove_all(dir, ec);
    // The project's own promotions file must read without errors; a change in its number of
    // entries has to be made here too.
    EXPECT_EQ(HouseAdProvider::readPromotions(ZK_DATA_DIR, "promotions.json").size(), 3u);
}

} // namespace
} // namespace zk
