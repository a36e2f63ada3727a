/*
 * Keeps a scene's objects and moves them through their life. Creation links an object to its
 * parent and tag list, then wakes its components, either at once or together when a construction
 * batch closes. A woken behaviour waits in two side lists until update() merges it into the sorted
 * update list and starts it. Destruction is merely queued during the frame; endFrame() runs the
 * callbacks and frees the memory. The object list and the update list both stay sorted by creation
 * order, within execution order for the latter, and the binary searches here rely on that.
 */
#include "platform/core/World.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <unordered_map>

namespace zk {
namespace {
// The world constructed last. The destructor resets it only if it still names the world being
// destroyed, so an older world going away leaves a newer one current.
World* currentWorld = nullptr;
constexpr double kFixedStep = 0.02;
constexpr int kMaxFixedSteps = 8; // a long frame is dropped rather than spiralling
// The behaviour lists run to thousands in a battle, each behaviour apart in memory: the loops
// fetch this many ahead of their turn.
constexpr std::size_t kFetchAhead = 8;

// Index in the upper half, generation in the lower: index 3 with generation 2 gives 0x300000002.
// Both parts count, so handles that share an index but not a generation have different keys.
std::uint64_t key(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }
} // namespace

World::World() { currentWorld = this; }

// The scene is cleared while the systems are still attached, so they hear of it through
// onSceneCleared. Systems are not owned here: their back pointer is reset and they live on.
World::~World() {
    clear();
    templates_.clear();
    for (WorldSystem* s : systems_) s->world_ = nullptr;
    systems_.clear();
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::current() { return currentWorld; }

// --- objects -----------------------------------------------------------------------------

GameObject& World::makeObject(std::string name, Transform* parent, bool isTemplate) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    // Objects are appended with rising numbers, which keeps objects_ sorted by order_;
    // dropDestroyed() finds objects by binary search on it. Templates draw from the same counter.
    ref.order_ = nextOrder_++;
    ref.template_ = isTemplate;
    // Templates live in a list of their own, so the searches, roots() and clear(), which walk
    // objects_, do not meet them.
    if (isTemplate)
        templates_.push_back(std::move(o));
    else
        objects_.push_back(std::move(o));
    sceneChanged();
    if (parent) {
        // Both directions of the link are set together. The transform is marked dirty afterwards
        // because its place in the world now depends on the parent.
        ref.transform_->parent_ = parent;
        parent->children_.push_back(ref.transform_);
        ++Transform::moves_;
        ref.transform_->markDirty();
    }
    return ref;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& o = makeObject(std::move(name), parent, false);
    enterScene(o);
    return o;
}

// Stops short of enterScene(): a template gets no tag entry and no awake, and enableComponent()
// refuses its components.
GameObject& World::createTemplateObject(std::string name, Transform* parent) {
    return makeObject(std::move(name), parent, true);
}

// The parent must have entered first, since the active state is worked out from the parent's
// stored one. Callers that enter a whole tree go parents first.
void World::enterScene(GameObject& o) {
    o.inScene_ = true;
    tagAdd(o);
    const Transform* p = o.transform_->parent();
    o.activeInHierarchy_ = o.activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
    sceneChanged();
    // Inside a construction nothing wakes yet, so an awake can reach objects of the batch that
    // were created after its own.
    if (constructionDepth_ > 0)
        constructed_.push_back(&o);
    else if (o.activeInHierarchy_)
        wake(o);
}

void World::beginConstruction() { ++constructionDepth_; }

// Constructions nest, and the outermost end does the waking. By then the depth is zero, so an
// object created by an awake is woken at once instead of joining this batch.
void World::endConstruction() {
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // Swapped out before any callback runs: an awake that opens a construction of its own fills
    // constructed_ afresh and does not disturb the loops below.
    batch.swap(constructed_);
    // Creation order is scene order: parents before children. Awake also honours execution
    // order across the batch, so a type that prepares what others gather at their creation (a
    // controller switching on spawn points before the spawners look for them) can go first:
    // one pass per order, lowest first, each in creation order. With one order, one pass.
    std::vector<int> orders;
    for (GameObject* o : batch)
        for (const auto& c : o->components_) orders.push_back(c->type().executionOrder);
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    if (orders.size() <= 1) {
        for (GameObject* o : batch)
            if (o->activeInHierarchy_ && !o->destroyQueued_) wake(*o);
        return;
    }
    // With orders -10 and 0, the first pass wakes the components at -10 on all the batch's objects
    // and the second wakes the rest. Activity and the destroy mark are tested again on each pass,
    // as an earlier awake may have changed them.
    for (std::size_t pass = 0; pass < orders.size(); ++pass) {
        const bool last = pass + 1 == orders.size();
        for (GameObject* o : batch) {
            if (!o->activeInHierarchy_ || o->destroyQueued_) continue;
            o->awakened_ = true;
            // Index loop: an awake may add components; the last pass takes whatever is left.
            for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
                Component& c = *o->components_[i];
                // The test is "at most" rather than "equal", so a component added by an awake with
                // a lower order than this pass is picked up now. One with a higher order waits for
                // a later pass, or for the last.
                if (!c.awakened_ && (last || c.type().executionOrder <= orders[pass])) wakeComponent(c);
            }
        }
    }
}

