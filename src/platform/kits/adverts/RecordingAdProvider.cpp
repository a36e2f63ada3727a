/*
 * Stands in for a real advert source: it logs each request and raises events on demand. Requests
 * arrive from AdvertService, are logged by record(), and are answered through
 * AdvertService::raise, either inside the call or later from finishLoads() and closeShown(). Flags
 * and shown_ are updated before an event is raised, so handlers see the new state and may call
 * back in.
 */
#include "platform/kits/adverts/RecordingAdProvider.h"

#include "platform/kits/adverts/AdvertService.h"

#include <algorithm>

namespace zk {

void RecordingAdProvider::create(AdvertId id, const AdvertSetup& setup) {
    adverts_.push_back({id, setup});
    record("create", adverts_.back());
}

void RecordingAdProvider::load(AdvertId id) {
    Advert* a = find(id);
    if (!a) return;
    record("load", *a);
    a->loaded = false;
    a->loading = true;
    // ready wins over failureMessage. With neither set the advert stays loading until
    // finishLoads(). Nothing touches a after the raise, since a handler may have destroyed the
    // advert.
    if (ready) {
        a->loading = false;
        a->loaded = true;
        AdvertService::instance().raise(id, AdEvent::Loaded);
    } else if (!failureMessage.empty()) {
        a->loading = false;
        AdvertService::instance().raise(id, AdEvent::FailedToLoad, failureMessage);
    }
}

bool RecordingAdProvider::isLoaded(AdvertId id) const {
    const Advert* a = find(id);
    return a && a->loaded;
}

// Does not ask whether the advert is loaded, and leaves the loaded flag set. Only the latest
// advert shown is remembered for closeShown().
void RecordingAdProvider::show(AdvertId id) {
    Advert* a = find(id);
    if (!a) return;
    record("show", *a);
    shown_ = id;
    AdvertService::instance().raise(id, AdEvent::Opened);
}

void RecordingAdProvider::destroy(AdvertId id) {
    auto it = std::find_if(adverts_.begin(), adverts_.end(), [id](const Advert& a) { return a.id == id; });
    if (it == adverts_.end()) return;
    record("destroy", *it);
    adverts_.erase(it);
    // A destroyed advert can no longer be closed, so closeShown() then raises nothing.
    if (shown_ == id) shown_ = {};
}

void RecordingAdProvider::finishLoads() {
    // Ids are gathered first because a handler may create or destroy adverts, which would upset a
    // walk over adverts_.
    std::vector<AdvertId> done;
    for (Advert& a : adverts_)
        if (a.loading) {
            a.loading = false;
            a.loaded = true;
            done.push_back(a.id);
        }
    for (AdvertId id : done) AdvertService::instance().raise(id, AdEvent::Loaded);
}

void RecordingAdProvider::closeShown() {
    const AdvertId id = shown_;
    // Cleared before Closed is raised, so an advert that a handler shows in response stays
    // remembered.
    shown_ = {};
    if (id) AdvertService::instance().raise(id, AdEvent::Closed);
}

int RecordingAdProvider::count(std::string_view what, AdPlacement placement) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.what == what && c.placement == placement;
    }));
}

RecordingAdProvider::Advert* RecordingAdProvider::find(AdvertId id) {
    for (Advert& a : adverts_)
        if (a.id == id) return &a;
    return nullptr;
}

const RecordingAdProvider::Advert* RecordingAdProvider::find(AdvertId id) const {
    for (const Advert& a : adverts_)
        if (a.id == id) return &a;
    return nullptr;
}

void RecordingAdProvider::record(const char* what, const Advert& a) {
    // Placement and unit id are copied into the call, so the log can still be counted after the
    // advert is destroyed.
    calls_.push_back({what, a.id, a.setup.placement, a.setup.unitId});
}

} // namespace zk
