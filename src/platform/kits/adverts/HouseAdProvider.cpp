/*
 * Serves the game's own promotions as adverts, each a small state machine. load() sets a deadline
 * and decides the outcome, and beforeUpdate() finishes loads that are due and then builds the
 * interface of adverts that want the screen. Banners want it while Loaded, interstitials only
 * between show() and close(). Clicks come back by advert id through the service into touch() and
 * close(), which raise the matching events. State is changed before an event is raised, because
 * handlers may call straight back in.
 */
#include "platform/kits/adverts/HouseAdProvider.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/OverlayUi.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>

namespace zk {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

// The interface's buttons reach the provider through the service, so a click that comes after
// the provider was replaced finds nothing instead of a dangling pointer.
HouseAdProvider* installed() { return dynamic_cast<HouseAdProvider*>(AdvertService::instance().provider()); }

void touchAdvert(AdvertId id) {
    if (HouseAdProvider* p = installed()) p->touch(id);
}

void closeAdvert(AdvertId id) {
    if (HouseAdProvider* p = installed()) p->close(id);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts exactly "#rrggbb" in either letter case and leaves out untouched on failure, so the
// caller's default colour survives. For "#1f6fd1" the pairs are 31, 111 and 209, giving about
// 0.12, 0.44 and 0.82 after dividing by 255.
bool parseColor(const std::string& s, Color& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    float rgb[3];
    for (int k = 0; k < 3; ++k) {
        // Pair k sits at characters 1 + 2k and 2 + 2k: 1 and 2, then 3 and 4, then 5 and 6.
        const int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        rgb[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {rgb[0], rgb[1], rgb[2], 1};
    return true;
}

} // namespace

// Anchor and pivot are the same point in each case, so the banner lies flush against its edge or
// corner with no offset. On a canvas 1280 wide, Top and Bottom cover x from 480 to 800. FullScreen
// makes no sense for a banner and gets the top left corner, like TopLeft.
OverlayUi::Box HouseAdProvider::bannerBox(AdPosition position) {
    const Vec2 size{320, 50};
    switch (position) {
    case AdPosition::Top: return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, size};
    case AdPosition::Bottom: return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, size};
    case AdPosition::TopLeft:
    case AdPosition::FullScreen: break;
    }
    return {{0, 1}, {0, 1}, {0, 1}, {0, 0}, size};
}

// Collects the problems of all entries and throws them together, so a data file can be mended in
// one pass. Only a missing or wrongly typed list stops the reading at once. An empty array is
// accepted; every load then fails for want of promotions.
std::vector<HouseAdProvider::Promotion> HouseAdProvider::readPromotions(const std::string& dataDir,
                                                                         const std::string& relPath) {
    const auto doc = SceneFile::read(dataDir, relPath);
    std::vector<DataIssue> issues;
    auto issue = [&](const JsonValue& at, std::string path, std::string message) {
        issues.push_back({doc->file, at.pos.line, at.pos.column, std::move(path), std::move(message)});
    };
    const JsonValue* list = doc->root.get("promotions");
    if (!doc->root.isObject() || !list || !list->isArray())
        throw DataError(DataIssue{doc->file, doc->root.pos.line, doc->root.pos.column, "promotions",
                                  "expected an array of promotions"});
    std::vector<Promotion> out;
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        const JsonValue& p = list->items[i];
        const std::string path = fmt::format("promotions[{}]", i);
        if (!p.isObject()) {
            issue(p, path, fmt::format("expected an object, got {}", p.typeName()));
            continue;
        }
        Promotion promo;
        // Leaves the field as it was when the key is absent or not a string, and reports absence
        // only for required keys.
        auto text = [&](const char* key, bool required, std::string& into) {
            const JsonValue* v = p.get(key);
            if (!v) {
                if (required) issue(p, path + "." + key, "missing");
                return;
            }
            if (!v->isString()) issue(*v, path + "." + key, fmt::format("expected a string, got {}", v->typeName()));
            else into = v->string;
        };
        text("title", true, promo.title);
        text("text", false, promo.text);
        text("url", true, promo.url);
        // Runs only on a string; a missing or wrongly typed url has been reported just above and
        // would otherwise be listed twice.
        if (const JsonValue* url = p.get("url"); url && url->isString() && !AndroidBridge::isOpenable(url->string))
            issue(*url, path + ".url", "expected an http, https or mailto address");
        if (const JsonValue* c = p.get("color")) {
            if (!c->isString() || !parseColor(c->string, promo.color))
                issue(*c, path + ".color", "expected a colour \"#rrggbb\"");
        }
        if (const JsonValue* t = p.get("title"); t && t->isString() && t->string.empty())
            issue(*t, path + ".title", "must not be empty");
        // Entries with issues are added too, which does no harm because the throw below discards
        // the whole list.
        out.push_back(std::move(promo));
    }
    if (!issues.empty()) throw DataError(std::move(issues));
    return out;
}

