#include "game/GameTypes.h"
#include "platform/app/App.h"
#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    zk::GameHooks hooks;
    hooks.registerTypes = zk::registerGameTypes;
    hooks.runWindowed = zk::runDesktop;
    return zk::runApp(argc, argv, hooks);
}