// Serves first waking and switching back on alike: wakeComponent() skips awake() for a component
// that has had it and goes straight to enabling. The index loop allows an awake to add components.
void World::wake(GameObject& o) {
    o.awakened_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return; // an awake switched the object off
        wakeComponent(*o.components_[i]);
    }
}

void World::wakeComponent(Component& c) {
    // The flag is set before the callback, so a nested wake of the same object during awake() does
    // not run it twice. A component with enabled_ off still gets its awake(); only onEnable()
    // waits.
    if (!c.awakened_) {
        c.awakened_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) registerBehaviour(*b);
        guarded(c, "awake", [&] { c.awake(); });
    }
    enableComponent(c);
}

// live_ means enabled, awake and on an active scene object, and it is what the update loops test.
// Setting it before onEnable() and clearing it before onDisable() keeps the two callbacks paired
// even if one of them switches things again.
void World::enableComponent(Component& c) {
    if (c.live_ || !c.enabled_ || !c.awakened_ || c.destroyQueued_) return;
    GameObject& o = *c.owner_;
    if (!o.activeInHierarchy_ || o.template_) return;
    c.live_ = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::refreshActive(GameObject& o, bool parentActive) {
    const bool now = parentActive && o.activeSelf_;
    // Children depend on this object's resulting state alone, so if that did not change the walk
    // ends here. Switching on a child of an inactive parent, for example, stops at once.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    sceneChanged();
    // During a construction only the flag changes: endConstruction() reads it later and wakes the
    // objects that are active then.
    if (o.inScene_ && constructionDepth_ == 0) {
        if (now) {
            wake(o);
        } else {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (auto* b = dynamic_cast<Behaviour*>(&c)) stopSequences(*b);
                disableComponent(c);
            }
        }
    }
    // Copy: a callback may re-parent children.
    const std::vector<Transform*> kids = o.transform_->children_;
    // The object's state is read again for each child instead of using `now`, because a callback
    // may have switched it in the meantime.
    for (Transform* k : kids) refreshActive(k->gameObject(), o.activeInHierarchy_);
}

// Behaviours of one object share its order_, so they can tie in the update list. The two lists are
// separate because a behaviour can join the update list while still waiting for its start.
void World::registerBehaviour(Behaviour& b) {
    b.order_ = b.gameObject().order_;
    newBehaviours_.push_back(&b);
    pendingStart_.push_back(&b);
}

