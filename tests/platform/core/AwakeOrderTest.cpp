// Awake within one construction batch follows execution order, then creation order.
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// The behaviours are created by the world and hold no link to the test, so they write to this
// shared list. It outlives each test and has to be cleared in SetUp.
std::vector<std::string>& awakes() {
    static std::vector<std::string> a;
    return a;
}

// Its order of -10 puts it ahead of PlainWaker, which keeps the default order.
class EarlyWaker : public Behaviour {
    ZK_TYPE(EarlyWaker)
    static void describe(TypeBuilder<EarlyWaker>& t) { t.order(-10); }
    void awake() override { awakes().push_back("early:" + gameObject().name()); }
    void onEnable() override { awakes().push_back("early-enable:" + gameObject().name()); }
};

class PlainWaker : public Behaviour {
    ZK_TYPE(PlainWaker)
    void awake() override {
        awakes().push_back("plain:" + gameObject().name());
        // A component added during awake still wakes in the same batch.
        if (gameObject().name() == "adds") gameObject().addComponent<EarlyWaker>();
    }
};

ZK_DEFINE_TYPE(EarlyWaker, "AwakeOrderTest.EarlyWaker")
ZK_DEFINE_TYPE(PlainWaker, "AwakeOrderTest.PlainWaker")

class AwakeOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        awakes().clear();
    }
    World world;
};

TEST_F(AwakeOrderTest, LowerOrderWakesFirstAcrossTheBatch) {
    world.beginConstruction();
    GameObject& manager = world.createObject("manager");
    manager.addComponent<PlainWaker>();
    GameObject& camera = world.createObject("camera");
    camera.addComponent<PlainWaker>();
    camera.addComponent<EarlyWaker>();
    GameObject& off = world.createObject("off");
    // Switched off before its component is added, so that component sits out the batch.
    off.setActive(false);
    off.addComponent<EarlyWaker>();
    GameObject& adds = world.createObject("adds");
    adds.addComponent<PlainWaker>();
    EXPECT_TRUE(awakes().empty());
    world.endConstruction();
    // The camera's early component wakes before the manager's plain one although the manager was
    // created first. Each onEnable directly follows its own awake. The component added during the
    // last awake has missed its sorted turn, so it comes at the end despite its lower order.
    EXPECT_EQ(awakes(), (std::vector<std::string>{"early:camera", "early-enable:camera", "plain:manager", "plain:camera",
                                                  "plain:adds", "early:adds", "early-enable:adds"}));

    awakes().clear();
    // The awake that was held back runs inside setActive, without a world step.
    off.setActive(true);
    EXPECT_EQ(awakes(), (std::vector<std::string>{"early:off", "early-enable:off"}));
}

} // namespace
} // namespace zk
