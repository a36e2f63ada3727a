/*
 * Keeps the list of live adverts with their handlers and passes each request on to the current
 * provider. Requests go down by id, and the outcome comes back through raise(), which calls the
 * handlers stored here. Both directions look the id up first, so a call or event for an id no
 * longer listed stops here. Pointers from find() hold only until adverts_ changes.
 */
#include "platform/kits/adverts/AdvertService.h"

#include "platform/kits/adverts/AdvertProvider.h"

#include <algorithm>

namespace zk {

const char* adPlacementName(AdPlacement p) {
    switch (p) {
    case AdPlacement::Banner: return "banner";
    case AdPlacement::Interstitial: return "interstitial";
    }
    return "?";
}

const char* adEventName(AdEvent e) {
    switch (e) {
    case AdEvent::Loaded: return "loaded";
    case AdEvent::FailedToLoad: return "failed to load";
    case AdEvent::Opened: return "opened";
    case AdEvent::Closed: return "closed";
    case AdEvent::LeftApplication: return "left application";
    }
    return "?";
}

AdvertService& AdvertService::instance() {
    static AdvertService service;
    return service;
}

void AdvertService::setProvider(std::shared_ptr<AdvertProvider> provider) {
    // The old provider is told to destroy its adverts while it is still installed. The new one
    // then begins with an empty list and hears the app id only if start() has already been given
    // one.
    if (provider_)
        for (const Entry& e : adverts_) provider_->destroy(e.id);
    adverts_.clear();
    provider_ = std::move(provider);
    if (provider_ && !appId_.empty()) provider_->start(appId_);
}

void AdvertService::start(const std::string& appId) {
    if (appId == appId_) return;
    appId_ = appId;
    if (provider_) provider_->start(appId_);
}

AdvertId AdvertService::create(const AdvertSetup& setup) {
    // Counting starts at 1, so no advert gets the id 0 that AdvertId treats as none.
    const AdvertId id{nextId_++};
    adverts_.push_back({id, setup, {}});
    if (provider_) provider_->create(id, setup);
    return id;
}

void AdvertService::load(AdvertId id) {
    if (provider_ && find(id)) provider_->load(id);
}

bool AdvertService::isLoaded(AdvertId id) const { return provider_ && find(id) && provider_->isLoaded(id); }

void AdvertService::show(AdvertId id) {
    if (provider_ && find(id)) provider_->show(id);
}

void AdvertService::destroy(AdvertId id) {
    auto it = std::find_if(adverts_.begin(), adverts_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == adverts_.end()) return;
    // Erased before the provider is told, so an event raised during its destroy() finds no entry
    // and reaches no handler.
    adverts_.erase(it);
    if (provider_) provider_->destroy(id);
}

bool AdvertService::exists(AdvertId id) const { return find(id) != nullptr; }

void AdvertService::subscribe(AdvertId id, AdEvent event, Handler handler) {
    if (Entry* e = find(id)) e->handlers.emplace_back(event, std::move(handler));
}

void AdvertService::raise(AdvertId id, AdEvent event, std::string message) {
    const Entry* e = find(id);
    if (!e) return;
    // A copy: a handler may destroy the advert or request another.
    const auto handlers = e->handlers;
    // From here on only local copies are used, since the first handler may already have
    // invalidated e.
    const AdEventArgs args{id, event, std::move(message)};
    for (const auto& [ev, h] : handlers)
        if (ev == event) h(args);
}

AdvertService::Entry* AdvertService::find(AdvertId id) {
    for (Entry& e : adverts_)
        if (e.id == id) return &e;
    return nullptr;
}

const AdvertService::Entry* AdvertService::find(AdvertId id) const {
    for (const Entry& e : adverts_)
        if (e.id == id) return &e;
    return nullptr;
}

} // namespace zk