// Copies the tree without entering it into the scene, so no callback of a copied component runs
// here. `map` collects original and copy handles, parents before children, for instantiate() to
// redirect references with.
GameObject* World::cloneTree(const GameObject& src, Transform* parent, std::vector<std::pair<Handle, Handle>>& map) {
    GameObject& dst = makeObject(src.name_, parent, false);
    dst.tag_ = src.tag_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_->localPosition_ = src.transform_->localPosition_;
    dst.transform_->localRotation_ = src.transform_->localRotation_;
    dst.transform_->localScale_ = src.transform_->localScale_;
    ++Transform::moves_;
    dst.transform_->markDirty();
    map.emplace_back(src.handle(), dst.handle());
    map.emplace_back(src.transform_->handle(), dst.transform_->handle());
    // Starts past the transform, whose values are copied above and whose handles are already
    // paired. Types without a create function are skipped.
    for (std::size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        const TypeInfo& t = sc.type();
        if (!t.create) continue;
        auto dc = t.create();
        dc->owner_ = &dst;
        dc->transform_ = dst.transform_;
        dc->enabled_ = sc.enabled_;
        // Only the fields listed in the type are copied; other members keep what create() gave
        // them. References are copied as they stand and still point into the original tree until
        // remapValue() has run.
        for (const FieldInfo& f : t.fields)
            f.type->copy(f.in(dc.get()), f.in(const_cast<Component*>(&sc)));
        map.emplace_back(sc.handle(), dc->handle());
        dst.pushComponent(std::move(dc));
    }
    for (const Transform* c : src.transform_->children_) cloneTree(c->gameObject(), dst.transform_, map);
    return &dst;
}

namespace {
// Redirects references that point inside the copied tree and leaves the others. A copied turret's
// reference to its own barrel moves to the new barrel, while one to an object elsewhere in the
// scene finds no entry and stays. Arrays and records are searched to their full depth.
void remapValue(void* value, const FieldType& t, const std::unordered_map<std::uint64_t, Handle>& map) {
    switch (t.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
        auto* r = static_cast<RefBase*>(value);
        auto it = map.find(key(r->handle()));
        if (it != map.end()) r->setHandle(it->second);
        break;
    }
    case FieldKind::Array: {
        const std::size_t n = t.size(value);
        for (std::size_t i = 0; i < n; ++i) remapValue(t.at(value, i), *t.element, map);
        break;
    }
    case FieldKind::Record:
        for (const FieldInfo& f : t.record().fields) remapValue(f.in(value), *f.type, map);
        break;
    default:
        break;
    }
}
} // namespace

// The stages depend on their order: the whole tree is copied and placed, then references are
// redirected, then onCloned() runs, and only then do the objects enter the scene. An awake
// therefore finds its references already pointing at the copies.
GameObject* World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    std::vector<std::pair<Handle, Handle>> pairs;
    GameObject* root = cloneTree(original, parent, pairs);
    root->name_ = original.name_ + "(Clone)";
    root->transform_->setPosition(position);
    root->transform_->setRotation(rotation);

    std::unordered_map<std::uint64_t, Handle> map;
    map.reserve(pairs.size());
    for (auto& [from, to] : pairs) map.emplace(key(from), to);
    // The pairs also hold components, which the cast drops. What remains is in creation order,
    // parents first, as enterScene() needs.
    std::vector<GameObject*> made;
    for (auto& [from, to] : pairs)
        if (auto* o = dynamic_cast<GameObject*>(Object::resolve(to))) made.push_back(o);
    for (GameObject* o : made)
        for (std::size_t i = 1; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            for (const FieldInfo& f : c.type().fields) remapValue(f.in(&c), *f.type, map);
        }
    // Handles are resolved afresh for each pair because an earlier onCloned() may have removed
    // either side. The cast to Component passes over the objects, and transforms are left out by
    // hand.
    for (auto& [from, to] : pairs) {
        auto* dst = dynamic_cast<Component*>(Object::resolve(to));
        auto* src = dynamic_cast<Component*>(Object::resolve(from));
        if (dst && src && dst != dst->owner_->transform_) guarded(*dst, "onCloned", [&] { dst->onCloned(*src); });
    }
    // Wakes the copies as one batch. If the caller already has a construction open, they wait for
    // its end instead.
    beginConstruction();
    for (GameObject* o : made) enterScene(*o);
    endConstruction();
    return root;
}

// An unset template raises MissingReference instead of returning null.
GameObject* World::instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject* src = t.root.get();
    if (!src) throw MissingReference();
    return instantiate(*src, position, rotation, parent);
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

