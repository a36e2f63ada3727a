#pragma once
// The deployment settings of the adverts, the feedback e-mail and the store links: chosen at
// release and read from the game's settings file when the game starts (configure), never
// written in code and not changed afterwards.
#include <string>

namespace zk {

class Settings;

class AdNetworkID_Android {
public:
    static inline std::string bannerAdUnitId;
    static inline std::string interstitialAdUnitId;
    // The game's identifier at the advertising service.
    static inline std::string appId;
    static inline std::string PACKAGE_NAME;
    // The store page listing the maker's other games.
    static inline std::string MORE_APPS_URL;
    // The store's app-details address; the game's page is this with ?id=PACKAGE_NAME.
    static inline std::string STORE_DETAILS_URL;
    static inline std::string EMAIL_VERSION;

    // Reads and checks every deployment setting, with AdNetwork's title and support address and
    // the ad facade's unit identifiers. Throws DataError naming the file and the key of the first
    // one missing or malformed.
    static void configure(const Settings& settings);

    static void LoadAdNetworks();
};

} // namespace zk
