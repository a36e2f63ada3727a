/*
 * Loads scenes from strings and data files into a World and checks either the objects that result
 * or the exact text of the error. References are compared by address, which shows that they
 * reached the right instance and not just one with the same name. Behaviours write to a shared
 * journal as they wake, so the fixture empties it, resets Time and registers the component types
 * before each test. Together the tests fix the stages of a load: parse, build, resolve references,
 * then wake, with a failure at an earlier stage leaving nothing behind.
 */
#include "platform/core/Time.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestTypes.h"

#include <gtest/gtest.h>

namespace zk {
using test::FieldBag;
using test::journal;
using test::Needy;
using test::Recorder;

namespace {
const std::string kDir = ZK_TEST_DATA_DIR "/scene";
const std::string kErrorsDir = ZK_TEST_DATA_DIR "/scene_errors";

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not expanded again. from must not be empty: an empty string matches at every position and the
// loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}
} // namespace

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        journal().clear();
        test::registerSceneTestTypes();
    }
    // Gives null when the object or the component is missing. Inactive objects are found as well,
    // which the lookups of the switched-off Enemy1/Gun need.
    template <class T> T* get(const char* path) {
        GameObject* o = world.findIncludingInactive(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    World world;
    SceneLoader loader{kDir};
};

// Each document must fail with exactly the message beside it. Lines and columns start at 1: in
// {"objects": {}} the brace is 1, the key 2 to 10, the colon 11 and the space 12, so the wrong
// value is reported at 13.
TEST_F(SceneLoaderTest, BrokenDocumentsNameFilePositionAndPath) {
    struct Case {
        const char* doc;
        const char* message; // "{dir}" is the data directory
    };
    // A value of the wrong kind is reported at the value, an unknown name at the key itself, and
    // something missing at the object that lacks it. A required reference left unset inside a
    // template is reported at the scene's instance, whose overrides could set it. Columns count
    // characters, so the broken bytes after an é are at 12, one after the é at 11.
    const Case cases[] = {
        // malformed JSON
        {"", "t.json:1:1: malformed JSON: unexpected end of file"},
        {R"({"objects": [})", "t.json:1:14: malformed JSON: unexpected character '}'"},
        {R"({"objects": [{"name": "A",}]})", "t.json:1:27: malformed JSON: expected a string key, got '}'"},
        {R"({"objects": [01]})", "t.json:1:15: malformed JSON: expected ',' or ']' after an array element, got '1'"},
        {R"({"objects": [1e999]})", "t.json:1:14: malformed JSON: number out of range"},
        {R"({"name": "A", "name": "B"})", "t.json:1:15: malformed JSON: duplicate key \"name\""},
        {"{\"name\": \"\xff\"}", "t.json:1:11: malformed JSON: invalid UTF-8 in string"},
        {"{\"name\": \"\xc3\xa9\xe2\x82\"}", "t.json:1:12: malformed JSON: invalid UTF-8 in string"},
        {R"({"name": "\ud800"})", "t.json:1:11: malformed JSON: invalid \\u escape in string (lone surrogate)"},
        {"{\"name\": \"a\tb\"}", "t.json:1:12: malformed JSON: unescaped control character in string"},
        {R"({"name": "a\qb"})", "t.json:1:12: malformed JSON: invalid escape in string: \\q"},
        {"{} x", "t.json:1:4: malformed JSON: unexpected text after the document"},
        {"{\n\"objects\": [\n  tru]}", "t.json:3:3: malformed JSON: unexpected character 't'"},
        // the document's shape
        {"[]", "t.json:1:1: expected a scene object {\"name\": ..., \"objects\": [...]}, got array"},
        {R"({"objects": {}})", "t.json:1:13: objects: expected array, got object"},
        {R"({"objects": [{"name": "A", "tga": "x"}]})", "t.json:1:28: objects[0].tga: unknown key \"tga\""},
        {R"({"objects": [{"name": 5}]})", "t.json:1:23: objects[0].name: expected string, got int"},
        {R"({"objects": [{"transform": {"position": [1, 2]}}]})",
         "t.json:1:41: objects[0].transform.position: expected vector [x, y, z], got an array of 2"},
        // components and their fields
        {"{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Rocket\"}]}\n]}",
         "t.json:3:28: objects[0].components[0].type: unknown component type \"Rocket\""},
        {R"({"objects": [{"components": [{}]}]})", "t.json:1:30: objects[0].components[0]: a component needs a \"type\""},
        {R"({"objects": [{"components": [{"type": "Transform"}]}]})",
         "t.json:1:39: objects[0].components[0].type: the transform is set with the object's \"transform\" key"},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"lable": "x"}}]}]})",
         "t.json:1:62: objects[0].components[0].fields.lable: Recorder has no field \"lable\""},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"speed": "fast"}}]}]})",
         "t.json:1:71: objects[0].components[0].fields.speed: expected float, got string"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"count": 2.5}}]}]})",
         "t.json:1:71: objects[0].components[0].fields.count: expected int, got float"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"count": 3000000000}}]}]})",
         "t.json:1:71: objects[0].components[0].fields.count: int out of range"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"flag": 1}}]}]})",
         "t.json:1:70: objects[0].components[0].fields.flag: expected bool, got int"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"text": null}}]}]})",
         "t.json:1:70: objects[0].components[0].fields.text: expected string, got null"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"direction": [1, "2", 3]}}]}]})",
         "t.json:1:79: objects[0].components[0].fields.direction[1]: expected float, got string"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"tint": "#12345"}}]}]})",
         "t.json:1:70: objects[0].components[0].fields.tint: expected colour [r, g, b, a] or \"#rrggbb\", got \"#12345\""},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"icon": 3}}]}]})",
         "t.json:1:70: objects[0].components[0].fields.icon: expected a sprite name, got int"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"weights": 1.0}}]}]})",
         "t.json:1:73: objects[0].components[0].fields.weights: expected an array of float, got float"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"level": [1]}}]}]})",
         "t.json:1:71: objects[0].components[0].fields.level: expected a record, got array"},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"levels": [{"numbr": 1}]}}]}]})",
         "t.json:1:74: objects[0].components[0].fields.levels[0].numbr: the record has no field \"numbr\""},
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"bullet": 4}}]}]})",
         "t.json:1:72: objects[0].components[0].fields.bullet: expected a template path, got int"},
        // references
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"target": {"ref": "Nobody"}}}]}]})",
         "t.json:1:80: objects[0].components[0].fields.target.ref: no object at \"Nobody\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"targets": [{"ref": "A"}, {"ref": "A/B"}]}}]}]})",
         "t.json:1:109: objects[0].components[0].fields.targets[1].ref: no object at \"A/B\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"target": {"ref": "#5"}}}]}]})",
         "t.json:1:93: objects[0].components[0].fields.target.ref: no object at \"#5\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"recorder": {"ref": "A"}}}]}]})",
         "t.json:1:95: objects[0].components[0].fields.recorder.ref: \"A\" has no Recorder component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"recorder": {"ref": "A", "component": "FieldBag"}}}]}]})",
         "t.json:1:113: objects[0].components[0].fields.recorder.component: a FieldBag is not a Recorder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"target": {"ref": "A", "component": "Recorder"}}}]}]})",
         "t.json:1:111: objects[0].components[0].fields.target.component: an object reference names no component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"target": "A"}}]}]})",
         "t.json:1:85: objects[0].components[0].fields.target: expected an object reference {\"ref\": path} or null, got string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "FieldBag", "fields": {"target": {"ref": "./A"}}}]}]})",
         "t.json:1:93: objects[0].components[0].fields.target.ref: \"./\" paths are for references inside templates"},
        {R"({"objects": [{"components": [{"type": "Needy"}]}]})",
         "t.json:1:30: objects[0].components[0]: required reference Needy.Player on \"GameObject\" is not set"},
        // templates
        {R"({"objects": [{"template": "templates/none.json"}]})",
         "t.json:1:27: objects[0].template: cannot open template file {dir}/templates/none.json"},
        {R"({"objects": [{"template": "../x.json"}]})",
         "t.json:1:27: objects[0].template: \"../x.json\" is not a path inside the data directory"},
        {R"({"objects": [{"template": "templates/cycle_a.json"}]})",
         "{dir}/templates/cycle_b.json:1:41: children[0].template: template cycle: templates/cycle_a.json -> "
         "templates/cycle_b.json -> templates/cycle_a.json"},
        {R"({"objects": [{"template": "templates/malformed.json"}]})",
         "{dir}/templates/malformed.json:1:28: malformed JSON: unexpected character '}'"},
        {R"({"objects": [{"template": "templates/absolute.json"}]})",
         "{dir}/templates/absolute.json:1:82: components[0].fields.target.ref: a reference inside a template must "
         "start with \"./\" (a path from the template's root)"},
        {R"({"objects": [{"template": "templates/box.json", "overrides": {"Lod": {"active": false}}}]})",
         "t.json:1:63: objects[0].overrides.Lod: no object \"Lod\" in templates/box.json"},
        {R"({"objects": [{"template": "templates/box.json", "overrides": {"Lid": {"components": {"FieldBag": {}}}}}]})",
         "t.json:1:86: objects[0].overrides.Lid.components.FieldBag: \"Lid\" has no FieldBag component"},
        {R"({"objects": [{"template": "templates/box.json", "overrides": {"Lid": {"components": {"Recorder": {"fields": {"lable": 1}}}}}}]})",
         "t.json:1:110: objects[0].overrides.Lid.components.Recorder.fields.lable: Recorder has no field \"lable\""},
        {R"({"objects": [{"template": "templates/guard.json"}]})",
         "t.json:1:14: objects[0]: required reference Needy.Player on \"Guard\" is not set"},
        // every mistake of a document is reported, not only the first
        {R"({"objects": [{"components": [{"type": "FieldBag", "fields": {"speed": "x", "count": "y", "target": {"ref": "Z"}}}]}]})",
         "t.json:1:71: objects[0].components[0].fields.speed: expected float, got string\n"
         "t.json:1:85: objects[0].components[0].fields.count: expected int, got string\n"
         "t.json:1:108: objects[0].components[0].fields.target.ref: no object at \"Z\""},
    };
    // The templates that the cases name are in the errors directory, so the fixture's own loader
    // would not find them.
    SceneLoader errorsLoader(kErrorsDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // A new World for each case keeps an object from an earlier document from being found by a
        // reference in a later one.
        World w;
        try {
            errorsLoader.loadSceneFromString(w, c.doc, "t.json");
            // Records the failure without leaving the loop, so one run shows every case that is
            // off.
            ADD_FAILURE() << "loaded without an error";
        } catch (const DataError& e) {
            // The right side is a std::string, so text is compared and not pointers. A document
            // with several mistakes gives one exception with a line for each, so this also fixes
            // their order.
            EXPECT_EQ(e.what(), replaceAll(c.message, "{dir}", kErrorsDir));
        }
    }
}