// Only marks and queues: the object's memory stays until flushDestroyQueue(), though searches skip
// it from now on. Templates are ignored, as is a second request. A delayed request holds a
// reference rather than a pointer, since the object may be gone before its time.
void World::destroy(GameObject& o, float delay) {
    if (o.template_) return;
    if (delay > 0) {
        delayed_.push_back({Ref<GameObject>(&o), static_cast<double>(delay)});
        return;
    }
    if (o.destroyQueued_) return;
    o.destroyQueued_ = true;
    sceneChanged();
    destroyQueue_.push_back(&o);
}

// An object cannot be without its transform, so destroying the transform destroys the object.
void World::destroy(Component& c) {
    if (&c == c.owner_->transform_) {
        destroy(*c.owner_);
        return;
    }
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    componentDestroyQueue_.push_back(&c);
}

void World::destroyNow(GameObject& o) {
    // A child destroyed earlier in the same flush is still among its parent's children.
    if (!o.inScene_) return;
    // Children first, so that a parent's onDestroy still sees none of its children half-gone.
    const std::vector<Transform*> kids = o.transform_->children_;
    for (Transform* k : kids) destroyNow(k->gameObject());
    // Last added goes first, so a component is torn down before the ones it was added after.
    // Sequences stop before onDisable(), and onDestroy() goes only to components that had their
    // awake.
    for (std::size_t i = o.components_.size(); i-- > 0;) {
        Component& c = *o.components_[i];
        if (auto* b = dynamic_cast<Behaviour*>(&c)) stopSequences(*b);
        disableComponent(c);
        if (c.awakened_ && &c != o.transform_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
        c.destroyQueued_ = true;
    }
    o.destroyQueued_ = true;
    sceneChanged();
    if (o.inScene_) tagRemove(o);
    // Makes a second call for the same object return at once. The object is only listed here; its
    // memory is released by dropDestroyed() or clear(), so pointers held during the flush stay
    // usable.
    o.inScene_ = false;
    destroyed_.push_back(&o);
}

void World::flushDestroyQueue() {
    // Delayed destroys that came due this frame join the queue. The object is looked up only
    // when its time comes (one gone by then is passed over): a battle keeps thousands waiting.
    bool anyDue = false;
    // destroy() without a delay appends to the destroy queue, not to delayed_, so this loop may
    // call it while walking. The countdown uses deltaTime(), and the erase below tests the same
    // limit as this loop.
    for (auto& d : delayed_) {
        d.remaining -= Time::deltaTime();
        if (d.remaining > Time::kClockEpsilon) continue;
        anyDue = true;
        if (GameObject* o = d.object.get()) destroy(*o);
    }
    if (anyDue)
        delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                      [](const DelayedDestroy& d) { return d.remaining <= Time::kClockEpsilon; }),
                       delayed_.end());

    bool any = false;
    // Taken in batches until the queue is empty: an onDestroy() may queue more components, and
    // they go in this same flush. The object queue below works the same way.
    while (!componentDestroyQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(componentDestroyQueue_);
        for (Component* c : batch) {
            GameObject& o = *c->owner_;
            if (o.destroyQueued_) continue; // goes with its object
            if (auto* b = dynamic_cast<Behaviour*>(c)) stopSequences(*b);
            disableComponent(*c);
            if (c->awakened_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            auto* b = dynamic_cast<Behaviour*>(c);
            // A component that goes without its object must leave all three lists before
            // eraseComponent(), or they would keep a pointer to it. Whole objects take the faster
            // way through dropDestroyed().
            auto drop = [b](std::vector<Behaviour*>& v) { v.erase(std::remove(v.begin(), v.end(), b), v.end()); };
            if (b) {
                drop(behaviours_);
                drop(newBehaviours_);
                drop(pendingStart_);
            }
            o.eraseComponent(c);
        }
    }
    std::vector<GameObject*> doomed;
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        for (GameObject* o : batch) {
            if (!o->inScene_) continue; // already gone with a parent
            destroyNow(*o);
            doomed.push_back(o);
            any = true;
        }
    }
    if (!any) return;
    // Only objects queued themselves need unlinking, since their parent may survive. Children that
    // went along with a parent keep their links, as both ends are freed together.
    for (GameObject* o : doomed)
        if (Transform* p = o->transform_->parent_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o->transform_), sib.end());
            o->transform_->parent_ = nullptr;
        }
    // destroyNow() has marked the components of each object it took down. The short lists are
    // filtered by that mark while the behaviours still exist, before dropDestroyed() frees them.
    auto dead = [](Behaviour* b) { return b->destroyQueued_; };
    newBehaviours_.erase(std::remove_if(newBehaviours_.begin(), newBehaviours_.end(), dead), newBehaviours_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
    dropDestroyed();
}

