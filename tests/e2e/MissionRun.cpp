#include "MissionRun.h"

#include "game/Autopilot.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "platform/app/Options.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace zk {

MissionRun::MissionRun() : hands_(session_.engine().world()) {}

void MissionRun::frame() {
    engine().frame(1.0 / 60, 1.0 / 60);
    hands_.afterFrame();
}

void MissionRun::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

bool MissionRun::press(std::string_view op) {
    if (!hands_.press(op)) return false;
    frames(2);
    return true;
}

CustomContoller* MissionRun::controller() { return world().findObjectOfType<CustomContoller>(); }

GameObject* MissionRun::form() {
    CustomContoller* c = controller();
    if (!c) return nullptr;
    for (const auto* list : {&c->Robots, &c->Cars, &c->FlyingCars})
        for (const Ref<GameObject>& o : *list)
            if (o && o->activeInHierarchy()) return o.get();
    return nullptr;
}

bool MissionRun::start(int level, int robot, std::string& why) {
    Options o;
    o.headless = true;
    o.level = level;
    o.robot = robot;
    engine().loadStartScene("");
    startFromCommandLine(engine(), o);
    for (int i = 0; i < 3600; ++i) {
        frame();
        CustomContoller* c = controller();
        if (!c || engine().scenes().isLoading()) continue;
        if (!c->missionDailog->activeInHierarchy()) return true;
        // The story dialog's skip, the start delay's skip, then the briefing's play, as each comes.
        if (!hands_.press("skip2") && !hands_.press("skip")) hands_.press("Play");
    }
    why = "level " + std::to_string(level) + " with robot " + std::to_string(robot) + " never got past its briefing (scene " +
          engine().scenes().activeSceneName() + ")";
    return false;
}

void MissionRun::autopilot(int level, int robot) {
    hands_.letGo();
    Options o;
    o.headless = true;
    o.level = level;
    o.robot = robot;
    o.autoplay = true;
    Autopilot::start(engine(), o);
}

} // namespace zk
