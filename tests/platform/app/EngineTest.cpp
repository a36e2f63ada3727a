// The engine's note of its first frame, which start-up timings read from the log.
#include "platform/app/Engine.h"

#include "platform/app/Options.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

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
        engine.frameShown();
        EXPECT_EQ(log.count("first frame shown"), 0) << "that frame ran no scene";
        engine.scenes().loadScene("Other");
        engine.frame(1.0 / 60, 1.0 / 60); // ran the menu, then switched
        engine.frameShown();
        engine.frame(1.0 / 60, 1.0 / 60);
        engine.frameShown();
        EXPECT_EQ(log.count("first frame shown"), 1);
        EXPECT_EQ(log.count("first frame shown: scene \"Menu\", "), 1) << "the scene the frame ran, not the next one";
        EXPECT_EQ(log.count(" ms after the program started"), 1);
    }
    Prefs::close();
}

} // namespace
} // namespace zk
