/*
 * Checks the table that maps named actions to keys: defaults, rebinding, stored key codes and
 * actions added by the game. Bindings and input state are static, so the fixture resets both
 * before and after each test. Key presses are simulated by queueing them and beginning a frame,
 * after which held and pressed are asked by action name.
 */
#include "platform/input/KeyBindings.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyBindings::reset();
        Input::reset();
    }
    void TearDown() override {
        KeyBindings::reset();
        Input::reset();
    }
    static void hold(Key k) {
        // A queued key counts only once a frame begins, so both calls are needed before asking for
        // an action.
        Input::queueKey(k, true);
        Input::beginFrame();
    }
};

TEST_F(KeyBindingsTest, TheDefaultsAreTheKeysTheGameAlwaysHad) {
    struct Case {
        const char* action;
        Key key, second;
    };
    for (const Case c : {Case{"walkForward", Key::W, Key::Up}, Case{"walkBack", Key::S, Key::Down},
                         Case{"turnLeft", Key::A, Key::Left}, Case{"turnRight", Key::D, Key::Right},
                         Case{"flyUp", Key::Space, Key::Unknown}, Case{"flyDown", Key::LeftShift, Key::Q}}) {
        SCOPED_TRACE(c.action);
        ASSERT_NE(KeyBindings::find(c.action), nullptr);
        EXPECT_EQ(KeyBindings::key(c.action), c.key);
        EXPECT_EQ(KeyBindings::find(c.action)->second, c.second);
    }
    // An action that was never defined gives Unknown and is not held, rather than failing.
    EXPECT_EQ(KeyBindings::key("nothing"), Key::Unknown);
    EXPECT_FALSE(KeyBindings::held("nothing"));
}

TEST_F(KeyBindingsTest, ARebindSwapsWithTheActionThatHadTheKeyAndResetBringsTheDefaultsBack) {
    ASSERT_TRUE(KeyBindings::rebind("walkForward", Key::E));
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::E);
    // Forward moved from W to E above. Back now takes E and hands over its own S, which leaves W
    // with neither of them.
    ASSERT_TRUE(KeyBindings::rebind("walkBack", Key::E)) << "E was forward's: forward gets S";
    EXPECT_EQ(KeyBindings::key("walkBack"), Key::E);
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::S);
    for (Key reserved : {Key::Escape, Key::Tab, Key::Return, Key::F3, Key::F11, Key::Unknown}) {
        EXPECT_FALSE(KeyBindings::rebind("turnLeft", reserved)) << keyName(reserved);
        // A refused key must leave the old binding as it was.
        EXPECT_EQ(KeyBindings::key("turnLeft"), Key::A);
    }
    EXPECT_FALSE(KeyBindings::rebind("nothing", Key::E));
    KeyBindings::resetToDefaults();
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::W);
    EXPECT_EQ(KeyBindings::key("walkBack"), Key::S);
}

TEST_F(KeyBindingsTest, AKeyDoesOneThing) {
    hold(Key::Up);
    EXPECT_TRUE(KeyBindings::held("walkForward")) << "the arrow is forward's second key";
    Input::reset();
    // Up made left's own key: forward no longer answers to it.
    ASSERT_TRUE(KeyBindings::rebind("turnLeft", Key::Up));
    hold(Key::Up);
    EXPECT_TRUE(KeyBindings::held("turnLeft"));
    EXPECT_FALSE(KeyBindings::held("walkForward"));
    EXPECT_TRUE(KeyBindings::pressed("turnLeft"));
    Input::reset();
    hold(Key::A);
    EXPECT_FALSE(KeyBindings::held("turnLeft")) << "A went to no one: left's old key is free";
}

TEST_F(KeyBindingsTest, StoredCodesOutliveTheKeysOrder) {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const auto k = static_cast<Key>(i);
        SCOPED_TRACE(keyName(k));
        EXPECT_GT(KeyBindings::code(k), 0);
        // Each key must survive the trip to its code and back, which also means that no two keys
        // share a code.
        EXPECT_EQ(KeyBindings::fromCode(KeyBindings::code(k)), k);
    }
    // These values are fixed because saved bindings hold them; a change would make old ones point
    // to other keys.
    EXPECT_EQ(KeyBindings::code(Key::W), 'w');
    EXPECT_EQ(KeyBindings::code(Key::Space), 1003);
    for (int bad : {0, -1, 1, 200, 999, 1016, 2147483647}) EXPECT_EQ(KeyBindings::fromCode(bad), Key::Unknown) << bad;
}

TEST_F(KeyBindingsTest, TheGameMayDefineActionsOfItsOwn) {
    KeyBindings::define("punch", "Punch", Key::F);
    EXPECT_EQ(KeyBindings::actions().back().name, "punch");
    EXPECT_EQ(KeyBindings::key("punch"), Key::F);
    // Defining an existing action again moves its default. The key follows only while the player
    // has not rebound it, as the third define shows.
    KeyBindings::define("punch", "Punch", Key::G);
    EXPECT_EQ(KeyBindings::key("punch"), Key::G) << "still on its default, it follows the new one";
    ASSERT_TRUE(KeyBindings::rebind("punch", Key::R));
    KeyBindings::define("punch", "Punch", Key::M);
    EXPECT_EQ(KeyBindings::key("punch"), Key::R) << "a player's choice stays";
}

} // namespace
} // namespace zk
