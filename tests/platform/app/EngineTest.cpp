// The engine's note of its first frame, which start-up timings read from the log, and which
// scenes it gives a navigation mesh.
#include "platform/app/Engine.h"

#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace zk {
namespace {

TEST(EngineFirstFrame, IsLoggedOnceForTheFirstFrameThatRanTheLoadedScene) {
    Prefs::openInMemory();
    Time::reset();
    {
        Options o;
        o.headless = true;
        Engine engine(o);
        engine.scenes().registerScene("Menu", [](World& w) { w.createObject("Title"); });
        engine.scenes().registerScene("Other", [](World& w) { w.createObject("Else"); });
        engine.scenes().loadScene("Menu");
        LogCapture log;
        engine.frame(1.0 / 60, 1.0 / 60); // the load happens at this frame's end
        EXPECT_TRUE(engine.sceneLoadedThisFrame()) << "a window would draw the menu before it ran";
        engine.frameShown();
        EXPECT_EQ(log.count("first frame shown"), 0) << "that frame ran no scene";
        engine.scenes().loadScene("Other");
        engine.frame(1.0 / 60, 1.0 / 60); // ran the menu, then switched
        EXPECT_TRUE(engine.sceneLoadedThisFrame());
        engine.frameShown();
        engine.frame(1.0 / 60, 1.0 / 60);
        EXPECT_FALSE(engine.sceneLoadedThisFrame());
        engine.frameShown();
        EXPECT_EQ(log.count("first frame shown"), 1);
        EXPECT_EQ(log.count("first frame shown: scene \"Menu\", "), 1) << "the scene the frame ran, not the next one";
        EXPECT_EQ(log.count(" ms after the program started"), 1);
    }
    Prefs::close();
}

// The start scene: one that is not there is refused before a frame runs; one that fails to
// load (its file unreadable, its data wrong) ends the run after the frame that tried. Each ran
// 600 frames of an empty world and passed.
TEST(EngineStartScene, WhatCannotStartIsSaid) {
    Prefs::openInMemory();
    Time::reset();
    Application::reset();
    {
        Options o;
        o.headless = true;
        Engine engine(o);
        EXPECT_EQ(
            engine.loadStartScene("Nowhere"),
            "there is no scene \"Nowhere\" (the build list has MainMenu, Garage, LevelSelect, level1, level2, "
            "level3, level4, level5, level6, level7, level8, level9, level10, level11, level12, level13, level14, "
            "level15, level16, survival1, survival2, survival3, police, Gameplay, StorySelect, NumberedSelect)");
        EXPECT_EQ(engine.loadStartScene("26"),
                  "there is no scene with build index 26 (the build list has 26: 0 to 25)");
        EXPECT_EQ(engine.loadStartScene("-1"),
                  "there is no scene with build index -1 (the build list has 26: 0 to 25)");
        engine.scenes().registerScene("Broken", [](World&) { throw std::runtime_error("a broken scene"); });
        EXPECT_EQ(engine.loadStartScene("Broken"), "");
        LogCapture log;
        engine.frame(1.0 / 60, 1.0 / 60);
        EXPECT_TRUE(engine.startSceneFailed());
        EXPECT_TRUE(Application::isQuitRequested());
        EXPECT_TRUE(log.contains("scene \"Broken\" could not be built: a broken scene"));
        engine.scenes().setBuildList(BuildList{});
        EXPECT_EQ(engine.loadStartScene(""), "the build list has no scenes");
    }
    Application::reset();
    {
        Options o;
        o.headless = true;
        Engine engine(o);
        engine.scenes().registerScene("Good", [](World& w) { w.createObject("Title"); });
        engine.scenes().registerScene("Later", [](World&) { throw std::runtime_error("later"); });
        EXPECT_EQ(engine.loadStartScene("Good"), "");
        engine.frame(1.0 / 60, 1.0 / 60);
        LogCapture log;
        engine.scenes().loadScene("Later"); // a later failure is the game's to handle
        engine.frame(1.0 / 60, 1.0 / 60);
        EXPECT_FALSE(engine.startSceneFailed());
        EXPECT_FALSE(Application::isQuitRequested());
    }
    Prefs::close();
}

// Menus build no mesh; a scene with agents (even switched off) or a NavMeshSurface builds one,
// through the cache in the data directory; an agent that turns up in a scene without one gets
// it on arrival.
TEST(EngineNavigation, BuildsMeshesForScenesThatUseThem) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zk-engine-nav-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    ASSERT_TRUE(Prefs::open(dir.string()));
    Time::reset();
    // Counts the entries in the mesh cache. A folder that does not exist yet counts as 0, as it
    // must before the first mesh is built.
    const auto cached = [&] {
        std::error_code ec;
        return fs::exists(dir / "navcache", ec) ? std::distance(fs::directory_iterator(dir / "navcache"), {}) : 0;
    };
    {
        Options o;
        o.headless = true;
        Engine engine(o);
        const NavSystem& nav = *engine.world().system<NavSystem>();
        const auto scene = [&](const char* name, std::function<void(GameObject&)> extra) {
            // The extra step is captured by value because the scene function runs later, when the
            // call that registered it has returned.
            engine.scenes().registerScene(name, [extra](World& w) {
                GameObject& floor = w.createObject("Floor");
                floor.addComponent<BoxCollider>()->setSize(Vec3(20, 0.2f, 20));
                if (extra) extra(w.createObject("Extra"));
            });
        };
        // A null pointer makes an empty function, which the check above turns into a scene with
        // the floor alone.
        scene("Menu", nullptr);
        scene("Arena", [](GameObject& extra) {
            extra.addComponent<NavMeshAgent>();
            extra.setActive(false);
        });
        scene("Survey", [](GameObject& extra) { extra.addComponent<NavMeshSurface>(); });
        const auto load = [&](const char* name) {
            engine.scenes().loadScene(name);
            // One frame is enough, since the load happens at its end. The assertion after it
            // leaves only this lambda, not the test.
            engine.frame(1.0 / 60, 1.0 / 60);
            ASSERT_EQ(engine.scenes().activeSceneName(), name);
        };

        load("Menu");
        EXPECT_FALSE(nav.navMesh().isValid()) << "no agents, no mesh";
        EXPECT_EQ(cached(), 0);
        GameObject& walker = engine.world().createObject("Walker");
        // Added to a scene that is already loaded, so the mesh has to be built on the spot; the
        // checks below run without another frame.
        const NavMeshAgent& agent = *walker.addComponent<NavMeshAgent>();
        EXPECT_TRUE(nav.navMesh().isValid()) << "built for the first agent";
        EXPECT_TRUE(agent.isOnNavMesh()) << "which stands on it at once";
        // The first cache entry. The later scenes use the same floor, which is why "Arena" can
        // take its mesh from here.
        EXPECT_EQ(cached(), 1);

        load("Arena");
        EXPECT_TRUE(nav.navMesh().isValid()) << "an agent on an inactive object counts";
        EXPECT_TRUE(nav.navMesh().fromCache()) << "the same floor: the cache's mesh";
        load("Menu");
        EXPECT_FALSE(nav.navMesh().isValid()) << "the last scene's mesh is gone";
        load("Survey");
        EXPECT_TRUE(nav.navMesh().isValid()) << "asked for";
    }
    Prefs::close();
    // Comes after the engine is gone and the preferences are closed, as both worked in this
    // directory.
    fs::remove_all(dir);
}

} // namespace
} // namespace zk
