/*
 * Keeps lists of a world's live UI components and derives from them what is drawn, what a pointer
 * hits and which control acts. refresh() rebuilds the draw list from back to front; hit tests read
 * it from the other end, so what is seen on top is also what is clicked. Each frame beforeUpdate()
 * runs key shortcuts, then keyboard focus, then drags, then pointer presses and releases. A press
 * records a Hold tying a pointer to its control, and the release uses that hold to decide on a
 * click. Component callbacks can change the lists and holds, so state is settled before they are
 * called.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"

#include <algorithm>

namespace zk {
namespace {
// Adding twice leaves one entry, so a component is not drawn or asked twice. The order of first
// adding is kept, which later stable sorts rely on.
template <class T> void addOnce(std::vector<T*>& v, T& x) {
    if (std::find(v.begin(), v.end(), &x) == v.end()) v.push_back(&x);
}
template <class T> void drop(std::vector<T*>& v, T& x) { std::erase(v, &x); }

const Transform& rootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return *r;
}

int depthOf(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

// Pre-order of the hierarchy: a parent before its children, earlier siblings before later ones.
bool drawsBefore(const Transform* a, const Transform* b) {
    // Lifts the deeper of the two to the other's depth, then climbs both together until they are
    // siblings. For root/A/B against root/C, B is lifted to A, and A and C are compared by sibling
    // index.
    int da = depthOf(a), db = depthOf(b);
    const Transform *x = a, *y = b;
    for (; da > db; --da) x = x->parent();
    for (; db > da; --db) y = y->parent();
    if (x == y) return x == a && a != b; // one is the other's ancestor: the ancestor is first
    // Also ends when both have reached their roots, as both parents are then null; roots have no
    // sibling order here, so creation order decides.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (!x->parent()) return x->gameObject().creationOrder() < y->gameObject().creationOrder();
    return x->siblingIndex() < y->siblingIndex();
}

std::size_t componentIndex(const Component& c) {
    const auto& list = c.gameObject().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return i;
    return list.size();
}

Selectable* liveSelectableOn(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()))
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}
} // namespace

// The world must outlive this system, since the destructor calls back into it to unregister.
UiSystem::UiSystem(World& world) : world_(world) { world_.addSystem(this); }

UiSystem::~UiSystem() { world_.removeSystem(this); }

void UiSystem::add(Canvas& c) { addOnce(canvases_, c); }
void UiSystem::remove(Canvas& c) { drop(canvases_, c); }
void UiSystem::add(Graphic& g) { addOnce(graphics_, g); }
void UiSystem::remove(Graphic& g) { drop(graphics_, g); }
void UiSystem::add(Selectable& s) { addOnce(selectables_, s); }
void UiSystem::remove(Selectable& s) {
    drop(selectables_, s);
    // Forgetting the holds means a later release of those pointers finds nothing and makes no
    // click.
    std::erase_if(holds_, [&](const Hold& h) { return h.control.get() == &s; });
}
void UiSystem::add(SpriteRenderer& s) { addOnce(sprites_, s); }
void UiSystem::remove(SpriteRenderer& s) { drop(sprites_, s); }
void UiSystem::add(UiOverlay& o) { addOnce(overlays_, o); }
void UiSystem::remove(UiOverlay& o) { drop(overlays_, o); }
void UiSystem::add(KeyShortcut& k) { addOnce(shortcuts_, k); }
void UiSystem::remove(KeyShortcut& k) { drop(shortcuts_, k); }

void UiSystem::onSceneCleared(World&) {
    canvases_.clear();
    graphics_.clear();
    selectables_.clear();
    sprites_.clear();
    overlays_.clear();
    shortcuts_.clear();
    // The draw list and the placed overlays hold raw pointers to components, so they are emptied
    // along with the lists they came from.
    items_.clear();
    placed_.clear();
    shapes_.clear();
    holds_.clear();
}

// Reports pointer 0 only; a control held by another pointer alone is not returned.
Selectable* UiSystem::pressed() const {
    for (const Hold& h : holds_)
        if (h.pointer == 0) return h.control.get();
    return nullptr;
}

UiSystem::Hold* UiSystem::holdOf(int pointer) {
    for (Hold& h : holds_)
        if (h.pointer == pointer) return &h;
    return nullptr;
}

void UiSystem::refresh() {
    // Must come first: a canvas's index after this sort is the rank stored in the draw items
    // below.
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().creationOrder() < b->gameObject().creationOrder();
    });
    // Tints are set before drawColor() is read below, so the list carries this moment's control
    // states.
    for (Selectable* s : selectables_)
        if (Graphic* g = s->targetGraphic.get()) g->setTint(s->currentTint());

    items_.clear();
    for (Graphic* g : graphics_) {
        const Transform& root = rootOf(g->transform());
        int rank = -1;
        // Only a canvas on the hierarchy's root counts; one further down gives its graphics no
        // rank.
        for (std::size_t i = 0; i < canvases_.size(); ++i)
            if (&canvases_[i]->transform() == &root) rank = static_cast<int>(i);
        if (rank < 0) continue; // not under a live canvas
        DrawItem item;
        item.canvas = canvases_[static_cast<std::size_t>(rank)];
        item.graphic = g;
        item.image = dynamic_cast<Image*>(g);
        item.text = dynamic_cast<Text*>(g);
        item.rect = g->screenRect();
        item.color = g->drawColor();
        item.canvasRank = rank;
        items_.push_back(item);
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.canvasRank != b.canvasRank) return a.canvasRank < b.canvasRank;
        const Transform *ta = &a.graphic->transform(), *tb = &b.graphic->transform();
        // Graphics on one object draw in the order of its components.
        if (ta == tb) return componentIndex(*a.graphic) < componentIndex(*b.graphic);
        return drawsBefore(ta, tb);
    });
}

const std::vector<UiSystem::DrawItem>& UiSystem::drawList() {
    refresh();
    return items_;
}

// Works on canvases_ and items_ as the last refresh() left them; overlays() calls refresh() first.
// Each result's `before` is an index into items_: the overlay belongs in front of the items below
// that index, and items_.size() puts it over everything.
const std::vector<UiSystem::PlacedOverlay>& UiSystem::placedOverlays() {
    // Stable: within one order the list keeps the order the overlays were enabled in.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const UiOverlay* a, const UiOverlay* b) { return a->overlayOrder() < b->overlayOrder(); });
    placed_.clear();
    for (const UiOverlay* o : overlays_) {
        const Transform& at = o->transform();
        const Transform& root = rootOf(at);
        const auto canvas = std::find_if(canvases_.begin(), canvases_.end(),
                                         [&](const Canvas* c) { return &c->transform() == &root; });
        if (canvas == canvases_.end()) {
            // Without any Canvas on its root the overlay is tied to no graphic and goes on top of
            // all.
            if (!root.gameObject().getComponent<Canvas>()) placed_.push_back({o, items_.size()});
            continue; // a disabled canvas shows nothing of what it holds
        }
        const int rank = static_cast<int>(canvas - canvases_.begin());
        // The list runs in the hierarchy's pre-order, so the overlay's object and everything under
        // it come in one run: the overlay goes right after that run.
        const auto after = std::partition_point(items_.begin(), items_.end(), [&](const DrawItem& item) {
            // True for everything drawn up to the end of the overlay's subtree, false after it, as
            // the binary search requires. If the subtree's graphics are items 3 to 5, the result
            // is 6.
            if (item.canvasRank != rank) return item.canvasRank < rank;
            const Transform* t = &item.graphic->transform();
            return t->isChildOf(at) || drawsBefore(t, &at); // itself included
        });
        placed_.push_back({o, static_cast<std::size_t>(after - items_.begin())});
    }
    // Orders by place in the draw list first; overlays at the same place keep their overlayOrder()
    // sequence.
    std::stable_sort(placed_.begin(), placed_.end(),
                     [](const PlacedOverlay& a, const PlacedOverlay& b) { return a.before < b.before; });
    return placed_;
}

const UiShapes& UiSystem::overlays(int width, int height) {
    refresh();
    shapes_.clear();
    for (const PlacedOverlay& p : placedOverlays())
        p.overlay->addShapes(shapes_, static_cast<float>(width), static_cast<float>(height));
    return shapes_;
}

UiSystem::Hit UiSystem::hitTest(Vec2 pixel) {
    refresh();
    // The topmost raycast target under the pixel ends the search, even when no control is found
    // for it: a plain panel blocks the button behind it, and the hit then has a graphic but no
    // selectable.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->rect.contains(pixel)) continue;
        Hit hit;
        hit.graphic = it->graphic;
        // Climbs from the graphic to the nearest object with an enabled control, so a label on a
        // button hits the button. A disabled control is passed over and one higher up can take the
        // hit.
        for (const Transform* t = &it->graphic->transform(); t && !hit.selectable; t = t->parent())
            hit.selectable = liveSelectableOn(t->gameObject());
        return hit;
    }
    return {};
}

void UiSystem::press(int pointer, Vec2 pixel) {
    Selectable* s = hitTest(pixel).selectable;
    if (!s || !s->isInteractable()) return;
    // A pointer has at most one hold, so a second press without a release replaces the control.
    // The hold is stored before the callback, so that a remove() during it finds the hold to drop.
    if (Hold* h = holdOf(pointer)) h->control = s;
    else holds_.push_back({pointer, s});
    s->pressed_ = true;
    world_.guarded(*s, "onPointerDown", [&] { s->onPointerDown(pixel); });
}

void UiSystem::release(int pointer, Vec2 pixel) {
    Hold* h = holdOf(pointer);
    if (!h) return;
    // Read before the erase below, after which h no longer points at this hold.
    Selectable* s = h->control.get();
    std::erase_if(holds_, [&](const Hold& other) { return other.pointer == pointer; });
    if (!s) return;
    // Another finger on the same control still holds it down.
    s->pressed_ = std::any_of(holds_.begin(), holds_.end(),
                              [&](const Hold& other) { return other.control.get() == s; });
    // Hit tested afresh at the release point: a pointer that slid off the control, or a control
    // covered since, gives no click.
    if (hitTest(pixel).selectable == s && s->isInteractable()) world_.guarded(*s, "onClick", [&] { s->onPointerClick(); });
}

Selectable* UiSystem::focused() const { return focus_.get(); }

void UiSystem::focusNext() {
    focusOrder_.clear();
    for (Selectable* s : selectables_) {
        if (!s->isActiveAndEnabled() || !s->isInteractable()) continue;
        // A control whose centre is covered or not on a live canvas is left out, so focus stays on
        // controls that click() could reach.
        if (hitTest(s->screenRect().center()).selectable == s) focusOrder_.push_back(s);
    }
    if (focusOrder_.empty()) {
        focus_.reset();
        return;
    }
    std::sort(focusOrder_.begin(), focusOrder_.end(), [](const Selectable* a, const Selectable* b) {
        const Vec2 pa = a->screenRect().center(), pb = b->screenRect().center();
        if (std::fabs(pa.y - pb.y) > 4) return pa.y > pb.y; // higher on screen first
        return pa.x < pb.x;
    });
    // Steps to the next control and wraps: with A, B, C in order, B leads to C and C to A. No
    // focus yet, or one no longer in the list, starts at A.
    auto it = std::find(focusOrder_.begin(), focusOrder_.end(), focus_.get());
    focus_ = (it == focusOrder_.end() || ++it == focusOrder_.end()) ? focusOrder_.front() : *it;
}

bool UiSystem::canClick(const Selectable& s) {
    if (!s.isInteractable()) return false;
    // A panel parked off screen (a dialog waiting to slide in) is out of a finger's reach.
    const Vec2 at = s.screenRect().center();
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Half-open like Rect::contains: on a screen 800 wide, x = 799 is inside and 800 is not.
    if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) return false;
    return hitTest(at).selectable == &s;
}

void UiSystem::pressShortcuts() {
    if (shortcuts_.empty()) return;
    // One press, one action: the control drawn on top among those that could be clicked, or
    // else the first binding of an object without a control.
    struct Pick {
        Key key;
        KeyShortcut* shortcut;
        std::size_t rank; // place of the control's graphic in the draw order, bottom first
    };
    // Picks are gathered before any action runs, because an action may enable or disable shortcuts
    // and so change shortcuts_ during the loop. It also keeps a dialog opened by this press from
    // answering the same press.
    std::vector<Pick> picks;
    bool drawn = false;
    for (KeyShortcut* k : shortcuts_) {
        if (!k->isActiveAndEnabled() || !k->firedThisFrame()) continue;
        const Key key = k->boundKey();
        Selectable* s = liveSelectableOn(k->gameObject());
        std::size_t rank = 0;
        if (s) {
            if (!canClick(*s)) continue;
            if (!drawn) {
                refresh();
                drawn = true;
            }
            const Graphic* g = s->targetGraphic.get();
            for (std::size_t i = 0; i < items_.size(); ++i)
                if (items_[i].graphic == g) rank = i + 1;
        }
        auto it = std::find_if(picks.begin(), picks.end(), [&](const Pick& p) { return p.key == key; });
        if (it == picks.end()) picks.push_back({key, k, rank});
        else if (rank > it->rank) *it = {key, k, rank};
    }
    for (const Pick& p : picks) {
        if (Selectable* s = liveSelectableOn(p.shortcut->gameObject())) {
            // Checked again, since the action of an earlier pick may have disabled or covered this
            // control.
            if (canClick(*s)) click(s->gameObject());
        } else if (p.shortcut->isActiveAndEnabled()) {
            p.shortcut->onKey.invoke(*p.shortcut, "onKey");
        }
    }
}

void UiSystem::beforeUpdate(World&, float) {
    pressShortcuts();
    if (Input::getKeyDown(Key::Tab)) focusNext();
    if (Input::getKeyDown(Key::Return)) {
        // Return without a usable focus takes the first control in order and clicks it at once; if
        // there is none, focus_ stays empty and nothing is clicked.
        if (!focus_ || !focus_->isActiveAndEnabled()) focusNext();
        if (Selectable* f = focus_.get()) click(f->gameObject());
    }
    const std::vector<PointerEdge>& edges = Input::pointerEdges();
    if (edges.empty() && holds_.empty()) return;
    // A control held since an earlier frame is dragged where its pointer is now, before this
    // frame's presses and releases (a release ends the drag where the pointer came up).
    for (std::size_t i = 0; i < holds_.size(); ++i) {
        const int pointer = holds_[i].pointer;
        Selectable* s = holds_[i].control.get();
        // Any edge counts, down or up, so a pointer that changed state this frame gets no drag
        // from this loop.
        const bool pressedNow = std::any_of(edges.begin(), edges.end(),
                                            [&](const PointerEdge& e) { return e.pointer == pointer; });
        Vec2 at;
        if (s && !pressedNow && Input::pointerHeld(pointer, at) && s->isInteractable())
            world_.guarded(*s, "onDrag", [&] { s->onDrag(at); });
    }
    // Edges are taken in order, so a tap that goes down and up within one frame still makes a full
    // click.
    for (const PointerEdge& e : edges) {
        if (e.down) press(e.pointer, e.position);
        else release(e.pointer, e.position);
    }
}

// Plays a whole press and release at the control's centre, under the same rules as a pointer.
// Returns true only when onPointerClick was called; the checks before the press log why they
// refuse.
bool UiSystem::click(GameObject& object) {
    Selectable* s = liveSelectableOn(object);
    if (!s) {
        Log::warn("UI click: '{}' has no enabled control", object.path());
        return false;
    }
    if (!s->isInteractable()) {
        Log::warn("UI click: '{}' is not interactable", object.path());
        return false;
    }
    const Vec2 at = s->screenRect().center();
    const Hit hit = hitTest(at);
    if (hit.selectable != s) {
        if (hit.graphic)
            Log::warn("UI click: '{}' is covered by '{}'", object.path(), hit.graphic->gameObject().path());
        else
            Log::warn("UI click: '{}' is not on a live canvas", object.path());
        return false;
    }
    // No Hold is made here, so the pressed state is set and cleared by hand around the callback.
    s->pressed_ = true;
    world_.guarded(*s, "onPointerDown", [&] { s->onPointerDown(at); });
    s->pressed_ = false;
    // onPointerDown may have switched the control off, in which case the click is dropped.
    if (!s->isInteractable()) return false;
    world_.guarded(*s, "onClick", [&] { s->onPointerClick(); });
    return true;
}

bool UiSystem::click(std::string_view nameOrPath) {
    GameObject* o = world_.find(nameOrPath);
    if (!o) {
        Log::warn("UI click: no active object '{}'", nameOrPath);
        return false;
    }
    return click(*o);
}

} // namespace zk
