/*
 * Runs the garage screen: left and right only move exnumber, and update redraws the bars, price,
 * lock and model from it each frame. The same pass stores the shown robot and whether it may be
 * taken in statics, so btnSelect acts on what the last update found and does not read the cash
 * itself. A refused robot brings up the low-cash pop-up, and its flag holds browsing still until
 * the hidePopup sequence clears it.
 */
#include "frontend/excavatorselectionscript.h"

#include "frontend/FrontEndScenes.h"
#include "mission/RobotStats.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <fmt/format.h>
#include <string>

namespace zk {

ZK_DEFINE_TYPE(excavatorselectionscript, "excavatorselectionscript")

void excavatorselectionscript::describe(TypeBuilder<excavatorselectionscript>& t) {
    t.field("Lock", &excavatorselectionscript::Lock, Required);
    t.field("Price", &excavatorselectionscript::Price, Required);
    t.field("green", &excavatorselectionscript::green, Required);
    t.field("white", &excavatorselectionscript::white, Required);
    t.field("yellow", &excavatorselectionscript::yellow, Required);
    t.field("red", &excavatorselectionscript::red, Required);
    t.field("gray", &excavatorselectionscript::gray, Required);
    t.field("whiteYellow", &excavatorselectionscript::whiteYellow, Required);
    t.field("left", &excavatorselectionscript::left);
    t.field("right", &excavatorselectionscript::right);
    t.field("PopUp", &excavatorselectionscript::PopUp, Required);
    t.field("infoBars", &excavatorselectionscript::infoBars, Required);
    // Not Required, since showStats copes with a list that is short or empty.
    t.field("infoLabels", &excavatorselectionscript::infoLabels);
    t.field("prices", &excavatorselectionscript::prices, Required);
    t.field("Cash", &excavatorselectionscript::Cash, Required);
    // The autopilot presses the left, right and select buttons by these strings, so a rename here
    // must be made there too.
    t.op("btnLeft", &excavatorselectionscript::btnLeft);
    t.op("btnRight", &excavatorselectionscript::btnRight);
    t.op("btnSelect", &excavatorselectionscript::btnSelect);
    t.op("btnBack", &excavatorselectionscript::btnBack);
    t.op("hidePopup", &excavatorselectionscript::hidePopup);
}

// The statics keep their values from an earlier visit, so they are set afresh here; a pop-up flag
// still set would block browsing.
void excavatorselectionscript::start() {
    Time::setTimeScale(1);
    isPopUpAppeard = false;
    robot = 1;
    sel = false;
    exnumber = 1;
    Cash->text = std::to_string(Prefs::getInt("myCash"));
    if (infoBars.size() >= RobotStats::kStats) showStats(1); // update says what is missing
}

void excavatorselectionscript::showStats(int shown) {
    if (infoBars.size() < RobotStats::kStats)
        throw MissingReference("excavatorselectionscript.infoBars needs six stat bars");
    // The bars' names come with the numbers they show; a robot without a gun shows none, not a
    // weak one.
    for (int i = 0; i < RobotStats::kStats; ++i) {
        const auto stat = static_cast<RobotStats::Stat>(i);
        const auto at = static_cast<std::size_t>(i);
        infoBars[at]->setFillAmount(RobotStats::shownFill(shown, stat));
        // A bar with no label, or an empty reference, is still filled and just goes unnamed.
        if (Text* label = at < infoLabels.size() ? infoLabels[at].get() : nullptr)
            label->text = std::string(RobotStats::label(shown, stat));
    }
}

void excavatorselectionscript::btnBack() { FrontEndScenes::loadRelative(*this, -1); }

void excavatorselectionscript::update() {
    // Back leads home on every platform: the desktop's Escape is its back key.
    if (Input::getKeyUp(Key::Escape)) btnBack();

    // exnumber only ever moves one step within 1..6; the clamp keeps a stray value from
    // reaching past the tables.
    const int shown = exnumber < 1 ? 1 : (exnumber > 6 ? 6 : exnumber);
    showStats(shown);
    // Robot 1 passes whatever the cash; for the others, cash equal to the price is enough.
    if (shown == 1 || Prefs::getInt("myCash") >= RobotStats::price(shown)) {
        Lock->setActive(false);
        sel = true;
        Price->setActive(false);
    } else {
        Lock->setActive(true);
        prices->text = std::string(RobotStats::priceLabel(shown));
        Price->setActive(true);
        sel = false;
    }

    // The order is the robots' numbering: entry i belongs to robot i + 1, so shown 3 turns on
    // yellow and turns the other five off.
    const std::array<const Ref<GameObject>*, 6> models{&green, &white, &yellow, &red, &gray, &whiteYellow};
    for (std::size_t i = 0; i < models.size(); ++i) (*models[i])->setActive(static_cast<int>(i) + 1 == shown);
    robot = shown;
    // Every frame, as the garage always has: at debug level, so it stays out of the console.
    Log::debug("left click{}{}", shown, shown == 1 ? "xx" : "yy");
    // Robot 1 never reaches the locked branch, so without this line the text would keep the price
    // of the last locked robot shown.
    if (shown == 1) prices->text = std::string(RobotStats::priceLabel(1));
}

void excavatorselectionscript::btnLeft() {
    Log::info("left click{}", robot);
    if (isPopUpAppeard) return;
    if (exnumber > 1) --exnumber;
}

void excavatorselectionscript::btnRight() {
    Log::info("rite click{}", robot);
    if (isPopUpAppeard) return;
    // The last step allowed is from 5 to 6; browsing stops at the ends and does not wrap round.
    if (exnumber <= 5) ++exnumber;
}

void excavatorselectionscript::btnSelect() {
    if (sel) {
        FrontEndScenes::loadRelative(*this, 1);
        return;
    }
    Log::info("Cash is Low........");
    isPopUpAppeard = true;
    Tween::scaleTo(*PopUp, {1, 1, 1}, {.ease = Ease::spring, .time = 0.5f, .axes = Axes::XY});
    startSequence(hidePopup());
}

Sequence excavatorselectionscript::hidePopup() {
    co_await wait(1.5f);
    // Browsing is free again as the shrinking starts, half a second before the pop-up is gone.
    isPopUpAppeard = false;
    Tween::scaleTo(*PopUp, {0, 0, 0}, {.ease = Ease::linear, .time = 0.5f, .axes = Axes::XY});
}

} // namespace zk
