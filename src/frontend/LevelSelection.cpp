/*
 * Runs the story screen from saved progress to the loading of a level. awake copies the story
 * keys, start uses the copy to open buttons and add result badges, and update handles touches on
 * 3D objects. Opening a briefing sets both shown_, the one now on show, and a static flag that
 * outlasts closing; the two ways of starting read these differently. Levels count from 1
 * throughout while the arrays count from 0, hence the many "level - 1".
 */
#include "frontend/LevelSelection.h"

#include "frontend/FrontEndScenes.h"
#include "frontend/LevelBadge.h"
#include "frontend/StoryProgress.h"
#include "mission/LevelResults.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>

namespace zk {
namespace {

// A won level's result along the foot of its button, under the name (the buttons are short).
constexpr float kBadgeHeight = 18;

using Panel = Ref<GameObject> LevelSelection::*;

// Pointers to members, so a level number can pick a panel of any instance. The order is what ties
// a panel to its level: index 0 is level 1.
constexpr std::array<Panel, LevelSelection::kStoryLevels> kBriefings{
    &LevelSelection::m1,  &LevelSelection::m2,  &LevelSelection::m3,  &LevelSelection::m4,
    &LevelSelection::m5,  &LevelSelection::m6,  &LevelSelection::m7,  &LevelSelection::m8,
    &LevelSelection::m9,  &LevelSelection::m10, &LevelSelection::m11, &LevelSelection::m12,
    &LevelSelection::m13, &LevelSelection::m14, &LevelSelection::m15, &LevelSelection::m16};

// One entry fewer than the briefings: the sixteenth level has no second panel.
constexpr std::array<Panel, StoryProgress::kLevels> kSecondPanels{
    &LevelSelection::ms1,  &LevelSelection::ms2,  &LevelSelection::ms3,  &LevelSelection::ms4,  &LevelSelection::ms5,
    &LevelSelection::ms6,  &LevelSelection::ms7,  &LevelSelection::ms8,  &LevelSelection::ms9,  &LevelSelection::ms10,
    &LevelSelection::ms11, &LevelSelection::ms12, &LevelSelection::ms13, &LevelSelection::ms14, &LevelSelection::ms15};

// The flags are static, so these are plain pointers and all instances share them.
constexpr std::array<bool*, LevelSelection::kStoryLevels> kFlags{
    &LevelSelection::l1,  &LevelSelection::l2,  &LevelSelection::l3,  &LevelSelection::l4,
    &LevelSelection::l5,  &LevelSelection::l6,  &LevelSelection::l7,  &LevelSelection::l8,
    &LevelSelection::l9,  &LevelSelection::l10, &LevelSelection::l11, &LevelSelection::l12,
    &LevelSelection::l13, &LevelSelection::l14, &LevelSelection::l15, &LevelSelection::l16};

constexpr int kBackTouchScene = 1;
constexpr std::string_view kLockName = "Lock";

void clearFlags() {
    for (bool* f : kFlags) *f = false;
}

// "level1" to "level16" exactly: the level number, else 0.
int storyLevelOf(const std::string& name) {
    constexpr std::string_view prefix = "level";
    // The prefix alone is refused, and so is a leading zero, so "level07" is not taken for level
    // 7.
    if (!name.starts_with(prefix) || name.size() == prefix.size() || name[prefix.size()] == '0') return 0;
    int k = 0;
    const char* end = name.data() + name.size();
    const auto [at, ec] = std::from_chars(name.data() + prefix.size(), end, k);
    // The whole rest must be a number: "level12b" stops short of the end and gives 0, as does
    // "level17", which is out of range.
    if (ec != std::errc{} || at != end || k < 1 || k > LevelSelection::kStoryLevels) return 0;
    return k;
}

// "Story 2 (3)" for level 8.
std::string labelOf(int level) {
    return fmt::format("Level: Story {} ({})", (level - 1) / StoryProgress::kLevelsPerGroup + 1,
                       (level - 1) % StoryProgress::kLevelsPerGroup + 1);
}

// Expects a set reference; the panels passed here are all described as Required.
void show(const Ref<GameObject>& o, bool on) { o->setActive(on); }

// A bound operation carries no argument, so each level gets its own instance of the template. K
// runs from 0 to 14 and makes "button1" to "button15".
template <int... K> void describeButtons(TypeBuilder<LevelSelection>& t, std::integer_sequence<int, K...>) {
    (t.op(fmt::format("button{}", K + 1), &LevelSelection::button<K + 1>), ...);
}

} // namespace

ZK_DEFINE_TYPE(LevelSelection, "LevelSelection")

void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
    t.field("check", &LevelSelection::check);
    t.field("levels", &LevelSelection::levels, Required);
    for (std::size_t k = 0; k < kBriefings.size(); ++k) t.field(fmt::format("m{}", k + 1), kBriefings[k], Required);
    t.field("close", &LevelSelection::close, Required);
    t.field("start", &LevelSelection::startButton, Required);
    t.field("lvl", &LevelSelection::lvl, Required);
    for (std::size_t k = 0; k < kSecondPanels.size(); ++k)
        t.field(fmt::format("ms{}", k + 1), kSecondPanels[k], Required);
    t.field("back", &LevelSelection::back, Required);
    t.field("loading", &LevelSelection::loading, Required);
    // Not Required, which is why start tests it before use.
    t.field("level16", &LevelSelection::level16);
    t.field("backScene", &LevelSelection::backScene);
    t.field("backTouchScene", &LevelSelection::backTouchScene);
    describeButtons(t, std::make_integer_sequence<int, StoryProgress::kLevels>{});
    t.op("start_func", &LevelSelection::start_func);
    t.op("close_func", &LevelSelection::close_func);
    t.op("Back_btn", &LevelSelection::Back_btn);
}

