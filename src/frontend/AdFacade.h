#pragma once
// The game's adverts: one banner and one interstitial at a time, requested and shown through the
// engine's advert service. Static, so the adverts live across scene changes; each request
// replaces the previous advert of its kind. Callers get no result and no callback: showing
// returns at once whether or not an advert appears, and nothing in the game's state depends on
// it. Every advert event only logs.
#include "platform/kits/adverts/AdvertTypes.h"

#include <string>

namespace zk {

class AdFacade {
public:
    // The placements' unit identifiers, set from the deployment settings at start-up.
    static inline std::string bannerAdUnitId;
    static inline std::string interstitialAdUnitId;

    static void RequestBanner();
    static void RequestInterstitial();
    static void ShowInterstitial();
    static void destroyBannerr();

    // Destroys both adverts and forgets them, as if none had been requested (tests, a new run).
    static void reset();

    static AdvertId bannerView() { return bannerView_; }
    static AdvertId interstitial() { return interstitial_; }

private:
    static inline AdvertId bannerView_;
    static inline AdvertId interstitial_;
};

} // namespace zk
