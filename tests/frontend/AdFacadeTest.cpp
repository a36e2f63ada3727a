/*
 * Checks the static ad calls against a recording provider that can be asked afterwards which calls
 * it received. The fixture puts a new recorder into the shared advert service before each test, so
 * requests run from the facade through the service to the recorder, and the events that come back
 * end up as log lines. Tests steer loading with the ready flag and finishLoads, then compare the
 * recorded calls with the captured log.
 */
#include "frontend/AdFacade.h"

#include "platform/core/Log.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/adverts/RecordingAdProvider.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {

class AdFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdvertService::instance().setProvider(ads);
        AdFacade::reset(); // the facade's adverts are statics: forget those of earlier tests
    }
    // The service is a singleton that outlives the test, so it must not go on using this test's
    // recorder.
    void TearDown() override { AdvertService::instance().setProvider(nullptr); }
    std::shared_ptr<RecordingAdProvider> ads = std::make_shared<RecordingAdProvider>();
    LogCapture log;
};

TEST_F(AdFacadeTest, ShowBeforeAnyRequestDoesNothing) {
    AdFacade::ShowInterstitial();
    EXPECT_TRUE(ads->calls().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AdFacadeTest, ShowsOnlyALoadedInterstitial) {
    // With ready off, the request stays pending until finishLoads, which gives the test a moment
    // where an interstitial exists but cannot be shown.
    ads->ready = false;
    AdFacade::interstitialAdUnitId = "unit-interstitial";
    AdFacade::RequestInterstitial();
    AdFacade::ShowInterstitial();
    EXPECT_EQ(log.count("Interstitial is not ready yet"), 1);
    EXPECT_EQ(ads->count("show", AdPlacement::Interstitial), 0);

    ads->finishLoads();
    EXPECT_TRUE(log.contains("HandleInterstitialLoaded event received"));
    AdFacade::ShowInterstitial();
    EXPECT_EQ(ads->count("show", AdPlacement::Interstitial), 1);
    EXPECT_TRUE(log.contains("HandleInterstitialOpened event received"));
    EXPECT_EQ(ads->calls().front().unitId, "unit-interstitial");
}

TEST_F(AdFacadeTest, EachRequestReplacesTheAdvertOfItsKind) {
    // The first round has nothing to replace and the next two each destroy their predecessor:
    // three requests make two destroys per kind and leave one banner and one interstitial.
    for (int i = 0; i < 3; ++i) {
        AdFacade::RequestBanner();
        AdFacade::RequestInterstitial();
    }
    EXPECT_EQ(AdvertService::instance().advertCount(), 2u);
    EXPECT_EQ(ads->count("destroy", AdPlacement::Banner), 2);
    EXPECT_EQ(ads->count("destroy", AdPlacement::Interstitial), 2);
    AdFacade::destroyBannerr();
    // A second destroy must be harmless: the count stays at 1, the interstitial.
    AdFacade::destroyBannerr();
    EXPECT_EQ(AdvertService::instance().advertCount(), 1u);
    EXPECT_FALSE(AdvertService::instance().exists(AdFacade::bannerView()));
}

TEST_F(AdFacadeTest, EveryEventOnlyLogs) {
    ads->ready = false;
    AdFacade::RequestBanner();
    AdFacade::RequestInterstitial();
    struct Case {
        bool banner;
        AdEvent event;
        const char* line;
    };
    const Case cases[] = {
        {true, AdEvent::Loaded, "HandleAdLoaded event received"},
        {true, AdEvent::FailedToLoad, "HandleFailedToReceiveAd event received with message: No fill"},
        {true, AdEvent::Opened, "HandleAdOpened event received"},
        {true, AdEvent::Closed, "HandleAdClosed event received"},
        {true, AdEvent::LeftApplication, "HandleAdLeftApplication event received"},
        {false, AdEvent::Loaded, "HandleInterstitialLoaded event received"},
        {false, AdEvent::FailedToLoad, "HandleInterstitialFailedToLoad event received with message: No fill"},
        {false, AdEvent::Opened, "HandleInterstitialOpened event received"},
        {false, AdEvent::Closed, "HandleInterstitialClosed event received"},
        {false, AdEvent::LeftApplication, "HandleInterstitialLeftApplication event received"},
    };
    for (const Case& c : cases) {
        log.clear();
        AdvertService::instance().raise(c.banner ? AdFacade::bannerView() : AdFacade::interstitial(), c.event, "No fill");
        // Exactly one line proves the event did nothing else that logs; stopping here also
        // protects the lines()[0] below from an empty log.
        ASSERT_EQ(log.lines().size(), 1u) << c.line;
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

} // namespace zk