HouseAdProvider::Config HouseAdProvider::configFrom(const Settings& settings, const std::string& dataDir,
                                                    std::uint64_t seed) {
    Config c;
    c.loadDelay = settings.number("houseAds.loadDelaySeconds", 0, 600);
    c.failureRate = settings.number("houseAds.failureRate", 0, 1);
    c.promotions = readPromotions(dataDir, settings.text("houseAds.promotions"));
    c.seed = seed;
    return c;
}

// The seed is read from config_, not from the moved-from parameter. This relies on config_ being
// declared before random_, as members are initialised in declaration order.
HouseAdProvider::HouseAdProvider(Config config) : config_(std::move(config)), random_(config_.seed) {}

// Takes the interfaces down without raising Closed.
HouseAdProvider::~HouseAdProvider() {
    for (Advert& a : adverts_) takeDown(a);
}

void HouseAdProvider::start(const std::string& appId) {
    Log::debug("house adverts started for '{}' with {} promotion(s)", appId, config_.promotions.size());
}

void HouseAdProvider::create(AdvertId id, const AdvertSetup& setup) {
    Advert a;
    a.id = id;
    a.setup = setup;
    adverts_.push_back(std::move(a));
}

void HouseAdProvider::load(AdvertId id) {
    Advert* a = find(id);
    if (!a) return;
    // Loading again removes what the previous load put on screen; the advert then has no promotion
    // until this load succeeds.
    takeDown(*a);
    a->state = State::Loading;
    a->readyAt = Time::realtimeAsDouble() + config_.loadDelay;
    // Drawn now, not when the load ends, so the outcome does not hang on frame timing.
    const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
    // The roll lies in [0, 1), so a failureRate of 0 never fails and 1 always does. It is drawn
    // even when there are no promotions, so each accepted load uses the generator in the same way.
    a->willFail = config_.promotions.empty() || roll < config_.failureRate;
    a->promotion = -1;
}

bool HouseAdProvider::isLoaded(AdvertId id) const {
    const Advert* a = find(id);
    return a && a->state == State::Loaded;
}

void HouseAdProvider::show(AdvertId id) {
    Advert* a = find(id);
    if (!a || a->state != State::Loaded) return;
    if (a->setup.placement == AdPlacement::Banner) return; // a banner shows itself once loaded
    World* w = world();
    // The state is still Loaded here, so show() can be tried again once there is a world.
    if (!w) {
        Log::warn("house adverts: no world to show the interstitial in");
        return;
    }
    // Leaving Loaded makes isLoaded() false from now on and turns a second show() into a no-op.
    a->state = State::Showing;
    putUp(*a, *w);
    AdvertService::instance().raise(id, AdEvent::Opened);
}

void HouseAdProvider::destroy(AdvertId id) {
    auto it = std::find_if(adverts_.begin(), adverts_.end(), [id](const Advert& a) { return a.id == id; });
    if (it == adverts_.end()) return;
    // Must come before the erase: the entry holds the only reference kept here to the interface,
    // which would otherwise stay on screen.
    takeDown(*it);
    adverts_.erase(it);
}

void HouseAdProvider::beforeUpdate(World& world, float dt) {
    (void)dt;
    // Loads finish first, so a banner that becomes ready now is drawn in this same update. The
    // deadline is on the real-time clock, which is why dt plays no part.
    finishLoads();
    // A reference left empty by a scene change makes the advert's interface be built again in the
    // new world, with no second Opened. putUp() raises no events, so adverts_ cannot change during
    // this walk.
    for (Advert& a : adverts_)
        if (wantsScreen(a) && !a.ui) putUp(a, world);
}

bool HouseAdProvider::isShowing(AdvertId id) const {
    const Advert* a = find(id);
    return a && a->state == State::Showing;
}

GameObject* HouseAdProvider::overlay(AdvertId id) const {
    const Advert* a = find(id);
    return a ? a->ui.get() : nullptr;
}

// The pointer leads into config_, so it must not be kept beyond the provider's life.
const HouseAdProvider::Promotion* HouseAdProvider::promotion(AdvertId id) const {
    const Advert* a = find(id);
    if (!a || a->promotion < 0) return nullptr;
    return &config_.promotions[static_cast<std::size_t>(a->promotion)];
}

void HouseAdProvider::close(AdvertId id) {
    Advert* a = find(id);
    // Only interstitials reach Showing, so this ignores banners, and a second click on the close
    // button raises no second Closed.
    if (!a || a->state != State::Showing) return;
    a->state = State::Shown;
    takeDown(*a);
    AdvertService::instance().raise(id, AdEvent::Closed);
}

void HouseAdProvider::touch(AdvertId id) {
    Advert* a = find(id);
    // A click can arrive after the advert has left the screen, for instance when it is being
    // loaded again; it then opens nothing.
    if (!a || !wantsScreen(*a) || a->promotion < 0) return;
    // The address and the placement are copied before the first event, since a handler may destroy
    // the advert or replace the provider. Nothing after that reads a or a member.
    const std::string url = config_.promotions[static_cast<std::size_t>(a->promotion)].url;
    const bool banner = a->setup.placement == AdPlacement::Banner;
    AdvertService& ads = AdvertService::instance();
    // A touched banner opens and closes around the visit, as network banners report it; an
    // interstitial stays up until closed.
    if (banner) ads.raise(id, AdEvent::Opened);
    AndroidBridge::openUrl(url);
    ads.raise(id, AdEvent::LeftApplication);
    if (banner) ads.raise(id, AdEvent::Closed);
}

