// The game's process-wide state: a session that follows one which played starts with every
// static as a new process has it, and a static added to the game without a reset is noticed.
#include "game/GameStatics.h"

#include "camera/CameraShake.h"
#include "camera/SmoothFollow.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "frontend/AdFacade.h"
#include "frontend/AdNetwork.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection1.h"
#include "frontend/excavatorselectionscript.h"
#include "game/Autopilot.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "game/Monkey.h"
#include "mission/CustomContoller.h"
#include "mission/LevelManager.h"
#include "mission/LevelStart.h"
#include "mission/ScoreMeter.h"
#include "opponents/gunners/FireController.h"
#include "opponents/sensors/TargetDefiner.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace zk {
namespace {

struct Static {
    std::string name;                    // as the game's library lists it, less "zk::"
    std::function<std::string()> now;
    std::string fresh;                   // what a new process holds
    std::function<void(Engine&)> dirty;  // empty: only play changes it
};

template <class T> std::string show(T v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
    else return std::to_string(v);
}

// A bool or a number: its initialiser is what it holds before main.
template <auto& V> Static value(const char* name) {
    const auto fresh = V;
    return {name, [] { return show(V); }, show(fresh), [fresh](Engine&) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(V)>, bool>) V = !fresh;
                else V = fresh + 7;
            }};
}
// A text no initialiser fills.
template <auto& V> Static text(const char* name) {
    return {name, [] { return V; }, "", [](Engine&) { V = "left over"; }};
}

