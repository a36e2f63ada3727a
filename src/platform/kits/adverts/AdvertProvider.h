#pragma once
// Where adverts come from: the advert service hands each request to its provider. A provider
// loads adverts its own way (the house-ads provider reads the game's promotions; tests record)
// and tells the service what happened through AdvertService::raise, on the main thread.
#include "platform/kits/adverts/AdvertTypes.h"

#include <string>

namespace zk {

class AdvertService;

class AdvertProvider {
public:
    virtual ~AdvertProvider() = default;
    // The game's identifier at the advertising service; adverts may be asked for before it.
    virtual void start(const std::string& appId) { (void)appId; }
    // A new advert for the placement, not yet loading.
    virtual void create(AdvertId id, const AdvertSetup& setup) = 0;
    // Starts loading; the provider raises Loaded or FailedToLoad when it knows.
    virtual void load(AdvertId id) = 0;
    virtual bool isLoaded(AdvertId id) const = 0;
    // Shows a loaded advert and returns at once; Opened, Closed and LeftApplication follow.
    virtual void show(AdvertId id) = 0;
    virtual void destroy(AdvertId id) = 0;
};

} // namespace zk
