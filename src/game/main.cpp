#include "frontend/AdNetworkID_Android.h"
#include "game/Autopilot.h"
#include "game/GameStart.h"
#include "game/GameSummary.h"
#include "game/Monkey.h"
#include "game/GameTypes.h"
#include "platform/app/App.h"
#include "platform/app/Summary.h"
#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    zk::GameHooks hooks;
    hooks.registerTypes = zk::registerGameTypes;
    hooks.configure = zk::AdNetworkID_Android::configure;
    hooks.runWindowed = zk::runDesktop;
    hooks.start = zk::startFromCommandLine;
    hooks.autoplay = zk::Autopilot::start;
    hooks.monkey = zk::Monkey::start;
    hooks.summary = [](zk::Engine& engine, zk::Summary& s) {
        zk::summariseGame(engine, s);
        if (zk::Autopilot* pilot = zk::Autopilot::running()) pilot->summarise(s);
        if (zk::Monkey* monkey = zk::Monkey::running()) monkey->summarise(s);
    };
    return zk::runApp(argc, argv, hooks);
}
