/*
 * Finds pairs of objects whose boxes overlap, with one bounding-box tree for each collision filter
 * group. A new or far-moved proxy is searched at once against the trees its filter allows, and
 * what it meets goes into the pair cache. Pairs that have parted stay there until
 * calculateOverlappingPairs compares the leaves again. The cache and the proxies share the partner
 * lists, so pairs have to be added and removed through PartnerPairCache for the two to agree.
 */
#include "platform/physics/GroupedBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <memory>
#include <vector>

namespace zk {
namespace {

// Bullet's proxy with its place in this broadphase: its leaf, the tree that leaf is in and the
// proxies it is paired with. Proxies made by createProxy have this type, which is what the
// static_casts below rest on.
struct GroupedProxy : btBroadphaseProxy {
    GroupedProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* user, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, user, group, mask) {}
    btDbvtNode* leaf = nullptr;
    std::size_t tree = 0;
    std::vector<GroupedProxy*> partners; // the other side of each of its pairs
};

// Bullet's pair cache, knowing each proxy's pairs: dropping a proxy visits its own few pairs,
// not every pair in the world (a battle drops projectiles by the hundred among thousands).
class PartnerPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        // The base returns the existing pair when the two are already paired, and null when the
        // filter refuses them. Only a grown count means a new pair, so a partner is never listed
        // twice.
        if (pair && getNumOverlappingPairs() != before) {
            as(a)->partners.push_back(as(b));
            as(b)->partners.push_back(as(a));
        }
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        // The count shrinks only if the pair was there; then both partner lists lose their entry,
        // or a later visit would follow a pointer to a proxy that may be deleted.
        if (getNumOverlappingPairs() != before) {
            drop(as(a)->partners, as(b));
            drop(as(b)->partners, as(a));
        }
        return info;
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        for (GroupedProxy* other : as(proxy)->partners)
            if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        GroupedProxy* p = as(proxy);
        // Works from the back because removeOverlappingPair takes the entry out of this same list.
        // If it took nothing out, the entry is popped here, so the list shrinks on each turn and
        // the loop ends.
        while (!p->partners.empty()) {
            const std::size_t n = p->partners.size();
            removeOverlappingPair(p, p->partners.back(), dispatcher);
            if (p->partners.size() == n) p->partners.pop_back(); // not a pair after all
        }
    }

private:
    static GroupedProxy* as(btBroadphaseProxy* p) { return static_cast<GroupedProxy*>(p); }
    static void drop(std::vector<GroupedProxy*>& v, GroupedProxy* p) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] == p) {
                // Order does not matter in a partner list, so the last entry fills the gap instead
                // of shifting the rest.
                v[i] = v.back();
                v.pop_back();
                return;
            }
    }
};