// The update list and the scene's objects are long (a battle has tens of thousands) and sorted:
// each object destroyed this frame, and each of its behaviours, is found by binary search, and
// one pass then closes the gaps without looking at the survivors.
void World::dropDestroyed() {
    // Must order exactly as mergeNewBehaviours() does: the list was sorted by that rule, and a
    // binary search by another would miss entries.
    auto byOrder = [](const Behaviour* a, const Behaviour* b) {
        const int oa = a->type().executionOrder, ob = b->type().executionOrder;
        return oa != ob ? oa < ob : a->order_ < b->order_;
    };
    std::vector<std::size_t>& gone = dropScratch_;
    gone.clear();
    for (GameObject* o : destroyed_)
        for (const auto& c : o->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            // Behaviours of one object with equal execution order compare equal, so the search
            // gives a range and the pointer picks out the right one.
            auto [from, to] = std::equal_range(behaviours_.begin(), behaviours_.end(), b, byOrder);
            for (auto it = from; it != to; ++it)
                if (*it == b) gone.push_back(static_cast<std::size_t>(it - behaviours_.begin()));
        }
    // The update list is closed first, because closing objects_ frees the behaviours that the
    // comparison above reads.
    closeGaps(behaviours_, gone);
    gone.clear();
    for (GameObject* o : destroyed_) {
        auto it = std::lower_bound(objects_.begin(), objects_.end(), o->order_,
                                   [](const std::unique_ptr<GameObject>& p, std::uint64_t order) { return p->order_ < order; });
        if (it != objects_.end() && it->get() == o) gone.push_back(static_cast<std::size_t>(it - objects_.begin()));
    }
    // Emptied before closeGaps() frees the objects it points at.
    destroyed_.clear();
    closeGaps(objects_, gone);
    sceneChanged();
}

// Removes the entries at the given positions, keeping the order of the rest. With six entries and
// positions 1 and 3 gone, entry 2 moves to 1, 4 to 2 and 5 to 3, and the list shrinks to four. For
// objects_, overwriting or cutting off an owning pointer is what frees the object.
template <class V> void World::closeGaps(V& v, std::vector<std::size_t>& gone) {
    if (gone.empty()) return;
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    std::size_t to = gone.front();
    for (std::size_t g = 0; g < gone.size(); ++g) {
        const std::size_t end = g + 1 < gone.size() ? gone[g + 1] : v.size();
        for (std::size_t from = gone[g] + 1; from < end; ++from) v[to++] = std::move(v[from]);
    }
    v.resize(to);
}

// Systems are told first, while the objects are still whole. Templates and the order counter are
// left alone, so templates carry over to the next scene.
void World::clear() {
    clearing_ = true;
    for (WorldSystem* s : systems_) s->onSceneCleared(*this);
    for (auto& o : objects_) {
        if (!o->inScene_) continue;
        // Starts from the topmost objects still in the scene; destroyNow() takes their children.
        if (!o->transform_->parent_ || !o->transform_->parent_->gameObject().inScene_) destroyNow(*o);
    }
    // The lists are emptied after the callbacks above, since those may have queued more work on
    // objects about to be freed.
    sequences_.clear();
    behaviours_.clear();
    newBehaviours_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayed_.clear();
    constructed_.clear();
    destroyed_.clear();
    tags_.clear();
    // Break parent links first so destruction order does not matter.
    for (auto& o : objects_) {
        o->transform_->parent_ = nullptr;
        o->transform_->children_.clear();
    }
    objects_.clear();
    sceneChanged();
    // Fixed time left over from this scene is not carried into the next.
    fixedAccumulator_ = 0;
    clearing_ = false;
}

