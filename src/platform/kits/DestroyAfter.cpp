/*
 * Queues its own object for destruction once, on start, with the delay floored at zero so a
 * negative value means no wait.
 */
#include "platform/kits/DestroyAfter.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <algorithm>

namespace zk {

ZK_DEFINE_TYPE(DestroyAfter, "DestroyAfter")

void DestroyAfter::describe(TypeBuilder<DestroyAfter>& t) { t.field("seconds", &DestroyAfter::seconds); }

void DestroyAfter::start() { world().destroy(gameObject(), std::max(seconds, 0.0f)); }

} // namespace zk
