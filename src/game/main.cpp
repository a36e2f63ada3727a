#include "frontend/AdNetworkID_Android.h"
#include "game/GameStart.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"
#include "platform/app/App.h"
#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    zk::GameHooks hooks;
    hooks.registerTypes = zk::registerGameTypes;
    hooks.configure = zk::AdNetworkID_Android::configure;
    hooks.runWindowed = zk::runDesktop;
    hooks.start = zk::startFromCommandLine;
    hooks.summary = zk::summariseGame;
    return zk::runApp(argc, argv, hooks);
}
