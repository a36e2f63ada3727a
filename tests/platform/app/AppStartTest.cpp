// The start-up every run of the game goes through (the executable's and the in-process game's):
// its steps in their order, what a plan sets up, and what a failure or the end leaves.
#include "platform/app/AppStart.h"

#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/DataDir.h"
#include "platform/core/Time.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zk {
namespace {

using Names = std::vector<std::string>;

TEST(AppStart, SetsUpTheRunInOrderWithTheProgramsStepsAndTakesItDownBackwards) {
    // Dirties the state the tests share: a quit request and a clock that has moved. The later
    // checks, no quit and frame 0, hold only if the start-up clears both.
    Application::quit();
    Time::advance(0.5, 0.5);
    Names seen;
    GameHooks hooks;
    hooks.registerTypes = [&] { seen.push_back("program's types"); };
    // The hook places its step by naming the one it follows, which is why "program" stands between
    // "process" and "settings" in the names checked below.
    hooks.addSteps = [&](StartUp& steps) {
        steps.insertAfter(AppStart::kProcess, {"program", [&] { seen.push_back("program"); }, {}});
    };
    hooks.configure = [&](const Settings&) { seen.push_back("configure"); };
    Options o;
    o.headless = true;
    std::shared_ptr<HouseAdProvider> house;
    AppStart::Plan plan;
    plan.platform = Platform::Android;
    plan.seed = 5;
    plan.takeSettings = [&](const Settings& s) { seen.push_back("front end's settings from " + s.file()); };
    plan.progress = AppStart::Progress::InMemory;
    plan.progressValues = std::map<std::string, int>{{"LevelOpen", 3}};
    plan.engine = [&o] { return o; };
    // Called during the start-up, so house is null until then. The test keeps its own share of the
    // provider to look at it after the start has gone.
    plan.adverts = [&] {
        house = std::make_shared<HouseAdProvider>(HouseAdProvider::Config{});
        return AppStart::Adverts{house, house.get()};
    };
    {
        AppStart start(std::move(plan), hooks);
        // The whole list, the program's own step included, is known before run() has done any of
        // it.
        EXPECT_EQ(start.steps().names(),
                  (Names{"types", "process", "program", "settings", "saved progress", "engine", "adverts"}));
        start.run();
        // The front end gets the settings before the program's configure does, and both get them
        // after the "program" step has run.
        EXPECT_EQ(seen, (Names{"program's types", "program",
                               "front end's settings from " + DataDir::path() + "/settings.json", "configure"}));
        EXPECT_EQ(Input::platform(), Platform::Android);
        EXPECT_FALSE(Application::isQuitRequested());
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(Prefs::all(), (std::map<std::string, int>{{"LevelOpen", 3}}));
        ASSERT_NE(start.engine(), nullptr);
        EXPECT_EQ(AdvertService::instance().provider(), house.get());
        EXPECT_EQ(house->world(), &start.engine()->world());
    }
    // The block's end destroyed start. The test's share keeps the provider alive, so the next line
    // can still ask it for its world.
    EXPECT_EQ(AdvertService::instance().provider(), nullptr);
    EXPECT_EQ(house->world(), nullptr) << "out of the world before it went";
    EXPECT_FALSE(Prefs::isOpen());
    EXPECT_EQ(Input::platform(), Platform::Desktop);
}

// A settings file the program refuses ends the start-up there; nothing after it is set up and
// what came before is undone.
TEST(AppStart, ARefusedSettingStopsTheStartUpAndUndoesWhatWasSetUp) {
    GameHooks hooks;
    // configure is called within the settings step, so the throw comes when saved progress, engine
    // and adverts are still to be set up.
    hooks.configure = [](const Settings& s) { throw DataError(DataIssue{s.file(), 0, 0, "fontPath", "not ours"}); };
    bool advertsMade = false;
    AppStart::Plan plan;
    plan.platform = Platform::Android;
    plan.progress = AppStart::Progress::InMemory;
    plan.adverts = [&] {
        advertsMade = true;
        return AppStart::Adverts{};
    };
    AppStart start(std::move(plan), hooks);
    EXPECT_THROW(start.run(), DataError);
    // start is still in scope here, so the checks below show what run() undid before the error
    // left it, not what the destructor does.
    EXPECT_EQ(start.steps().failed(), AppStart::kSettings);
    EXPECT_FALSE(Prefs::isOpen());
    EXPECT_FALSE(advertsMade);
    EXPECT_EQ(Input::platform(), Platform::Desktop);
}

} // namespace
} // namespace zk
