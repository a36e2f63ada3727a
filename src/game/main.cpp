/*
 * Hands the game's hooks, with the desktop window runner added, to the app.
 */
#include "game/GameSession.h"
#include "platform/app/App.h"
#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    zk::GameHooks hooks = zk::GameSession::hooks();
    hooks.runWindowed = zk::runDesktop;
    return zk::runApp(argc, argv, hooks);
}
