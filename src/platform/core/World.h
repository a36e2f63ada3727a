#pragma once
// The World holds the loaded scene's objects and runs the frame. One scene is loaded at a time;
// class statics survive scene loads, objects do not.
//
// One frame, in order: start for newly enabled behaviours -> physics steps (fixed 1/50 s of
// scaled time, none while the time scale is 0) and their callbacks -> systems' beforeUpdate (UI
// pointer events) -> update (scene order, after the execution-order table) -> timed sequences
// whose wait is over -> tweens -> animators and navigation agents -> lateUpdate -> [render] ->
// end of frame: delayed destroys that came due, the destroy queue, then a requested scene load.
//
// Callbacks may create, instantiate and destroy freely: lists are walked over what existed when
// the pass began, and destruction waits for the end of the frame.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/WorldSystem.h"

#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zk {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (the latest one created).
    static World* current();

    // --- objects -----------------------------------------------------------------------
    // A new active object with a Transform, awake at once (its components get awake as added).
    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // An object tree outside the scene, for templates; never receives callbacks.
    GameObject& createTemplateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a template or scene object, named "<name>(Clone)", placed at the world pose
    // given and awake if active. References inside the copied tree point into the copy.
    GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

    // Destroyed at the end of this frame (the rest of the frame still sees it) or after
    // `delay` seconds of scaled time.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    // Every scene object goes now (onDisable, onDestroy); templates stay.
    void clear();

    // Batch creation for loaders: objects created between begin and end get no awake until
    // end, which then wakes the new active ones in creation order, parents before children.
    void beginConstruction();
    void endConstruction();

    // --- finding -----------------------------------------------------------------------
    // Active object by name, or by a path of names from a root ("Canvas/HUD/Kills").
    GameObject* find(std::string_view nameOrPath) const;
    // Any object (active or not) by path from a root; for loaders and tools.
    GameObject* findIncludingInactive(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    // Fills `out` (cleared first) with the active objects of the tag in creation order. Costs the
    // number of objects with that tag; allocates nothing once `out` has grown.
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Calls visit(GameObject&) on the active objects of the tag in creation order, as
    // findAllWithTag lists them, until it returns false: a scan that may end early copies
    // nothing. The visit must not create, destroy or retag objects.
    template <class F> void forEachWithTag(std::string_view tag, F&& visit) const;
    // Scene roots in creation order.
    std::vector<GameObject*> roots() const;
    std::size_t objectCount() const { return objects_.size(); }
    // The first active object in scene order with a T, not queued for destruction. The answer is
    // kept until the scene's objects, components or active flags change: pilots and controllers
    // ask every frame, and a scene of hundreds of objects that has none costs a walk of all.
    template <class T> T* findObjectOfType() const;

    // --- the frame ---------------------------------------------------------------------
    // Runs a frame up to lateUpdate; endFrame() finishes it. step() does both.
    void update(double unscaledDt, double realDt);
    void endFrame();
    void step(double dt) {
        update(dt, dt);
        endFrame();
    }
    void addSystem(WorldSystem* s);
    void removeSystem(WorldSystem* s);
    const std::vector<WorldSystem*>& systems() const { return systems_; }
    // The added system of that type, or nullptr: how components reach physics, navigation ...
    // Components ask on every ray cast and every enable: a final type is told by its type_info
    // alone, without a walk of the class hierarchy for each system that is not it.
    template <class S> S* system() const {
        for (WorldSystem* s : systems_) {
            if constexpr (std::is_final_v<S>) {
                if (typeid(*s) == typeid(S)) return static_cast<S*>(s);
            } else if (auto* t = dynamic_cast<S*>(s)) {
                return t;
            }
        }
        return nullptr;
    }

    // --- sequences ---------------------------------------------------------------------
    SequenceId startSequence(Behaviour& owner, Sequence s);
    void stopSequences(const Behaviour& owner);
    bool isRunning(SequenceId id) const;
    std::size_t runningSequences() const;

    // --- callbacks -----------------------------------------------------------------------
    // Runs a callback of a behaviour with the engine's guard: a MissingReference is logged once
    // (behaviour, and what is missing: its message, or for a bare empty reference the behaviour's
    // empty reference fields) and any other exception once (behaviour, callback); the frame goes on.
    template <class F> void guarded(Component& c, const char* callback, F&& f) {
        try {
            f();
        } catch (const MissingReference& e) {
            reportMissing(c, callback, e.what());
        } catch (const std::exception& e) {
            reportFailure(c, callback, e.what());
        }
    }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Component;

    struct DelayedDestroy {
        Ref<GameObject> object;
        double remaining;
    };

    GameObject& makeObject(std::string name, Transform* parent, bool isTemplate);
    void enterScene(GameObject& o);
    void refreshActive(GameObject& o, bool parentActive);
    void wake(GameObject& o);
    void wakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void registerBehaviour(Behaviour& b);
    void mergeNewBehaviours();
    void runStarts();
    void runFixedSteps();
    void flushDestroyQueue();
    void destroyNow(GameObject& o);
    void dropDestroyed();
    template <class V> static void closeGaps(V& v, std::vector<std::size_t>& gone);
    void tagAdd(GameObject& o);
    void tagRemove(GameObject& o);
    // Objects, components or active flags changed: what findObjectOfType kept is stale.
    void sceneChanged() { ++sceneEpoch_; }
    GameObject* cloneTree(const GameObject& src, Transform* parent, std::vector<std::pair<Handle, Handle>>& map);
    void reportMissing(Component& c, const char* callback, const char* what);
    void reportFailure(Component& c, const char* callback, const char* what);

    std::vector<std::unique_ptr<GameObject>> objects_;   // scene objects, creation order
    std::vector<std::unique_ptr<GameObject>> templates_; // template trees, kept across clears
    std::vector<Behaviour*> behaviours_;                 // update list, sorted by (order, creation)
    std::vector<Behaviour*> newBehaviours_;              // joins the list at the next frame
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> destroyed_; // by destroyNow, since the last dropDestroyed
    std::vector<std::size_t> dropScratch_;
    std::vector<Behaviour*> mergeScratch_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    SequenceRunner sequences_{*this};
    std::vector<WorldSystem*> systems_;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Each tag's objects in creation order. Removal leaves a hole (found by order in O(log n), as
    // battles destroy projectiles by the hundred among thousands of the same tag); the holes are
    // closed up once they are half the list.
    struct TagEntry {
        std::uint64_t order;
        GameObject* object; // nullptr: a hole
    };
    struct TagList {
        std::vector<TagEntry> entries;
        std::size_t holes = 0;
    };
    std::unordered_map<std::string, TagList, StringHash, std::equal_to<>> tags_;
    std::set<std::pair<std::uint64_t, std::string>> reported_;
    std::uint64_t nextOrder_ = 1;
    double fixedAccumulator_ = 0;
    int constructionDepth_ = 0;
    std::vector<GameObject*> constructed_;
    bool clearing_ = false;
    struct FoundOfType {
        const std::type_info* type; // T (a handful of types are asked for)
        std::uint64_t epoch;
        void* found; // the T*, or nullptr: none
    };
    std::uint64_t sceneEpoch_ = 1;
    mutable std::vector<FoundOfType> foundOfType_;
};

template <class T> T* World::findObjectOfType() const {
    FoundOfType* kept = nullptr;
    for (FoundOfType& f : foundOfType_)
        if (f.type == &typeid(T)) kept = &f;
    if (kept && kept->epoch == sceneEpoch_) return static_cast<T*>(kept->found);
    T* found = nullptr;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->isDestroyQueued())
            if ((found = o->getComponent<T>())) break;
    if (!kept) kept = &foundOfType_.emplace_back(FoundOfType{&typeid(T), 0, nullptr});
    kept->epoch = sceneEpoch_;
    kept->found = found;
    return found;
}

template <class F> void World::forEachWithTag(std::string_view tag, F&& visit) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    for (const TagEntry& e : it->second.entries)
        if (e.object && e.object->activeInHierarchy_ && !e.object->destroyQueued_ && !visit(*e.object)) return;
}

} // namespace zk
