#pragma once
// The advert service: banner and interstitial adverts, their loading and showing, and their
// five events (loaded, failed to load, opened, closed, left application), over a pluggable
// provider.
//
// Lifetime: one service for the process, so adverts outlive scene loads, as players expect a
// banner to stay up across screens. Adverts live from create() to destroy(); an id that was
// destroyed is inert (every call on it does nothing, isLoaded is false). Without a provider
// adverts never load. Changing the provider forgets the adverts of the old one.
// Main thread only: providers raise their events there, handlers run inside raise().
#include "platform/kits/adverts/AdvertTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class AdvertProvider;

class AdvertService {
public:
    using Handler = std::function<void(const AdEventArgs&)>;

    static AdvertService& instance();

    void setProvider(std::shared_ptr<AdvertProvider> provider);
    AdvertProvider* provider() const { return provider_.get(); }

    // Starts the advertising service for the game's identifier (the provider hears of it; a
    // provider set later hears of it when set). Asking again with the same id does nothing.
    void start(const std::string& appId);
    const std::string& appId() const { return appId_; }

    AdvertId create(const AdvertSetup& setup);
    // Loads with the default request.
    void load(AdvertId id);
    bool isLoaded(AdvertId id) const;
    void show(AdvertId id);
    void destroy(AdvertId id);
    bool exists(AdvertId id) const;
    std::size_t advertCount() const { return adverts_.size(); }

    // Handlers for one advert's event; they go with the advert.
    void subscribe(AdvertId id, AdEvent event, Handler handler);

    // Provider side: an advert's event happened. Unknown (destroyed) adverts are ignored.
    void raise(AdvertId id, AdEvent event, std::string message = {});

private:
    struct Entry {
        AdvertId id;
        AdvertSetup setup;
        std::vector<std::pair<AdEvent, Handler>> handlers;
    };
    Entry* find(AdvertId id);
    const Entry* find(AdvertId id) const;

    std::shared_ptr<AdvertProvider> provider_;
    std::string appId_;
    std::vector<Entry> adverts_;
    std::uint64_t nextId_ = 1;
};

} // namespace zk