HouseAdProvider::Advert* HouseAdProvider::find(AdvertId id) {
    for (Advert& a : adverts_)
        if (a.id == id) return &a;
    return nullptr;
}

const HouseAdProvider::Advert* HouseAdProvider::find(AdvertId id) const {
    for (const Advert& a : adverts_)
        if (a.id == id) return &a;
    return nullptr;
}

void HouseAdProvider::finishLoads() {
    const double now = Time::realtimeAsDouble();
    struct Outcome {
        AdvertId id;
        bool loaded;
    };
    std::vector<Outcome> done;
    for (Advert& a : adverts_) {
        if (a.state != State::Loading || now < a.readyAt) continue;
        if (a.willFail) {
            a.state = State::Failed;
        } else {
            a.state = State::Loaded;
            // With three promotions successive loads get 0, 1, 2, 0. Failed loads do not use up a
            // turn. The remainder never divides by zero, because load() marks every load as
            // failing when the list is empty.
            a.promotion = static_cast<int>(nextPromotion_++ % config_.promotions.size());
        }
        done.push_back({a.id, a.state == State::Loaded});
    }
    // Raised after the walk: a handler may destroy adverts or ask for new ones.
    for (const Outcome& o : done)
        AdvertService::instance().raise(o.id, o.loaded ? AdEvent::Loaded : AdEvent::FailedToLoad,
                                        o.loaded ? std::string()
                                                 : (config_.promotions.empty() ? "No promotions to show" : "No fill"));
}

bool HouseAdProvider::wantsScreen(const Advert& a) const {
    if (a.setup.placement == AdPlacement::Banner) return a.state == State::Loaded;
    return a.state == State::Showing;
}

// Builds the interface for the advert's current promotion and keeps its root in a.ui. The click
// handlers capture the id by value, not the Advert, because entries of adverts_ move when others
// are added or erased.
void HouseAdProvider::putUp(Advert& a, World& world) {
    if (a.promotion < 0) return;
    const Promotion& p = config_.promotions[static_cast<std::size_t>(a.promotion)];
    const AdvertId id = a.id;
    if (a.setup.placement == AdPlacement::Banner) {
        GameObject& root = OverlayUi::canvas(world, "HouseAdBanner", OverlayUi::kBannerOrder);
        Button& b = OverlayUi::button(root, "Banner", bannerBox(a.setup.position), p.color, p.title,
                                      [id] { touchAdvert(id); });
        // Child 0 is the caption that OverlayUi::button() has just made. Its size of 28 is lowered
        // for the banner, where the label's margin leaves 34 of the 50 units of height.
        b.gameObject().transform().child(0)->gameObject().getComponent<Text>()->fontSize = 22;
        a.ui = root;
        return;
    }
    GameObject& root = OverlayUi::canvas(world, "HouseAdInterstitial", OverlayUi::kInterstitialOrder);
    // The shade fills the canvas and catches the pointer, so touches beside the card do not reach
    // the game's screens.
    GameObject& shade = OverlayUi::panel(root, "Shade", OverlayUi::fill(), {0.02f, 0.03f, 0.05f, 0.92f});
    Button& promo = OverlayUi::button(shade, "Promotion", {.size = {860, 460}}, p.color, "", [id] { touchAdvert(id); });
    GameObject& card = promo.gameObject();
    // The caption child holds the title; the body goes under it.
    Text* title = card.transform().child(0)->gameObject().getComponent<Text>();
    title->text = p.title;
    title->fontSize = 56;
    title->setAlignment(TextAnchor::UpperCenter);
    // Centred 40 below the middle of the 460 high card, the body runs from 90 above the middle to
    // 170 below it, which leaves the top 140 units for the title.
    GameObject& body = OverlayUi::panel(card, "Body", {.position = {0, -40}, .size = {780, 260}}, {0, 0, 0, 0});
    // Lets touches on the body fall through to the promotion button behind it; the label inside
    // ignores the pointer already.
    body.getComponent<Image>()->raycastTarget = false;
    OverlayUi::label(body, "Text", p.text, 32, kWhite);
    Button& close = OverlayUi::button(shade, "Close", {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72}},
                                      {0.2f, 0.2f, 0.22f, 1}, "X", [id] { closeAdvert(id); });
    close.gameObject().addComponent<KeyShortcut>()->key = "escape"; // back closes it, as on a phone
    a.ui = root;
}

// Does nothing for an advert without an interface, and does not queue an object for destruction
// twice. Callers must also change the state or erase the advert, or the next beforeUpdate() would
// put the interface up again.
void HouseAdProvider::takeDown(Advert& a) {
    if (GameObject* o = a.ui.get())
        if (!o->isDestroyQueued()) o->world().destroy(*o);
    a.ui.reset();
}

} // namespace zk