TEST_F(SceneLoaderTest, DeepNestingIsRefusedWithoutRecursingFurther) {
    // A parser that calls itself for each bracket could run out of stack on 100000 of them. The
    // limit is 128 levels, so the bracket at column 129 is the first to be refused.
    const std::string doc = std::string(100000, '[');
    try {
        loader.loadSceneFromString(world, doc, "t.json");
        ADD_FAILURE();
    } catch (const DataError& e) {
        // Both sides are char pointers here, so the macro that compares text is needed.
        EXPECT_STREQ(e.what(), "t.json:1:129: malformed JSON: nesting deeper than 128 levels");
    }
}

TEST_F(SceneLoaderTest, MissingSceneFile) {
    try {
        loader.loadScene(world, "scenes/Nope.json");
        ADD_FAILURE();
    } catch (const DataError& e) {
        // The file was never read, so the message has the full path but no line or column.
        EXPECT_EQ(e.what(), kDir + "/scenes/Nope.json: cannot open file");
    }
}

// Two enemy instances are checked side by side, so an override that leaked from one into the other
// would show up as a wrong value in its neighbour.
TEST_F(SceneLoaderTest, TemplateInstancesWithOverridesAndNesting) {
    loader.loadScene(world, "scenes/Level.json");
    std::vector<std::string> roots;
    for (GameObject* r : world.roots()) roots.push_back(r->name());
    // The order is compared along with the names; the inert test further down relies on it when it
    // picks roots by index.
    EXPECT_EQ(roots, (std::vector<std::string>{"Player", "Enemy1", "Enemy2", "Canvas", "Director"}));

    GameObject* e1 = world.find("Enemy1");
    GameObject* e2 = world.find("Enemy2");
    ASSERT_TRUE(e1 && e2);
    EXPECT_EQ(e1->tag(), "Enemy"); // from the template
    EXPECT_EQ(e1->transform().localPosition(), Vec3(10, 0, 0)); // from the instance
    EXPECT_EQ(e1->transform().childCount(), 2);
    EXPECT_EQ(e2->transform().childCount(), 3); // an added child
    // An added child goes after the template's own two, which keep places 0 and 1.
    EXPECT_EQ(e2->transform().child(2)->name(), "Hat");
    EXPECT_EQ(world.findIncludingInactive("Enemy1/Healthbar")->transform().localPosition(), Vec3(0, 2, 0));

    // overrides reach the root and nested objects of one instance only
    EXPECT_EQ(e1->getComponent<Recorder>()->label, "enemy1");
    EXPECT_EQ(e2->getComponent<Recorder>()->label, "enemy2");
    EXPECT_EQ(e1->getComponent<FieldBag>()->speed, 5.0f);
    EXPECT_EQ(e2->getComponent<FieldBag>()->speed, 3.5f);
    // Image is two levels below the instance's root, so the override has to follow a path through
    // Healthbar; the same object in Enemy2 keeps its text.
    EXPECT_EQ(get<FieldBag>("Enemy1/Healthbar/Image")->text, "boss");
    EXPECT_EQ(get<FieldBag>("Enemy2/Healthbar/Image")->text, "full");
    EXPECT_EQ(get<FieldBag>("Enemy2/Healthbar/Image")->tint, (Color{0, 1, 0, 1}));
    // A switched-off object has to be looked up with inactive ones included.
    EXPECT_FALSE(world.findIncludingInactive("Enemy1/Gun")->activeSelf());
    EXPECT_TRUE(world.findIncludingInactive("Enemy2/Gun")->activeSelf());

    // an override that is a scene reference resolves from the scene root
    EXPECT_EQ(e1->getComponent<FieldBag>()->target.get(), world.find("Player"));
    EXPECT_FALSE(e2->getComponent<FieldBag>()->target);

    // a record override changes the fields it names; an array override replaces the array, and
    // the template's references in it
    GameObject* gun1 = world.findIncludingInactive("Enemy1/Gun");
    const FieldBag& b1 = *e1->getComponent<FieldBag>();
    EXPECT_EQ(b1.level.title, "Boss");
    // The marker leads to this instance's own gun, so references inside records are resolved for
    // each instance too.
    EXPECT_EQ(b1.level.marker.get(), gun1);
    ASSERT_EQ(b1.targets.size(), 2u);
    EXPECT_EQ(b1.targets[0].get(), gun1);
    EXPECT_EQ(b1.targets[1].get(), world.find("Enemy1/Healthbar"));
    const FieldBag& b2 = *e2->getComponent<FieldBag>();
    EXPECT_EQ(b2.level.title, "grunt");
    // Player lies outside the template, so this entry can only come from the scene. Were arrays
    // merged instead of replaced, the template's entries would still be here and the size would be
    // larger.
    ASSERT_EQ(b2.targets.size(), 1u);
    EXPECT_EQ(b2.targets[0].get(), world.find("Player"));
}

