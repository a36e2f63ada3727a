#include "frontend/excavatorselectionscript.h"

#include "frontend/FrontEndScenes.h"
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

namespace zk {
namespace {

struct RobotEntry {
    int price;
    const char* priceLabel;
    std::array<float, 6> stats;
};

// In the order of the display models, robot 1 first.
constexpr std::array<RobotEntry, 6> kRobots{{
    {0, " ", {0.3f, 0.1f, 0.2f, 0.35f, 0.3f, 0.2f}},
    {300, "300 $", {0.35f, 0.1f, 0.25f, 0.4f, 0.35f, 0.25f}},
    {1000, "1000 $", {0.5f, 0.3f, 0.35f, 0.6f, 0.45f, 0.35f}},
    {2000, "2000 $", {0.7f, 0.6f, 0.5f, 0.75f, 0.7f, 0.8f}},
    {3000, "3000 $", {0.9f, 0.93f, 0.82f, 0.91f, 0.85f, 0.95f}},
    {4000, "4000 $", {0.95f, 0.96f, 0.88f, 0.94f, 0.89f, 0.97f}},
}};

} // namespace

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
    t.field("prices", &excavatorselectionscript::prices, Required);
    t.field("Cash", &excavatorselectionscript::Cash, Required);
    t.op("btnLeft", &excavatorselectionscript::btnLeft);
    t.op("btnRight", &excavatorselectionscript::btnRight);
    t.op("btnSelect", &excavatorselectionscript::btnSelect);
    t.op("btnBack", &excavatorselectionscript::btnBack);
    t.op("hidePopup", &excavatorselectionscript::hidePopup);
}

void excavatorselectionscript::start() {
    Time::setTimeScale(1);
    isPopUpAppeard = false;
    robot = 1;
    sel = false;
    exnumber = 1;
    Cash->text = std::to_string(Prefs::getInt("myCash"));
}

void excavatorselectionscript::btnBack() { FrontEndScenes::loadRelative(*this, -1); }

void excavatorselectionscript::update() {
    // Back leads home on every platform: the desktop's Escape is its back key.
    if (Input::getKeyUp(Key::Escape)) btnBack();

    // exnumber only ever moves one step within 1..6; the clamp keeps a stray value from
    // reaching past the tables.
    const int shown = exnumber < 1 ? 1 : (exnumber > 6 ? 6 : exnumber);
    const RobotEntry& robotOnShow = kRobots[static_cast<std::size_t>(shown - 1)];
    if (infoBars.size() < robotOnShow.stats.size())
        throw MissingReference("excavatorselectionscript.infoBars needs six stat bars");
    for (std::size_t i = 0; i < robotOnShow.stats.size(); ++i) infoBars[i]->setFillAmount(robotOnShow.stats[i]);
    if (shown == 1 || Prefs::getInt("myCash") >= robotOnShow.price) {
        Lock->setActive(false);
        sel = true;
        Price->setActive(false);
    } else {
        Lock->setActive(true);
        prices->text = std::string(robotOnShow.priceLabel);
        Price->setActive(true);
        sel = false;
    }

    const std::array<const Ref<GameObject>*, 6> models{&green, &white, &yellow, &red, &gray, &whiteYellow};
    for (std::size_t i = 0; i < models.size(); ++i) (*models[i])->setActive(static_cast<int>(i) + 1 == shown);
    robot = shown;
    // Every frame, as the garage always has: at debug level, so it stays out of the console.
    Log::debug("left click{}{}", shown, shown == 1 ? "xx" : "yy");
    if (shown == 1) prices->text = std::string(kRobots[0].priceLabel);
}

void excavatorselectionscript::btnLeft() {
    Log::info("left click{}", robot);
    if (isPopUpAppeard) return;
    if (exnumber > 1) --exnumber;
}

void excavatorselectionscript::btnRight() {
    Log::info("rite click{}", robot);
    if (isPopUpAppeard) return;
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
    isPopUpAppeard = false;
    Tween::scaleTo(*PopUp, {0, 0, 0}, {.ease = Ease::linear, .time = 0.5f, .axes = Axes::XY});
}

} // namespace zk