class GroupedBroadphase final : public btBroadphaseInterface {
public:
    ~GroupedBroadphase() override = default;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/, void* user,
                                   int group, int mask, btDispatcher* /*dispatcher*/) override {
        auto* p = new GroupedProxy(aabbMin, aabbMax, user, group, mask);
        p->m_uniqueId = ++lastId_;
        p->tree = treeOf(group);
        Tree& t = *trees_[p->tree];
        // The union only grows: destroyProxy does not take a mask out again. A mask left over
        // costs a needless search but cannot hide a pair.
        t.masks |= mask;
        p->leaf = t.dbvt.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
        search(*p);
        return p;
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        auto* p = static_cast<GroupedProxy*>(proxy);
        // The leaf goes first, then the pairs, and the proxy last, since removing the pairs still
        // reads its partner list and edits those of its partners.
        trees_[p->tree]->dbvt.remove(p->leaf);
        pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
        delete p;
    }

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* /*dispatcher*/) override {
        auto* p = static_cast<GroupedProxy*>(proxy);
        p->m_aabbMin = aabbMin;
        p->m_aabbMax = aabbMax;
        btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
        // Leaves are kept a margin larger than their objects, as Bullet keeps them: a move that
        // stays inside needs no search.
        if (p->leaf->volume.Contain(box)) return;
        // The leaf gets the margin on each side while the proxy keeps the exact box, so getAabb
        // stays tight. Old pairs are left for calculateOverlappingPairs; this search only adds.
        box.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        trees_[p->tree]->dbvt.update(p->leaf, box);
        search(*p);
    }

    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
    }

    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
        struct Tester : btDbvt::ICollide {
            btBroadphaseRayCallback& callback;
            explicit Tester(btBroadphaseRayCallback& c) : callback(c) {}
            void Process(const btDbvtNode* leaf) override { callback.process(static_cast<GroupedProxy*>(leaf->data)); }
        } tester(callback);
        // A tree whose members have all gone has a null root, which Bullet's traversal accepts.
        // The node stack is a member so that its memory is used again from ray to ray.
        for (auto& t : trees_)
            t->dbvt.rayTestInternal(t->dbvt.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                                   callback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
    }

    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override {
        struct Tester : btDbvt::ICollide {
            btBroadphaseAabbCallback& callback;
            explicit Tester(btBroadphaseAabbCallback& c) : callback(c) {}
            void Process(const btDbvtNode* leaf) override { callback.process(static_cast<GroupedProxy*>(leaf->data)); }
        } tester(callback);
        const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
        for (auto& t : trees_) t->dbvt.collideTV(t->dbvt.m_root, box, tester);
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // One small rebalancing step for each tree per call spreads the upkeep over the steps.
        for (auto& t : trees_) t->dbvt.optimizeIncremental(1);
        // Pairs whose leaves parted are dropped (the removal moves the last pair into the slot).
        btBroadphasePairArray& pairs = pairs_.getOverlappingPairArray();
        for (int i = 0; i < pairs.size();) {
            auto* a = static_cast<GroupedProxy*>(pairs[i].m_pProxy0);
            auto* b = static_cast<GroupedProxy*>(pairs[i].m_pProxy1);
            // Compares the enlarged leaves, not the exact boxes, so a pair does not come and go
            // while two objects jitter at the edge. After a removal `i` stays, because another
            // pair now sits there.
            if (Intersect(a->leaf->volume, b->leaf->volume)) ++i;
            else pairs_.removeOverlappingPair(a, b, dispatcher);
        }
    }

    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }

    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override {
        btDbvtVolume all;
        bool any = false;
        for (const auto& t : trees_) {
            if (!t->dbvt.m_root) continue;
            if (any) Merge(all, t->dbvt.m_root->volume, all);
            else all = t->dbvt.m_root->volume;
            any = true;
        }
        // With no members at all the answer is a box of zero size at the origin.
        if (!any) all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
        aabbMin = all.Mins();
        aabbMax = all.Maxs();
    }

    void printStats() override {}

private:
    struct Tree {
        int group = 0;
        int masks = 0; // every mask its members came with
        btDbvt dbvt;
    };

    std::size_t treeOf(int group) {
        // Matches the whole group value, not single bits. Trees are never removed, so the index
        // kept in a proxy stays right for its lifetime.
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i]->group == group) return i;
        trees_.push_back(std::make_unique<Tree>());
        trees_.back()->group = group;
        return trees_.size() - 1;
    }

    // Pairs the proxy with whatever its leaf now overlaps in the trees it may meet; the pair
    // cache turns away pairs the filters part and keeps each pair once.
    void search(GroupedProxy& p) {
        struct Pairer : btDbvt::ICollide {
            GroupedProxy* self;
            PartnerPairCache* pairs;
            void Process(const btDbvtNode* leaf) override {
                auto* other = static_cast<GroupedProxy*>(leaf->data);
                if (other != self) pairs->addOverlappingPair(self, other);
            }
        } pairer;
        pairer.self = &p;
        pairer.pairs = &pairs_;
        for (auto& t : trees_) {
            // A quick test of the whole tree, both ways round: its group must be in the proxy's
            // mask, and some member's mask must have admitted the proxy's group. A trigger whose
            // mask leaves out its own group skips the trigger tree entirely, and a proxy with
            // group and mask 0 searches nothing.
            if (!(t->group & p.m_collisionFilterMask) || !(p.m_collisionFilterGroup & t->masks)) continue;
            t->dbvt.collideTV(t->dbvt.m_root, p.leaf->volume, pairer);
        }
    }

    std::vector<std::unique_ptr<Tree>> trees_; // few: one per filter group in use
    PartnerPairCache pairs_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    int lastId_ = 0;
};

} // namespace

std::unique_ptr<btBroadphaseInterface> makeGroupedBroadphase() { return std::make_unique<GroupedBroadphase>(); }

} // namespace zk
