#pragma once
// The shipped advert provider: the game's own promotions ("house adverts") in place of an
// advertising network's. Promotions come from a data file,
//
//   {"promotions": [{"title": "...", "text": "...", "url": "https://...", "color": "#1f6fd1"}]}
//
// and each load takes the next one in turn. A load completes `loadDelay` seconds of real time
// after it was asked for (adverts load while the game is frozen, too), or fails then with the
// probability `failureRate`, drawn from the provider's own seeded generator when the load is
// asked for, so a run is repeatable and the game's random numbers are left alone. Both are
// settings, so tests and players can see adverts that are not ready.
//
// On screen: a loaded banner stays up at its position, on a canvas above the game's, until it
// is destroyed, and is put up again in each new scene. show() puts a loaded interstitial up as
// a full-screen overlay with a close button and returns at once (Opened); the close button takes
// it down (Closed). An interstitial shows once: after it, isLoaded is false until the next load.
// Touching a promotion opens its address through the AndroidBridge (LeftApplication), which
// only opens http, https and mailto addresses.
//
// Lifetime: the AdvertService shares it; add it to the World as a system too, where it keeps
// time and draws. Until it is added, loads wait and nothing is drawn.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/kits/OverlayUi.h"
#include "platform/kits/adverts/AdvertProvider.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zk {

class GameObject;
class Settings;

class HouseAdProvider final : public AdvertProvider, public WorldSystem {
public:
    struct Promotion {
        std::string title;
        std::string text;
        std::string url;
        Color color{0.12f, 0.44f, 0.82f, 1};
    };
    struct Config {
        double loadDelay = 1;   // seconds of real time
        double failureRate = 0; // 0 never fails, 1 always
        std::uint64_t seed = 1;
        std::vector<Promotion> promotions;
    };

    // <dataDir>/<relPath>. Throws DataError naming the file, line and JSON path.
    static std::vector<Promotion> readPromotions(const std::string& dataDir, const std::string& relPath);
    // From the settings "houseAds.promotions" (a file under dataDir), "houseAds.loadDelaySeconds"
    // and "houseAds.failureRate". Throws DataError.
    static Config configFrom(const Settings& settings, const std::string& dataDir, std::uint64_t seed);

    // Where a banner sits on its overlay canvas, in units of the 1280 x 720 reference (the
    // standard banner is 320 x 50): the game's screens keep this rectangle clear.
    static OverlayUi::Box bannerBox(AdPosition position);

    explicit HouseAdProvider(Config config);
    ~HouseAdProvider() override;

    void start(const std::string& appId) override;
    void create(AdvertId id, const AdvertSetup& setup) override;
    void load(AdvertId id) override;
    bool isLoaded(AdvertId id) const override;
    void show(AdvertId id) override;
    void destroy(AdvertId id) override;

    void beforeUpdate(World& world, float dt) override;

    // An interstitial on screen.
    bool isShowing(AdvertId id) const;
    // The advert's interface in the current scene, or nullptr.
    GameObject* overlay(AdvertId id) const;
    // The promotion a loaded or shown advert carries, or nullptr.
    const Promotion* promotion(AdvertId id) const;
    // What the close button and a touch on the promotion do.
    void close(AdvertId id);
    void touch(AdvertId id);

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };
    struct Advert {
        AdvertId id;
        AdvertSetup setup;
        State state = State::Idle;
        double readyAt = 0;
        bool willFail = false;
        int promotion = -1;
        Ref<GameObject> ui;
    };
    Advert* find(AdvertId id);
    const Advert* find(AdvertId id) const;
    void finishLoads();
    void putUp(Advert& a, World& world);
    void takeDown(Advert& a);
    bool wantsScreen(const Advert& a) const;

    Config config_;
    std::mt19937_64 random_;
    std::vector<Advert> adverts_;
    std::size_t nextPromotion_ = 0;
};

} // namespace zk
