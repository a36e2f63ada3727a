/*
 * Keeps one handle per kind of advert and passes every operation on to the advert service. A
 * request destroys the advert its handle names, creates a new one, attaches the logging handlers
 * and starts the load. Showing is a separate, later call, which succeeds only once that load has
 * finished. The handles are static, and an empty handle means that nothing is held.
 */
#include "frontend/AdFacade.h"

#include "platform/core/Log.h"
#include "platform/kits/adverts/AdvertService.h"

namespace zk {
namespace {

// One log text per advert event, so both kinds of advert can share one subscribing function.
struct LogLines {
    const char* loaded;
    const char* failed; // followed by the provider's message
    const char* opened;
    const char* closed;
    const char* left;
};

constexpr LogLines kBannerLog{"HandleAdLoaded event received", "HandleFailedToReceiveAd event received with message: ",
                              "HandleAdOpened event received", "HandleAdClosed event received",
                              "HandleAdLeftApplication event received"};
constexpr LogLines kInterstitialLog{"HandleInterstitialLoaded event received",
                                    "HandleInterstitialFailedToLoad event received with message: ",
                                    "HandleInterstitialOpened event received", "HandleInterstitialClosed event received",
                                    "HandleInterstitialLeftApplication event received"};

// The handlers run after this function has returned, so each captures its text pointer by value
// and not the table. The pointers stay valid because both tables point at string literals.
void subscribeLogging(AdvertId id, const LogLines& lines) {
    AdvertService& ads = AdvertService::instance();
    ads.subscribe(id, AdEvent::Loaded, [text = lines.loaded](const AdEventArgs&) { Log::info("{}", text); });
    ads.subscribe(id, AdEvent::FailedToLoad,
                  [text = lines.failed](const AdEventArgs& e) { Log::info("{}{}", text, e.message); });
    ads.subscribe(id, AdEvent::Opened, [text = lines.opened](const AdEventArgs&) { Log::info("{}", text); });
    ads.subscribe(id, AdEvent::Closed, [text = lines.closed](const AdEventArgs&) { Log::info("{}", text); });
    ads.subscribe(id, AdEvent::LeftApplication, [text = lines.left](const AdEventArgs&) { Log::info("{}", text); });
}

} // namespace

void AdFacade::RequestBanner() {
    AdvertService& ads = AdvertService::instance();
    // Without this the old advert would stay in the service with no handle left to destroy it by.
    if (bannerView_) ads.destroy(bannerView_);
    bannerView_ = ads.create({AdPlacement::Banner, bannerAdUnitId, AdPosition::TopLeft});
    // Subscribed before the load starts, so that no event of the load can come ahead of its
    // handler.
    subscribeLogging(bannerView_, kBannerLog);
    ads.load(bannerView_);
}

void AdFacade::RequestInterstitial() {
    AdvertService& ads = AdvertService::instance();
    if (interstitial_) ads.destroy(interstitial_);
    interstitial_ = ads.create({AdPlacement::Interstitial, interstitialAdUnitId, AdPosition::FullScreen});
    subscribeLogging(interstitial_, kInterstitialLog);
    ads.load(interstitial_);
}

void AdFacade::ShowInterstitial() {
    AdvertService& ads = AdvertService::instance();
    // Nothing requested yet (or the service has been given another provider since).
    if (!ads.exists(interstitial_)) return;
    // An advert still loading, or one that failed to load, gives only a log line. No new load
    // starts here; that takes another RequestInterstitial.
    if (ads.isLoaded(interstitial_)) ads.show(interstitial_);
    else Log::info("Interstitial is not ready yet");
}

void AdFacade::destroyBannerr() {
    // An empty handle returns at once, so a second call in a row does nothing.
    if (!bannerView_) return;
    AdvertService::instance().destroy(bannerView_);
    // Emptied so that the next RequestBanner does not destroy the same advert again.
    bannerView_ = {};
}

void AdFacade::reset() {
    destroyBannerr();
    // The interstitial has no destroy function of its own, so its clean-up is written out here.
    if (interstitial_) AdvertService::instance().destroy(interstitial_);
    interstitial_ = {};
}

} // namespace zk
