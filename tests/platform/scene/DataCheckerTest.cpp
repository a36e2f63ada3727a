/*
 * Runs checkData over one good and one faulty data directory and compares its return value and its
 * whole report. Scenes name component types by string, so the fixture registers those types first.
 * It also empties the journal that behaviours write to, because an entry there would show that
 * checking had run one.
 */
#include "platform/scene/DataChecker.h"
#include "platform/scene/SceneTestTypes.h"

#include <gtest/gtest.h>
#include <sstream>

namespace zk {

class DataCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerSceneTestTypes();
        test::journal().clear();
    }
};

TEST_F(DataCheckerTest, GoodDataPassesWithoutRunningAnything) {
    std::ostringstream out;
    EXPECT_EQ(checkData(ZK_TEST_DATA_DIR "/scene", out), 0);
    EXPECT_EQ(out.str(), "checked 2 scenes and 3 templates: no errors\n");
    EXPECT_TRUE(test::journal().empty()) << "no awake, no frame";
}

TEST_F(DataCheckerTest, EveryErrorOfEverySceneAndTemplateIsPrintedOnce) {
    const std::string d = ZK_TEST_DATA_DIR "/scene_errors";
    std::ostringstream out;
    // The return value is not the number of errors, which the last line of the report gives as 8.
    EXPECT_EQ(checkData(d, out), 2);
    // The cycle is seen from both ends. Bad.json enters it at cycle_a and meets the repeat inside
    // cycle_b; checking cycle_b by itself meets it inside cycle_a. Checking cycle_a finds the
    // first error again, which is not printed a second time.
    const std::string cycle = "template cycle: templates/cycle_a.json -> templates/cycle_b.json -> templates/cycle_a.json";
    EXPECT_EQ(out.str(),
              d + "/scenes/Bad.json:4:43: objects[0].components[0].type: unknown component type \"Rocket\"\n" +
              d + "/scenes/Bad.json:5:66: objects[1].components[0].fields.lable: Recorder has no field \"lable\"\n" +
              d + "/templates/cycle_b.json:1:41: children[0].template: " + cycle + "\n" +
              d + "/scenes/Bad.json:7:5: objects[3]: required reference Needy.Player on \"Guard\" is not set\n" +
              d + "/scenes/Missing.json: cannot open file\n" +
              d + "/templates/absolute.json:1:82: components[0].fields.target.ref: a reference inside a template "
                  "must start with \"./\" (a path from the template's root)\n" +
              d + "/templates/cycle_a.json:1:41: children[0].template: template cycle: templates/cycle_b.json -> "
                  "templates/cycle_a.json -> templates/cycle_b.json\n" +
              d + "/templates/malformed.json:1:28: malformed JSON: unexpected character '}'\n" +
              "checked 3 scenes and 6 templates: 8 errors\n");
}

} // namespace zk
