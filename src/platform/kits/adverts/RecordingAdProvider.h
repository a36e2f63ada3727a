#pragma once
// An advert provider for tests and headless runs: it records every request and show, and its
// adverts load or fail as it is told. With `ready` set a load completes at once (Loaded is
// raised inside load()); with it clear a load stays pending, or fails at once with
// `failureMessage` when that is set. A show raises Opened; closeShown() raises Closed.
#include "platform/kits/adverts/AdvertProvider.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class RecordingAdProvider final : public AdvertProvider {
public:
    struct Call {
        std::string what;        // "create", "load", "show", "destroy"
        AdvertId advert;
        AdPlacement placement;
        std::string unitId;
        bool operator==(const Call&) const = default;
    };

    bool ready = true;
    std::string failureMessage;

    void create(AdvertId id, const AdvertSetup& setup) override;
    void load(AdvertId id) override;
    bool isLoaded(AdvertId id) const override;
    void show(AdvertId id) override;
    void destroy(AdvertId id) override;

    // Finishes every pending load as loaded.
    void finishLoads();
    // Closes the advert on screen, if any.
    void closeShown();

    const std::vector<Call>& calls() const { return calls_; }
    int count(std::string_view what, AdPlacement placement) const;
    void clear() { calls_.clear(); }

private:
    struct Advert {
        AdvertId id;
        AdvertSetup setup;
        bool loading = false;
        bool loaded = false;
    };
    Advert* find(AdvertId id);
    const Advert* find(AdvertId id) const;
    void record(const char* what, const Advert& a);

    std::vector<Advert> adverts_;
    std::vector<Call> calls_;
    AdvertId shown_;
};

} // namespace zk