// A number outside 1 to 16 gives false instead of reading past the table.
bool LevelSelection::flag(int level) {
    return level >= 1 && level <= kStoryLevels && *kFlags[static_cast<std::size_t>(level - 1)];
}

// The group counts from 0 but the number from 1. A value out of range throws through at().
int LevelSelection::storyKey(int group, int number) const {
    return keys_.at(static_cast<std::size_t>(group)).at(static_cast<std::size_t>(number - 1));
}

Ref<GameObject>& LevelSelection::briefing(int level) {
    return this->*kBriefings.at(static_cast<std::size_t>(level - 1));
}

// Only for levels 1 to 15; 16 throws.
Ref<GameObject>& LevelSelection::secondPanel(int level) {
    return this->*kSecondPanels.at(static_cast<std::size_t>(level - 1));
}

// The keys are read once here, so progress saved while the screen is up is not seen until the
// screen is created again.
void LevelSelection::awake() {
    Time::setTimeScale(1);
    clearFlags();
    for (int g = 0; g < StoryProgress::kGroups; ++g)
        for (int n = 1; n <= StoryProgress::kLevelsPerGroup; ++n)
            keys_[static_cast<std::size_t>(g)][static_cast<std::size_t>(n - 1)] = Prefs::getInt(
                StoryProgress::key(g, n));
}

void LevelSelection::start() {
    Time::setTimeScale(1);
    clearFlags();
    // Key N of a group opens the group's button N + 1; key 5 opens nothing here.
    for (int g = 0; g < StoryProgress::kGroups; ++g)
        for (int n = 1; n < StoryProgress::kLevelsPerGroup; ++n) {
            // Only the exact value 1 opens a button.
            if (storyKey(g, n) != 1) continue;
            // Key n belongs to index n - 1 of its group, so index n is the button after it. Group
            // 1 with key 2 gives 1 * 5 + 2 = 7, the eighth button, which is level 8.
            const std::size_t entry = static_cast<std::size_t>(g * StoryProgress::kLevelsPerGroup + n);
            // A missing button costs only itself and a warning, while one without a Button
            // component throws below and ends start.
            if (entry >= levels.size() || !levels[entry]) {
                Log::warn("LevelSelection: story button {} is missing, so it stays locked", entry);
                continue;
            }
            Button* b = levels[entry]->getComponent<Button>();
            if (!b)
                throw MissingReference(
                    fmt::format("the story button '{}' has no Button", levels[entry]->name()).c_str());
            // Buttons are only ever enabled here; those left alone keep the state the scene gave
            // them.
            b->setEnabled(true);
            // The screen shows what it opened: a button's padlock goes with its lock.
            for (Transform* child : levels[entry]->transform().children())
                if (child->gameObject().name() == kLockName) child->gameObject().setActive(false);
        }
    // Won levels show it, with their most kills (a story clock is there to be survived, not beaten).
    for (std::size_t i = 0; i < levels.size() && i < static_cast<std::size_t>(StoryProgress::kLevels); ++i) {
        const LevelResults::Result r = LevelResults::of(LevelResults::kStory, static_cast<int>(i) + 1);
        if (r.won && levels[i])
            LevelBadge::show(*levels[i], LevelResults::text(r, LevelResults::Kind::Kills), kBadgeHeight);
    }
    bool won = true;
    // Only the fifth key of each group is tested, so three keys decide whether the last level
    // appears.
    for (int g = 0; g < StoryProgress::kGroups; ++g) won = won && storyKey(g, StoryProgress::kLevelsPerGroup) == 1;
    if (level16) level16->setActive(won);
    if (Input::platform() == Platform::Android) AndroidBridge::createExitDialog();
}

