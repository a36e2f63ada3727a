/*
 * Spawns a flash at the muzzle over and over for as long as the behaviour is updated. update
 * restarts shoot whenever shooting is clear, and shoot holds that flag through its wait, so one
 * sequence runs at a time.
 */
#include "opponents/gunners/VideoShooting.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr float kFlashInterval = 0.2f;
} // namespace

ZK_DEFINE_TYPE(VideoShooting, "VideoShooting")

void VideoShooting::describe(TypeBuilder<VideoShooting>& t) {
    t.field("bulletSpaner", &VideoShooting::bulletSpaner, Required);
    t.field("ignition", &VideoShooting::ignition, Required);
    t.op("shoot", &VideoShooting::shoot);
}

void VideoShooting::update() {
    if (!shooting) startSequence(shoot());
}

Sequence VideoShooting::shoot() {
    shooting = true;
    clone = world().instantiate(ignition, bulletSpaner->position(), bulletSpaner->rotation());
    // The interval is a minimum, since the next flash waits for an update that finds the flag
    // cleared.
    co_await wait(kFlashInterval);
    shooting = false;
}

void VideoShooting::onDisable() {
    // Flashes cut short by switching the shooter off would otherwise never start again.
    stopAllSequences();
    shooting = false;
}

} // namespace zk