// --- finding -------------------------------------------------------------------------------

GameObject* World::find(std::string_view path) const {
    // A leading slash is dropped and changes nothing else. A bare name such as "Gun" matches an
    // active object at any depth, the earliest created first, while "Tank/Gun" must start at a
    // root named "Tank".
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyQueued_ && o->name_ == path) return o.get();
        return nullptr;
    }
    // The first object matching the path decides: if it is inactive the result is null.
    GameObject* o = findIncludingInactive(path);
    return o && o->activeInHierarchy_ ? o : nullptr;
}

GameObject* World::findIncludingInactive(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Unlike find(), a bare name matches roots only. Several roots may share a name, so when one
    // lacks the rest of the path the search goes on to the next.
    for (const auto& o : objects_) {
        if (o->transform_->parent_ || o->destroyQueued_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform_->find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    // Entries without an object are holes left by tagRemove(). The rest are in creation order, so
    // the earliest active object is returned.
    for (const TagEntry& e : it->second.entries)
        if (e.object && e.object->activeInHierarchy_ && !e.object->destroyQueued_) return e.object;
    return nullptr;
}

// `out` is emptied first, even when the tag is unknown, so a caller can reuse one vector from call
// to call.
void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    for (const TagEntry& e : it->second.entries)
        if (e.object && e.object->activeInHierarchy_ && !e.object->destroyQueued_) out.push_back(e.object);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    findAllWithTag(tag, out);
    return out;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform_->parent_ && !o->destroyQueued_) out.push_back(o.get());
    return out;
}

namespace {
struct ByOrder {
    // Both argument orders are needed: equal_range compares an entry with a number and a number
    // with an entry.
    template <class E> bool operator()(const E& e, std::uint64_t order) const { return e.order < order; }
    template <class E> bool operator()(std::uint64_t order, const E& e) const { return order < e.order; }
};
} // namespace

void World::tagAdd(GameObject& o) {
    auto& v = tags_[o.tag_].entries;
    // Keep creation order; new objects almost always go at the end.
    if (v.empty() || v.back().order < o.order_) v.push_back({o.order_, &o});
    else v.insert(std::upper_bound(v.begin(), v.end(), o.order_, ByOrder{}), {o.order_, &o});
}

// Looks under the tag the object has now, so a change of tag has to remove the entry before
// assigning the new one.
void World::tagRemove(GameObject& o) {
    auto it = tags_.find(o.tag_);
    if (it == tags_.end()) return;
    TagList& list = it->second;
    auto [from, to] = std::equal_range(list.entries.begin(), list.entries.end(), o.order_, ByOrder{});
    for (auto e = from; e != to; ++e)
        if (e->object == &o) {
            // The entry is blanked and keeps its order number, so the list stays sorted for later
            // searches and nothing has to shift.
            e->object = nullptr;
            ++list.holes;
            break;
        }
    constexpr std::size_t kMinHoles = 16;
    // Compacts once holes pass 16 and make up more than half the list: 17 holes in 33 entries are
    // swept out, 17 in 34 are not. The cost of a sweep is thus spread over many removals.
    if (list.holes > kMinHoles && list.holes * 2 > list.entries.size()) {
        std::erase_if(list.entries, [](const TagEntry& e) { return !e.object; });
        list.holes = 0;
    }
}

// --- the frame -------------------------------------------------------------------------------

void World::addSystem(WorldSystem* s) {
    // A system belongs to one world at a time, so it leaves its former one first. Adding it twice
    // to the same world keeps a single entry.
    if (s->world_ && s->world_ != this) s->world_->removeSystem(s);
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
    s->world_ = this;
}

void World::removeSystem(WorldSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
    if (s->world_ == this) s->world_ = nullptr;
}