void LevelSelection::update() {
    // Set again every frame, so a time scale changed elsewhere does not last while this screen is
    // up.
    Time::setTimeScale(1);
    if (Input::getKeyUp(Key::Escape) && Input::platform() == Platform::Android) AndroidBridge::showExitDialog();

    const Camera* cam = Camera::main();
    // Without a main camera the ray is not cast and check is false, so hit is read only after a
    // real hit.
    check = cam && Physics::raycastFromScreen(*cam, Input::mousePosition(), hit, Physics::Infinity,
                                              Physics::DefaultRaycastLayers, true);
    // Only the frame in which the button goes down counts, so holding it does not repeat the
    // action.
    if (!check || !Input::getMouseButtonDown(0)) return;
    GameObject* touched = &hit.collider->gameObject();
    if (touched == close.get()) {
        Log::info("jjjjjjjjjjj");
        // A touch opens no second panel, so this way of closing leaves them alone.
        closeBriefing(false);
    }
    if (touched == startButton.get()) {
        show(loading, true);
        // Counts upwards and stops at the first flag, so one scene at most is asked for.
        for (int k = 1; k <= kStoryLevels; ++k)
            if (flag(k)) {
                load(k);
                break;
            }
    }
    // The back object is kept out of the name test, so a touch on it cannot open a briefing as
    // well, whatever it is called.
    if (touched != back.get())
        if (const int k = storyLevelOf(touched->name())) openByTouch(k);
    if (touched == back.get()) {
        if (backTouchScene.empty()) FrontEndScenes::loadIndex(*this, kBackTouchScene);
        else FrontEndScenes::load(*this, backTouchScene);
    }
}

void LevelSelection::openByTouch(int level) {
    shown_ = level;
    show(lvl, false);
    show(back, false);
    show(briefing(level), true);
    show(close, true);
    show(startButton, true);
    *kFlags[static_cast<std::size_t>(level - 1)] = true;
}

// Needs a level from 1 to 15, as the bound buttons give, because it also shows the second panel.
void LevelSelection::openByButton(int level) {
    Log::info("{}", labelOf(level));
    shown_ = level;
    show(lvl, false);
    show(back, false);
    show(briefing(level), true);
    show(secondPanel(level), true);
    show(close, true);
    show(startButton, true);
    *kFlags[static_cast<std::size_t>(level - 1)] = true;
}

// For example, after opening 3, closing it and opening 9, this loads 9, while a touch on the start
// object loads 3.
void LevelSelection::start_func() {
    show(loading, true);
    // The briefing on show is the level the player asked for, whatever was opened before it.
    if (shown_) {
        load(shown_);
        return;
    }
    // Else, of the briefings opened, the highest level.
    for (int k = kStoryLevels; k >= 1; --k)
        if (flag(k)) {
            load(k);
            return;
        }
}

void LevelSelection::close_func() { closeBriefing(true); }

// Hides every briefing rather than only the one on show, so it needs no record of which are
// visible. Clearing shown_ sends start_func back to the flags, which are left set.
void LevelSelection::closeBriefing(bool secondPanels) {
    shown_ = 0;
    for (int k = 1; k <= kStoryLevels; ++k) show(briefing(k), false);
    if (secondPanels)
        for (int k = 1; k <= StoryProgress::kLevels; ++k) show(secondPanel(k), false);
    show(startButton, false);
    show(close, false);
    show(lvl, true);
    show(back, true);
}

// The scene name is built from the number, so the scenes must be called "level1" to "level16".
void LevelSelection::load(int level) { FrontEndScenes::load(*this, fmt::format("level{}", level)); }

void LevelSelection::Back_btn() {
    if (backScene.empty()) FrontEndScenes::loadRelative(*this, -1);
    else FrontEndScenes::load(*this, backScene);
}

} // namespace zk
