/*
 * Schedules the object's removal once, in start(), and needs no per-frame work afterwards.
 */
#include "opponents/projectiles/destroy.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr float kLifetime = 3;
} // namespace

ZK_DEFINE_TYPE(destroy, "destroy")

void destroy::start() { world().destroy(gameObject(), kLifetime); }

} // namespace zk
