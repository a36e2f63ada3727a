/*
 * Proves that a world written as JSON text reads back as the same scene. The first test loads a
 * scene, adds values that are hard to write, and sends it through writer, loader and writer again,
 * so equal text stands for equal content. The second covers writing to disk and the form
 * references take inside a template.
 */
#include "platform/core/Time.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestTypes.h"
#include "platform/scene/SceneWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zk {
using test::FieldBag;
using test::Recorder;

namespace {
const std::string kDir = ZK_TEST_DATA_DIR "/scene";
}

class SceneWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        test::journal().clear();
        // The loader finds components by type name, so the types must be registered before a scene
        // is loaded.
        test::registerSceneTestTypes();
    }
    SceneLoader loader{kDir};
};

TEST_F(SceneWriterTest, WrittenSceneReadsBackAsTheSameScene) {
    World first;
    loader.loadScene(first, "scenes/Level.json");
    // values set in code, including names that a path cannot spell
    GameObject& odd = first.createObject("a/b");
    auto* bag = odd.addComponent<FieldBag>();
    // 0.1 has no exact binary form, so this tests that the short text still reads back as the same
    // float.
    bag->speed = 0.1f;
    bag->text = "quote \" and \\";
    bag->target = first.find("Canvas/HUD")->transform().child(1)->gameObject();
    // The empty second entry must keep its place in the list.
    bag->recorders = {first.find("Enemy2/Gun")->getComponent<Recorder>(), nullptr};
    GameObject& twin = first.createObject("Player"); // a second root of that name
    // One reference points at a later root that shares its name with another, the other at the
    // bag's own object.
    bag->targets = {Ref<GameObject>(&twin), Ref<GameObject>(&odd)};
    bag->setEnabled(false);
    odd.transform().setLocalScale({2, 2, 2});

    const std::string text = SceneWriter::toString(first, "Level");
    World second;
    loader.loadSceneFromString(second, text, "written.json");
    // Writing the copy must give the same text again, which covers every written value at once.
    EXPECT_EQ(SceneWriter::toString(second, "Level"), text);

    // the text being equal means every value came back; check the points where it could lie
    ASSERT_EQ(second.roots().size(), first.roots().size());
    // odd and twin were created after the file's five roots, so they sit at index 5 and 6.
    GameObject* odd2 = second.roots()[5];
    auto* bag2 = odd2->getComponent<FieldBag>();
    EXPECT_EQ(odd2->name(), "a/b");
    EXPECT_FALSE(bag2->enabled());
    EXPECT_EQ(bag2->speed, 0.1f);
    EXPECT_EQ(bag2->text, bag->text);
    EXPECT_EQ(bag2->target->getComponent<Recorder>()->label, "kills2");
    EXPECT_EQ(bag2->recorders[0].get(), second.findIncludingInactive("Enemy2/Gun")->getComponent<Recorder>());
    EXPECT_FALSE(bag2->recorders[1]);
    // Compared by position, since a lookup by the name Player could give the other root.
    EXPECT_EQ(bag2->targets[0].get(), second.roots()[6]);
    EXPECT_EQ(bag2->targets[1].get(), odd2);
    auto* e1 = second.find("Enemy1")->getComponent<FieldBag>();
    EXPECT_EQ(e1->target.get(), second.find("Player"));
    // Loading the same template path again for this world must give the very template the field
    // refers to.
    EXPECT_EQ(e1->bullet, loader.loadTemplate(second, "templates/bullet.json"));
    EXPECT_FALSE(second.findIncludingInactive("Enemy1/Gun")->activeSelf());
    const Transform& p1 = first.find("Player")->transform();
    const Transform& p2 = second.find("Player")->transform();
    EXPECT_EQ(p2.localPosition(), p1.localPosition());
    EXPECT_LT(glm::length(p2.forward() - p1.forward()), 1e-6f);
    EXPECT_EQ(second.find("Player")->tag(), "Player");
    EXPECT_NE(text.find("\"speed\": 0.1,"), std::string::npos) << "floats are written short";
}

TEST_F(SceneWriterTest, FileIsReplacedWholeAndTemplatesUseRelativePaths) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zk_writer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    World w;
    loader.loadScene(w, "scenes/Menu.json");
    SceneWriter::writeFile(w, "Menu", (dir / "scenes/Menu.json").string());
    // Nothing of the temporary file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Menu.json.tmp"));
    World back;
    SceneLoader(dir.string()).loadScene(back, "scenes/Menu.json");
    EXPECT_EQ(SceneWriter::toString(back, "Menu"), SceneWriter::toString(w, "Menu"));
    // A missing directory is an error and is not created on the way.
    EXPECT_THROW(SceneWriter::writeFile(w, "Menu", (dir / "no/such/dir.json").string()), DataError);

    const Template enemy = loader.loadTemplate(w, "templates/enemy.json");
    const std::string t = SceneWriter::templateToString(*enemy.root);
    // Inside a template a reference starts from the template's root: "./" leads to a descendant,
    // and "." is the root itself.
    EXPECT_NE(t.find("\"ref\": \"./Healthbar/Image\""), std::string::npos);
    EXPECT_NE(t.find("\"ref\": \".\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace zk
