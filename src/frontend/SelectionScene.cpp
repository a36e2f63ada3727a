/*
 * Unlocks the level buttons from the saved progress, marks won levels with their best result, and
 * turns a click into the current level. awake corrects and keeps the saved count, and start relies
 * on it to open the buttons found by name. OpenLevel then checks the number, the robot and the
 * record in that order before it changes anything lasting. The mission itself is not loaded here:
 * showing the loading panel hands that on.
 */
#include "frontend/SelectionScene.h"

#include "frontend/FrontEndScenes.h"
#include "frontend/LevelBadge.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/LevelResults.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <fmt/format.h>

namespace zk {
namespace {

// The scene's objects are found by exactly this name, such as "Level7", so the two must change
// together.
std::string buttonName(int level) { return "Level" + std::to_string(level); }

GameObject& levelButton(const World& world, int level) {
    GameObject* o = world.find(buttonName(level));
    if (!o) throw MissingReference(fmt::format("the level button '{}' is missing", buttonName(level)).c_str());
    return *o;
}

// For children the screen cannot do without; start looks up the lock icon itself, as a button may
// lack one.
GameObject& child(GameObject& parent, int index) {
    Transform* c = parent.transform().child(index);
    if (!c) throw MissingReference(fmt::format("child {} of '{}' is missing", index, parent.name()).c_str());
    return c->gameObject();
}

} // namespace

ZK_DEFINE_TYPE(SelectionScene, "SelectionScene")

void SelectionScene::describe(TypeBuilder<SelectionScene>& t) {
    t.field("Loading", &SelectionScene::Loading, Required);
    t.field("levels", &SelectionScene::levels, Required);
    t.field("numberedScene", &SelectionScene::numberedScene);
    t.op("OpenLevel", &SelectionScene::OpenLevel);
    t.op("homeButtonPressed", &SelectionScene::homeButtonPressed);
    t.op("backBtnPressed", &SelectionScene::backBtnPressed);
    t.op("backlevel", &SelectionScene::backlevel);
    t.op("ExitGame", &SelectionScene::ExitGame);
    t.op("openNumberedScreen", &SelectionScene::openNumberedScreen);
}

void SelectionScene::awake() {
    // 0 stands for a player with nothing saved yet, who gets level 1. Other odd values stay as
    // they are: 50 is kept as 50 and cut to 20 in start, and a negative one opens nothing.
    if (Prefs::getInt("LevelOpen") == 0) Prefs::setInt("LevelOpen", 1);
    if (Prefs::getInt("LevelOpen") == 21) Prefs::setInt("LevelOpen", 20);
    unlockedLevels = Prefs::getInt("LevelOpen");
}

void SelectionScene::start() {
    // Past the last button there is nothing to unlock; stopping there also keeps a huge saved
    // value from walking the scene two billion times.
    const int last = unlockedLevels < kLevelButtons ? unlockedLevels : kLevelButtons;
    for (int i = 1; i <= last; ++i) {
        GameObject* button = world().find(buttonName(i));
        if (!button) {
            Log::warn("SelectionScene: the level button '{}' is missing, so level {} cannot be opened", buttonName(i), i);
            // One missing button costs only its own level; the loop still opens those after it.
            continue;
        }
        if (Transform* lock = button->transform().child(0)) lock->gameObject().setActive(false);
        // This loop only ever unlocks, so the scene must hold every button disabled and with its
        // lock showing.
        if (Button* b = button->getComponent<Button>()) b->setEnabled(true);
    }
    // Won levels show it, with their best result.
    const int records = static_cast<int>(std::min<std::size_t>(levels.size(), kLevelButtons));
    for (int i = 1; i <= records; ++i) {
        const LevelResults::Result r = LevelResults::of(LevelResults::kRobot, i);
        if (!r.won) continue;
        if (GameObject* button = world().find(buttonName(i))) {
            // A level with a time limit is rated by the time left, any other by kills.
            const auto kind = levels[static_cast<std::size_t>(i - 1)].isEnableTime ? LevelResults::Kind::TimeLeft
                                                                                   : LevelResults::Kind::Kills;
            LevelBadge::show(*button, LevelResults::text(r, kind));
        }
    }
    Time::setTimeScale(1);
}

// Robot 1 passes for level 2 and robot 3 does not; robot 3 passes for level 3 and robot 6 does
// not. From level 3 on only the number 6 is refused, and past the last playable level everyone is.
bool SelectionScene::allows(int robot, int num) {
    if (num == 1 || num == 2) return robot == 1;
    if (num >= 3 && num <= kPlayableLevels) return robot != 6;
    return false;
}

void SelectionScene::OpenLevel(int num) {
    // Past the playable levels there is no mission on this screen; nothing at all happens.
    if (num < 1 || num > kPlayableLevels) return;
    // The saved unlock count plays no part here; that is settled by which buttons start enabled. A
    // refusal shows the wrong-robot marker and leaves the current level alone.
    if (!allows(excavatorselectionscript::robot, num)) {
        child(levelButton(world(), num), 1).setActive(true);
        Log::info("You can not play this level with this player!");
        return;
    }
    if (static_cast<std::size_t>(num) > levels.size())
        throw MissingReference(fmt::format("SelectionScene.levels has no record for level {}", num).c_str());
    // A reference, so the number below is written into the array's own record before it is chosen.
    LevelManager& record = levels[static_cast<std::size_t>(num - 1)];
    // The position in the array decides the number, whatever the record held.
    record.levelNumber = num;
    LevelManager::choose(record, num);
    Loading->setActive(true);
    if (Image* face = levelButton(world(), num).getComponent<Image>()) face->setEnabled(false);
}

// Three operations with one destination: scene buttons bind to them by name, so each name must
// stay.
void SelectionScene::homeButtonPressed() { FrontEndScenes::load(*this, "MainMenu"); }
void SelectionScene::backBtnPressed() { FrontEndScenes::load(*this, "MainMenu"); }
void SelectionScene::backlevel() { FrontEndScenes::load(*this, "MainMenu"); }
void SelectionScene::ExitGame() { Application::quit(); }
void SelectionScene::openNumberedScreen() { FrontEndScenes::load(*this, numberedScene); }

} // namespace zk
