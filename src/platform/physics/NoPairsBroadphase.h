#pragma once
// Internal to src/platform/physics (see PhysicsWorldImpl.h).
#include <btBulletDynamicsCommon.h>

namespace zk {

// The broadphase of a world whose objects never meet anything: it keeps their boxes and finds no
// pairs, so moving them costs nothing beyond the moving.
class NoPairsBroadphase final : public btBroadphaseInterface {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/, void* userPtr,
                                   int group, int mask, btDispatcher* /*dispatcher*/) override {
        return new btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* /*dispatcher*/) override { delete proxy; }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* /*dispatcher*/) override {
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
    }
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
    }
    void rayTest(const btVector3&, const btVector3&, btBroadphaseRayCallback&, const btVector3&,
                 const btVector3&) override {}
    void aabbTest(const btVector3&, const btVector3&, btBroadphaseAabbCallback&) override {}
    void calculateOverlappingPairs(btDispatcher* /*dispatcher*/) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    }
    void printStats() override {}

private:
    btNullPairCache pairs_;
};

} // namespace zk