TEST_F(SceneLoaderTest, ReferencesResolveToTheRightObjectsAndComponents) {
    loader.loadScene(world, "scenes/Level.json");
    // inside a template, paths start at that instance's root (nested templates at theirs)
    for (const char* e : {"Enemy1", "Enemy2"}) {
        SCOPED_TRACE(e);
        GameObject* root = world.find(e);
        const std::string p = e;
        auto* rec = root->getComponent<Recorder>();
        // The expected objects are looked up under this enemy's own name, so a reference tied to
        // the other enemy's parts would have a different address and fail.
        EXPECT_EQ(rec->target.get(), world.findIncludingInactive(p + "/Healthbar/Image"));
        EXPECT_EQ(rec->peer.get(), get<Recorder>((p + "/Gun").c_str()));
        const auto& rs = root->getComponent<FieldBag>()->recorders;
        ASSERT_EQ(rs.size(), 2u);
        EXPECT_EQ(rs[0].get(), get<Recorder>((p + "/Gun").c_str()));
        // A path may also lead back to the instance's root: this entry is the Recorder on the same
        // object as the field.
        EXPECT_EQ(rs[1].get(), rec);
        EXPECT_EQ(get<FieldBag>((p + "/Healthbar/Image").c_str())->target.get(),
                  world.findIncludingInactive(p + "/Healthbar/Back"));
    }

    auto* d = world.find("Director")->getComponent<FieldBag>();
    GameObject* hud = world.find("Canvas/HUD");
    // Fetched by index because it shares its name with an earlier child, and a lookup by name
    // gives the first of them.
    GameObject* kills2 = &hud->transform().child(1)->gameObject();
    ASSERT_EQ(d->targets.size(), 4u);
    EXPECT_EQ(d->targets[0].get(), world.find("Enemy2"));
    EXPECT_EQ(d->targets[1].get(), world.find("Enemy1/Healthbar/Image"));
    // An unset entry keeps its place, so the entries after it do not move: the array still has
    // four.
    EXPECT_FALSE(d->targets[2]);
    EXPECT_EQ(d->targets[3].get(), kills2); // "#1": child 1, whose name is not its own
    ASSERT_EQ(d->recorders.size(), 2u);
    EXPECT_EQ(d->recorders[0]->label, "kills"); // a name picks the first child of that name
    EXPECT_EQ(d->recorders[1].get(), get<Recorder>("Enemy1/Gun"));
    EXPECT_EQ(d->recorder->label, "kills2");
    // A Ref<Transform> leads to the transform that the object has by itself, although a components
    // list may not name that type.
    EXPECT_EQ(d->anchor.get(), &hud->transform());
    EXPECT_EQ(world.find("Director")->getComponent<Needy>()->Player.get(), world.find("Player"));
}