// Called at the start of update(), before the loops, so a behaviour woken during a frame joins the
// list on the next one and the loops' positions do not shift under them.
void World::mergeNewBehaviours() {
    if (newBehaviours_.empty()) return;
    auto less = [](const Behaviour* a, const Behaviour* b) {
        const int oa = a->type().executionOrder, ob = b->type().executionOrder;
        return oa != ob ? oa < ob : a->order_ < b->order_;
    };
    std::sort(newBehaviours_.begin(), newBehaviours_.end(), less);
    // The merge a stable merge would make, but each newcomer finds its place by binary search and
    // the rest are copied as they stand: the list is long and its members are not looked at.
    std::vector<Behaviour*>& merged = mergeScratch_;
    merged.clear();
    merged.reserve(behaviours_.size() + newBehaviours_.size());
    auto from = behaviours_.begin();
    for (Behaviour* b : newBehaviours_) {
        // The newcomers are sorted, so each search can begin where the last one ended. Merging 5
        // and 10 into 1, 4, 9 copies 1 and 4, adds 5, copies 9, then adds 10.
        const auto at = std::upper_bound(from, behaviours_.end(), b, less);
        merged.insert(merged.end(), from, at);
        merged.push_back(b);
        from = at;
    }
    merged.insert(merged.end(), from, behaviours_.end());
    // The swap leaves the old list's storage in the scratch vector for the next merge.
    behaviours_.swap(merged);
    newBehaviours_.clear();
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    // A start may enable others; they wait for the next frame, as they would in any engine.
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    std::vector<Behaviour*> waiting;
    for (Behaviour* b : batch) {
        if (b->destroyQueued_) continue;
        // A behaviour that is not live keeps waiting, over as many frames as it takes, so start()
        // comes once it has been enabled. Those marked for destruction drop out of the list.
        if (!b->live_) {
            waiting.push_back(b);
            continue;
        }
        b->started_ = true;
        guarded(*b, "start", [&] { b->start(); });
    }
    pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
}

void World::runFixedSteps() {
    if (Time::deltaTime() <= 0) return;
    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    // A frame of 0.05 s runs two steps and leaves 0.01 for later. The small tolerance lets a
    // remainder that rounding left just under 0.02 still count as a step.
    while (fixedAccumulator_ + Time::kClockEpsilon >= kFixedStep && steps < kMaxFixedSteps) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kFetchAhead < n) __builtin_prefetch(behaviours_[i + kFetchAhead]);
            Behaviour* b = behaviours_[i];
            if (b->live_ && b->started_) guarded(*b, "fixedUpdate", [&] { b->fixedUpdate(); });
        }
        for (WorldSystem* s : systems_) s->fixedStep(*this, static_cast<float>(kFixedStep));
    }
    // Reaching the limit drops whatever time is left: a frame of one second runs eight steps, 0.16
    // s, and forgets the other 0.84.
    if (steps == kMaxFixedSteps) fixedAccumulator_ = 0;
}

// Time moves first because everything after it reads deltaTime(). Merging comes before starting
// and both before the loops, so a live newcomer has its start() before its first fixedUpdate() or
// update().
void World::update(double unscaledDt, double realDt) {
    Time::advance(unscaledDt, realDt);
    mergeNewBehaviours();
    runStarts();
    runFixedSteps();
    const float dt = Time::deltaTime();
    // Index loop: a click may add a system.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeUpdate(*this, dt);
    {
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kFetchAhead < n) __builtin_prefetch(behaviours_[i + kFetchAhead]);
            // Each behaviour starts fetching what its update reads, in two steps (see Behaviour).
            if (i + kFetchAhead / 2 < n) {
                const Behaviour* f = behaviours_[i + kFetchAhead / 2];
                if (f->live_ && f->started_) f->fetchAhead(false);
            }
            if (i + 2 < n) {
                const Behaviour* f = behaviours_[i + 2];
                if (f->live_ && f->started_) f->fetchAhead(true);
            }
            // live_ is read when the turn comes, as an earlier update in this loop may have
            // disabled this behaviour or enabled it.
            Behaviour* b = behaviours_[i];
            if (b->live_ && b->started_) guarded(*b, "update", [&] { b->update(); });
        }
    }
    // Sequences resume after all updates, and systems animate after that, so lateUpdate() sees the
    // results of both.
    sequences_.run();
    for (WorldSystem* s : systems_) s->afterSequences(*this, dt);
    for (WorldSystem* s : systems_) s->animate(*this, dt);
    {
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kFetchAhead < n) __builtin_prefetch(behaviours_[i + kFetchAhead]);
            Behaviour* b = behaviours_[i];
            if (b->live_ && b->started_) guarded(*b, "lateUpdate", [&] { b->lateUpdate(); });
        }
    }
}

