#pragma once
// The vocabulary of the advert service: placements, positions, events and advert ids.
#include <cstdint>
#include <string>

namespace zk {

enum class AdPlacement { Banner, Interstitial };
enum class AdPosition { TopLeft, Top, Bottom, FullScreen };
enum class AdEvent { Loaded, FailedToLoad, Opened, Closed, LeftApplication };

const char* adPlacementName(AdPlacement p);
const char* adEventName(AdEvent e);

// Zero is no advert; ids are never reused within a process.
struct AdvertId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const AdvertId&) const = default;
};

struct AdvertSetup {
    AdPlacement placement = AdPlacement::Interstitial;
    std::string unitId;
    AdPosition position = AdPosition::FullScreen;
};

struct AdEventArgs {
    AdvertId advert;
    AdEvent event = AdEvent::Loaded;
    std::string message; // FailedToLoad: the provider's reason
};

} // namespace zk
