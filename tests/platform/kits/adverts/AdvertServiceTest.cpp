/*
 * Drives the AdvertService singleton with a RecordingAdProvider in place of a real advert source.
 * Tests set how the provider will answer, create an advert, subscribe to its events, then load,
 * show or destroy it and compare the events that came back. Because the service outlives a test,
 * the fixture installs its provider before each one and takes it out afterwards.
 */
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/adverts/RecordingAdProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zk {

class AdvertServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service.setProvider(ads); }
    void TearDown() override { service.setProvider(nullptr); }
    AdvertService& service = AdvertService::instance();
    std::shared_ptr<RecordingAdProvider> ads = std::make_shared<RecordingAdProvider>();
    std::vector<AdEvent> events;
    void watch(AdvertId id) {
        // The five events go into one list, so a comparison checks their order as well as which
        // were raised.
        for (AdEvent e : {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opened, AdEvent::Closed, AdEvent::LeftApplication})
            service.subscribe(id, e, [this](const AdEventArgs& a) { events.push_back(a.event); });
    }
};

TEST_F(AdvertServiceTest, ReadyNotReadyAndFailing) {
    struct Case {
        bool ready;
        const char* failure;
        std::vector<AdEvent> afterLoad;
        bool loaded;
    };
    // A load has three outcomes here: ready loads, a failure message fails, and neither of them
    // raises nothing at all.
    const Case cases[] = {
        {true, "", {AdEvent::Loaded}, true},
        {false, "", {}, false},
        {false, "timeout", {AdEvent::FailedToLoad}, false},
    };
    for (const Case& c : cases) {
        events.clear();
        ads->ready = c.ready;
        ads->failureMessage = c.failure;
        const AdvertId id = service.create({AdPlacement::Interstitial, "unit", AdPosition::FullScreen});
        watch(id);
        service.load(id);
        EXPECT_EQ(events, c.afterLoad);
        EXPECT_EQ(service.isLoaded(id), c.loaded);
        service.destroy(id);
    }
}

TEST_F(AdvertServiceTest, ShowOpensAndCloseCloses) {
    const AdvertId id = service.create({AdPlacement::Interstitial, "unit", AdPosition::FullScreen});
    watch(id);
    service.load(id);
    service.show(id);
    ads->closeShown();
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Opened, AdEvent::Closed}));
}

TEST_F(AdvertServiceTest, DestroyedAdvertsAreInert) {
    const AdvertId id = service.create({AdPlacement::Banner, "unit", AdPosition::TopLeft});
    watch(id);
    service.destroy(id);
    service.load(id);
    service.show(id);
    service.raise(id, AdEvent::Loaded);
    service.destroy(id);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(service.isLoaded(id));
    // The load, the show and the second destroy came after the advert had gone, so none of them
    // reached the provider.
    EXPECT_EQ(ads->calls().size(), 2u) << "create and one destroy";
}

TEST_F(AdvertServiceTest, AHandlerMayDestroyItsAdvert) {
    const AdvertId id = service.create({AdPlacement::Interstitial, "unit", AdPosition::FullScreen});
    int calls = 0;
    // This handler destroys the advert while its event is still being delivered. The second
    // handler must run all the same, which makes 2 calls, and the advert is gone afterwards.
    service.subscribe(id, AdEvent::Loaded, [&](const AdEventArgs& a) {
        ++calls;
        service.destroy(a.advert);
    });
    service.subscribe(id, AdEvent::Loaded, [&](const AdEventArgs&) { ++calls; });
    service.load(id);
    EXPECT_EQ(calls, 2) << "the handlers of the event as it was raised";
    EXPECT_FALSE(service.exists(id));
}

TEST_F(AdvertServiceTest, WithoutAProviderNothingLoads) {
    service.setProvider(nullptr);
    const AdvertId id = service.create({AdPlacement::Interstitial, "unit", AdPosition::FullScreen});
    service.load(id);
    EXPECT_FALSE(service.isLoaded(id));
    // There is no result to compare: the call only has to return with no provider set.
    service.show(id);
}

} // namespace zk
