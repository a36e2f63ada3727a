/*
 * Each action is moved out of its slot before it runs, so it may set its own successor.
 */
#include "support/FrameHook.h"

#include "platform/core/TypeBuilder.h"

#include <utility>

namespace zk::test {

ZK_DEFINE_TYPE(FrameHook, "FrameHook")

void FrameHook::update() {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
}

void FrameHook::lateUpdate() {
    if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
}

} // namespace zk::test
