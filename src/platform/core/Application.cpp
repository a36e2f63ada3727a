/*
 * Records a quit request, logging it only if none is pending.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

namespace zk {

void Application::quit() {
    if (!quitRequested_) Log::info("quit requested");
    quitRequested_ = true;
}

} // namespace zk