// Every static of the game, which resetGameStatics puts back.
const std::vector<Static>& statics() {
    static const std::vector<Static> all = {
        text<AdNetworkID_Android::bannerAdUnitId>("AdNetworkID_Android::bannerAdUnitId"),
        text<AdNetworkID_Android::interstitialAdUnitId>("AdNetworkID_Android::interstitialAdUnitId"),
        text<AdNetworkID_Android::appId>("AdNetworkID_Android::appId"),
        text<AdNetworkID_Android::PACKAGE_NAME>("AdNetworkID_Android::PACKAGE_NAME"),
        text<AdNetworkID_Android::MORE_APPS_URL>("AdNetworkID_Android::MORE_APPS_URL"),
        text<AdNetworkID_Android::STORE_DETAILS_URL>("AdNetworkID_Android::STORE_DETAILS_URL"),
        text<AdNetworkID_Android::EMAIL_VERSION>("AdNetworkID_Android::EMAIL_VERSION"),
        text<AdNetwork::EMAIL_SUBJECT>("AdNetwork::EMAIL_SUBJECT"),
        text<AdNetwork::EMAIL_ID>("AdNetwork::EMAIL_ID"),
        text<AdFacade::bannerAdUnitId>("AdFacade::bannerAdUnitId"),
        text<AdFacade::interstitialAdUnitId>("AdFacade::interstitialAdUnitId"),
        {"AdFacade::bannerView_", [] { return show(AdFacade::bannerView().value); }, "0",
         [](Engine&) { AdFacade::RequestBanner(); }},
        {"AdFacade::interstitial_", [] { return show(AdFacade::interstitial().value); }, "0",
         [](Engine&) { AdFacade::RequestInterstitial(); }},
        value<excavatorselectionscript::sel>("excavatorselectionscript::sel"),
        value<excavatorselectionscript::isPopUpAppeard>("excavatorselectionscript::isPopUpAppeard"),
        value<excavatorselectionscript::robot>("excavatorselectionscript::robot"),
        {"LevelManager::Instance()::holder",
         [] {
             const LevelManager& holder = LevelManager::Instance();
             return holder.currentLevel ? "level " + show(holder.currentLevel->levelNumber) : "none";
         },
         "none", [](Engine&) { LevelManager::choose(LevelManager{}, 9); }},
        value<LevelSelection::l1>("LevelSelection::l1"),
        value<LevelSelection::l2>("LevelSelection::l2"),
        value<LevelSelection::l3>("LevelSelection::l3"),
        value<LevelSelection::l4>("LevelSelection::l4"),
        value<LevelSelection::l5>("LevelSelection::l5"),
        value<LevelSelection::l6>("LevelSelection::l6"),
        value<LevelSelection::l7>("LevelSelection::l7"),
        value<LevelSelection::l8>("LevelSelection::l8"),
        value<LevelSelection::l9>("LevelSelection::l9"),
        value<LevelSelection::l10>("LevelSelection::l10"),
        value<LevelSelection::l11>("LevelSelection::l11"),
        value<LevelSelection::l12>("LevelSelection::l12"),
        value<LevelSelection::l13>("LevelSelection::l13"),
        value<LevelSelection::l14>("LevelSelection::l14"),
        value<LevelSelection::l15>("LevelSelection::l15"),
        value<LevelSelection::l16>("LevelSelection::l16"),
        value<LevelSelection1::levelNum>("LevelSelection1::levelNum"),
        value<CustomContoller::isGamePaused>("CustomContoller::isGamePaused"),
        value<CustomContoller::isTimeOver>("CustomContoller::isTimeOver"),
        value<CustomContoller::enemyCounter>("CustomContoller::enemyCounter"),
        value<CustomContoller::robotActivatorCount>("CustomContoller::robotActivatorCount"),
        value<CustomContoller::isRiflePicked>("CustomContoller::isRiflePicked"),
        value<CustomContoller::xxx>("CustomContoller::xxx"),
        value<LevelStart::isSkipped>("LevelStart::isSkipped"),
        value<ScoreMeter::Pakistan>("ScoreMeter::Pakistan"),
        value<ScoreMeter::India>("ScoreMeter::India"),
        value<ScoreMeter::Srilanka>("ScoreMeter::Srilanka"),
        value<ScoreMeter::China>("ScoreMeter::China"),
        value<ScoreMeter::Rusia>("ScoreMeter::Rusia"),
        value<ScoreMeter::UK>("ScoreMeter::UK"),
        value<TimeController::isTimeOver>("TimeController::isTimeOver"),
        value<TimeController::isGamePaused>("TimeController::isGamePaused"),
        value<TimeController::heliIsCrashed>("TimeController::heliIsCrashed"),
        value<TimeController::enemyCounter>("TimeController::enemyCounter"),
        value<TimeController::policeCounter>("TimeController::policeCounter"),
        value<TimeController::animalCounter>("TimeController::animalCounter"),
        value<PLayerFireController::isDone>("PLayerFireController::isDone"),
        value<PlayerHealthSystem::bloodLife>("PlayerHealthSystem::bloodLife"),
        value<FireController::behiendTheHouse>("FireController::behiendTheHouse"),
        value<FireController::heldInFrame>("FireController::heldInFrame"),
        // Empty, not only gone: a handle kept into the next world.
        {"TargetDefiner::target", [] { return TargetDefiner::target.handle() == Handle{} ? "none" : "kept"; }, "none",
         [](Engine& e) { TargetDefiner::target = &e.world().createObject("ene1"); }},
        value<CameraShake::Shakeduration>("CameraShake::Shakeduration"),
        value<SmoothFollow::changecam1>("SmoothFollow::changecam1"),
        value<SmoothFollow::changecam2>("SmoothFollow::changecam2"),
        value<SmoothFollow::changecam3>("SmoothFollow::changecam3"),
        value<SmoothFollow::changecam4>("SmoothFollow::changecam4"),
        value<SmoothFollow::changecam5>("SmoothFollow::changecam5"),
        value<SmoothFollow::changecam6>("SmoothFollow::changecam6"),
        value<SmoothFollow::changecam7>("SmoothFollow::changecam7"),
        value<SmoothFollow::changecam8>("SmoothFollow::changecam8"),
        value<SmoothFollow::changecam9>("SmoothFollow::changecam9"),
        value<SmoothFollow::changecam10>("SmoothFollow::changecam10"),
        // The bots' note of the one running goes with its engine.
        {"(anonymous namespace)::current()::pilot",
         [] { return Autopilot::running() ? "running" : "none"; },
         "none",
         {}},
        {"(anonymous namespace)::current()::monkey", [] { return Monkey::running() ? "running" : "none"; }, "none",
         [](Engine& e) { Monkey::start(e, Options{}); }},
    };
    return all;
}
// Built before main, while the bools and numbers still hold their initialisers.
[[maybe_unused]] const std::vector<Static>& kStatics = statics();

// Mutable, but not state a run leaves to the next: the session's own "one at a time".
const std::set<std::string> kNotReset = {"(anonymous namespace)::sessionAlive"};

