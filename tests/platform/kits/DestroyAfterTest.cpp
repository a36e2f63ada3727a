/*
 * Steps a world by hand to show that DestroyAfter counts scaled game time, so frozen frames bring
 * the end no nearer.
 */
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/DestroyAfter.h"

#include <gtest/gtest.h>

namespace zk::test {
namespace {

TEST(DestroyAfterTest, TheObjectGoesAfterItsSecondsOfGameTimeAndWaitsWhileFrozen) {
    Time::reset();
    Time::setTimeScale(1);
    World world;
    GameObject& effect = world.createObject("effect");
    effect.addComponent<DestroyAfter>()->seconds = 0.5f;
    const Ref<GameObject> ref(&effect);

    for (int i = 0; i < 20; ++i) world.step(0.02); // 0.4 s
    EXPECT_TRUE(ref);
    Time::setTimeScale(0);
    for (int i = 0; i < 100; ++i) world.step(0.02);
    EXPECT_TRUE(ref) << "frozen time does not count";
    Time::setTimeScale(1);
    // Adds 0.2 s to the 0.4 s counted before the freeze: 0.6 s, past the limit of 0.5.
    for (int i = 0; i < 10; ++i) world.step(0.02);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace zk::test
