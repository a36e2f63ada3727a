#include "game/GameTypes.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    zk::GameHooks hooks;
    hooks.registerTypes = zk::registerGameTypes;
    return zk::runApp(argc, argv, hooks);
}