void seconds(Engine& engine, double s) {
    for (int i = 0; i < static_cast<int>(s * 20 + 0.5); ++i) engine.frame(0.05, 0.05);
}

// The first session takes a robot in the garage, plays level 3 with it until it has a kill
// (as `--level 3 --robot 2 --autoplay` does), and whatever play left as it was is changed by
// hand; the next one, without settings, must find every static as a new process has it.
TEST(GameStatics, ASessionAfterOneThatPlayedStartsAsANewProcessDoes) {
    {
        GameSession first{{.seed = 3}};
        Engine& engine = first.engine();
        Prefs::setInts({{"1stlevelComplete", 1}, {"myCash", 300}, {"LevelOpen", 3}});
        engine.scenes().loadScene("Garage");
        seconds(engine, 1);
        for (const char* button : {"Canvas/Right", "Canvas/Select"}) {
            ASSERT_TRUE(engine.world().system<UiSystem>()->click(button)) << button;
            seconds(engine, 1);
        }
        ASSERT_EQ(excavatorselectionscript::robot, 2);
        Options o;
        o.level = 3;
        o.robot = 2;
        startFromCommandLine(engine, o);
        Autopilot::start(engine, o);
        for (int i = 0; i < 300 && CustomContoller::enemyCounter == 0; ++i) seconds(engine, 1);
        ASSERT_GT(CustomContoller::enemyCounter, 0) << "the autopilot killed nobody";

        std::vector<std::string> played;
        for (const Static& s : statics()) {
            if (s.now() != s.fresh) played.push_back(s.name);
            else if (s.dirty) s.dirty(engine);
            EXPECT_NE(s.now(), s.fresh) << s.name << " is as it was: the test leaves it clean";
        }
        EXPECT_GE(played.size(), 10u) << "play changed some twenty of them";
    }
    GameSession next{{.settings = false, .engine = false}};
    for (const Static& s : statics()) EXPECT_EQ(s.now(), s.fresh) << s.name;
}

// The writable data of a library's objects, named as in the table above; the engine's type
// descriptions (made once, the same in every run) and the compiler's own are left out.
std::set<std::string> writableData(const std::string& library) {
    std::set<std::string> names;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(("objdump -t -C '" + library + "' 2>/dev/null").c_str(), "r"), pclose);
    if (!p) return names;
    // address, flags (the object flag seventh), section, tab, size, name
    static const std::regex line(R"(^[0-9a-f]+ (.{6})O (\S+)\t[0-9a-f]+ (.+)$)");
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) {
        std::string text = buf.data();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        const std::string section = m[2], name = m[3];
        const bool writable = section.starts_with(".bss") || section.starts_with(".tbss") || section.starts_with(".tdata") ||
                              (section.starts_with(".data") && !section.starts_with(".data.rel.ro"));
        if (!writable || !name.starts_with("zk::")) continue;
        if (name.find("::staticType()::info") != std::string::npos || name.find("fieldTypeOf<") != std::string::npos ||
            name.find("recordInfoOf<") != std::string::npos)
            continue;
        std::string shown = name.substr(4);
        for (std::size_t at; (at = shown.find("[abi:cxx11]")) != std::string::npos;) shown.erase(at, 11);
        names.insert(shown);
    }
    return names;
}

// A static added to the game is in its library: this names any that the table above (and so,
// presumably, resetGameStatics) does not know, and any the table knows that is no longer there.
TEST(GameStatics, EveryMutableStaticInTheGamesLibraryIsReset) {
    std::set<std::string> game = writableData(ZK_GAME_LIB);
    ASSERT_FALSE(game.empty()) << "objdump found nothing in " << ZK_GAME_LIB;
    // The engine's inline statics, which the game's objects carry too, are the start-up's.
    std::stringstream engineLibraries(ZK_ENGINE_LIBS);
    for (std::string library; std::getline(engineLibraries, library, ',');)
        for (const std::string& name : writableData(library)) game.erase(name);

    std::set<std::string> known = kNotReset;
    for (const Static& s : statics()) known.insert(s.name);
    for (const std::string& name : game)
        EXPECT_TRUE(known.count(name)) << name << ": reset it in resetGameStatics (src/game/GameStatics.cpp) and add it "
                                       << "to the table in this test";
    for (const std::string& name : known) EXPECT_TRUE(game.count(name)) << name << " is not in the game's library";
}

} // namespace
} // namespace zk
