#pragma once
// The physics world's broadphase: what pairs of objects are near enough to test. Bullet's own
// keeps every moving object in one tree, so each move searches among all the others, even those
// its filter turns away (the triggers of a crowd's stuck arrows among themselves). This one keeps
// a tree for each collision filter group and searches only the trees of groups the object may
// meet. Bullet's types are only named here; GroupedBroadphase.cpp and its one user include them.
#include <memory>

class btBroadphaseInterface;

namespace zk {

std::unique_ptr<btBroadphaseInterface> makeGroupedBroadphase();

} // namespace zk