// Destruction comes before the systems' endOfFrame(), so they see the scene without the objects
// that went.
void World::endFrame() {
    flushDestroyQueue();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endOfFrame(*this);
}

// --- sequences -------------------------------------------------------------------------------

SequenceId World::startSequence(Behaviour& owner, Sequence s) {
    // release() hands over the coroutine, so from here it must either go to the runner or be
    // destroyed, as it is on refusal below; otherwise its frame would leak. An empty sequence
    // gives an empty id.
    Sequence::CoHandle co = s.release();
    if (!co) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroyQueued_) {
        Log::warn("{} on '{}' cannot start a sequence while its object is inactive", owner.type().name,
                  owner.gameObject().path());
        co.destroy();
        return {};
    }
    // Lets stopSequences() return at once for behaviours that never ran one, which matters when
    // many objects are destroyed together.
    owner.startedSequences_ = true;
    return sequences_.start(owner, co);
}

void World::stopSequences(const Behaviour& owner) {
    if (!owner.startedSequences_) return; // never started one: none to stop
    sequences_.stop(owner.handle());
}

bool World::isRunning(SequenceId id) const { return sequences_.isRunning(id); }

std::size_t World::runningSequences() const { return sequences_.running(); }

// --- errors ------------------------------------------------------------------------------------

void World::reportMissing(Component& c, const char* callback, const char* what) {
    if (std::string_view(what) != MissingReference::kEmpty) {
        // The thrower said what is missing: that is the report.
        if (!reported_.emplace(key(c.handle()), what).second) return;
        // Logged once per component and message, so a fault that recurs each frame does not flood
        // the log.
        Log::error("MissingReference: {} on '{}' (in {}): {}", c.type().name, c.gameObject().path(), callback, what);
        return;
    }
    // An empty reference reached through: the fields that are empty now are the ones it can have been.
    std::string fields;
    // Only the component's own fields are tried, not those inside arrays or records. With two of
    // them empty the report reads like "Turret.target or Turret.barrel".
    for (const FieldInfo& f : c.type().fields) {
        const FieldKind k = f.type->kind;
        if (k != FieldKind::ObjectRef && k != FieldKind::ComponentRef && k != FieldKind::Template) continue;
        void* v = f.in(&c);
        const bool empty = k == FieldKind::Template ? !static_cast<Template*>(v)->root : !static_cast<RefBase*>(v)->isValid();
        if (empty) fields += fmt::format("{}{}.{}", fields.empty() ? "" : " or ", c.type().name, f.name);
    }
    // When no empty field is found, "?" stands in as the text, so such reports too appear once per
    // component.
    if (!reported_.emplace(key(c.handle()), fields.empty() ? std::string("?") : fields).second) return;
    if (fields.empty())
        Log::error("MissingReference: {} on '{}' reached an empty reference (in {})", c.type().name,
                   c.gameObject().path(), callback);
    else
        Log::error("MissingReference: {} on '{}' is not set or was destroyed (in {})", fields, c.gameObject().path(),
                   callback);
}

void World::reportFailure(Component& c, const char* callback, const char* what) {
    // The "!" keeps these entries apart from the missing-reference ones in the same set. The
    // message is not part of the entry, so a later, different failure in the same callback of this
    // component is not logged.
    if (!reported_.emplace(key(c.handle()), std::string("!") + callback).second) return;
    Log::error("{} on '{}' failed in {}: {}", c.type().name, c.gameObject().path(), callback, what);
}

} // namespace zk