TEST_F(SceneLoaderTest, InlineRecordsAndEveryFieldKind) {
    // Object A gives a value to many kinds of field; B covers the other ways of writing a colour
    // and a sprite.
    loader.loadSceneFromString(world, R"({"name": "Kinds", "objects": [
        {"name": "A", "components": [{"type": "FieldBag", "enabled": false, "fields": {
            "flag": true, "count": -7, "speed": 0.25, "text": "h\u00e9llo\n", "offset": [1, 2],
            "direction": [0, 0, 1], "tint": [0.5, 0.25, 1], "icon": "icons/star", "paint": "Chrome",
            "clip": "horn", "bullet": "templates/bullet.json", "weights": [1, 2.5],
            "level": {"number": 7, "title": "Finale", "stars": []},
            "levels": [{"number": 1, "title": "Harbour", "par": 90.5, "marker": {"ref": "A"}, "stars": [1, 2, 3]},
                       {"number": 2}]}}]},
        {"name": "B", "components": [{"type": "FieldBag", "fields": {"tint": "#ff000080", "icon": null}}]}]})",
                               "kinds.json");
    auto* a = world.find("A")->getComponent<FieldBag>();
    // enabled belongs to the component, beside its fields and not among them, and the fields of a
    // disabled component are filled all the same.
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->count, -7);
    // The fractions used here, such as 0.25, 2.5 and 90.5, are exact in binary, so plain equality
    // is enough.
    EXPECT_EQ(a->speed, 0.25f);
    EXPECT_EQ(a->text, "h\xc3\xa9llo\n");
    EXPECT_EQ(a->offset, Vec2(1, 2));
    EXPECT_EQ(a->direction, Vec3(0, 0, 1));
    // With three numbers alpha becomes 1, so the colour is opaque.
    EXPECT_EQ(a->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(a->icon.name, "icons/star");
    EXPECT_EQ(a->paint.name, "Chrome");
    EXPECT_EQ(a->clip.name, "horn");
    // A whole number is accepted where a float is wanted, so 1 becomes 1.0f. The other way round
    // is refused, as the case with 2.5 for count shows.
    EXPECT_EQ(a->weights, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(a->level.number, 7);
    EXPECT_EQ(a->level.title, "Finale");
    ASSERT_EQ(a->levels.size(), 2u);
    EXPECT_EQ(a->levels[0].title, "Harbour");
    EXPECT_EQ(a->levels[0].par, 90.5f);
    // The record sits in a component of A and points back at A, so a reference may name the object
    // that holds it.
    EXPECT_EQ(a->levels[0].marker.get(), world.find("A"));
    EXPECT_EQ(a->levels[0].stars, (std::vector<int>{1, 2, 3}));
    // The second record gives only its number; the fields it leaves out keep the defaults from the
    // struct, here an empty title.
    EXPECT_EQ(a->levels[1].number, 2);
    EXPECT_EQ(a->levels[1].title, "");
    auto* b = world.find("B")->getComponent<FieldBag>();
    // The eight digits are red, green, blue and alpha. The last pair is hexadecimal 80, which is
    // 128, so alpha is 128/255 or about 0.5.
    EXPECT_EQ(b->tint, (Color{1, 0, 0, 128 / 255.0f}));
    // null is accepted for a sprite and means none, whereas for a text field it is an error.
    EXPECT_FALSE(b->icon);

    // a template field holds a template object, made once per world and named by its path
    ASSERT_TRUE(a->bullet);
    GameObject* bullet = a->bullet.root.get();
    EXPECT_TRUE(bullet->isTemplate());
    EXPECT_EQ(bullet->name(), "Bullet");
    auto* inner = bullet->getComponent<FieldBag>();
    // The field inside bullet.json names bullet.json again and gets the same template object, not
    // another copy, so loading comes to an end. A template that has itself among its children is
    // refused as a cycle instead.
    EXPECT_EQ(inner->bullet, a->bullet) << "a template may name itself";
    EXPECT_EQ(inner->target.get(), bullet);
    EXPECT_EQ(SceneLoader::templatePath(a->bullet), "templates/bullet.json");
    // The path is simplified before it is looked up, so a spelling with ./ in it finds the
    // template already made.
    EXPECT_EQ(loader.loadTemplate(world, "templates/./bullet.json"), a->bullet);
    World other;
    // Template objects belong to one World: the same path loaded into another gives a separate
    // object, which must not be mixed with the first.
    EXPECT_NE(loader.loadTemplate(other, "templates/bullet.json"), a->bullet);
}

TEST_F(SceneLoaderTest, AwakeRunsAfterEverythingExistsInSceneOrder) {
    loader.loadSceneFromString(world, R"({"objects": [
        {"name": "P", "components": [{"type": "Recorder", "fields": {"label": "p"}}], "children": [
            {"name": "C1", "components": [{"type": "Recorder", "fields": {"label": "c1"}},
                                          {"type": "FieldBag", "fields": {"target": {"ref": "Q"}}}]},
            {"name": "C2", "active": false, "components": [{"type": "Recorder", "fields": {"label": "c2"}}]}]},
        {"name": "Q", "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "q"}}]}]})",
                               "t.json");
    // fields are filled before awake (labels), the disabled behaviour wakes without onEnable and
    // the inactive object not at all
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.awake", "p.onEnable", "c1.awake", "c1.onEnable", "q.awake"}));
    // C1 comes before Q in the document and wakes first, yet its reference to Q is already set.
    // References must therefore be resolved for the whole scene before the first awake.
    EXPECT_TRUE(world.find("P/C1")->getComponent<FieldBag>()->targetSetAtAwake);
}

TEST_F(SceneLoaderTest, AFailedLoadLeavesNothingAndWakesNothing) {
    // The document is well formed and its types are known. Its one mistake is a reference to an
    // object that does not exist, which can be told only when references are resolved.
    const char* doc = R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}],
        "children": [{"name": "B", "components": [{"type": "Recorder", "fields": {"target": {"ref": "Gone"}}}]}]}]})";
    EXPECT_THROW(loader.loadSceneFromString(world, doc, "t.json"), DataError);
    EXPECT_EQ(world.find("A"), nullptr);
    // Runs one frame after the failure, so that anything left over would get its chance to wake
    // and write to the journal checked below.
    world.step(0.02);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(journal().empty());
}

TEST_F(SceneLoaderTest, InertModeBuildsTemplateObjectsThatRunNothing) {
    // The returned roots are how the test reaches this scene, since inert objects do not count
    // among the world's own.
    auto roots = loader.loadScene(world, "scenes/Level.json", SceneLoader::Mode::Inert);
    ASSERT_EQ(roots.size(), 5u);
    EXPECT_TRUE(roots[1]->isTemplate());
    // Five roots were built and the count is still 0: inert objects stay out of the world's total.
    EXPECT_EQ(world.objectCount(), 0u);
    world.step(0.02);
    EXPECT_TRUE(journal().empty());
    // references still resolve, within the inert tree
    EXPECT_EQ(roots[4]->getComponent<FieldBag>()->targets[0].get(), roots[2]);
}

} // namespace zk
