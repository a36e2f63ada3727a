/*
 * Turns the moment the window loses focus into one tap on a pause button.
 */
#include "game/FocusPause.h"

#include "platform/app/Engine.h"
#include "platform/core/Application.h"

#include <memory>

namespace zk {

void FocusPause::afterFrame() {
    hands_.afterFrame(); // a tap begun a frame ago ends
    const bool focused = Application::isFocused();
    // Only the change from focused to unfocused presses, so staying away does not press again.
    if (focused_ && !focused)
        for (const char* op : kPauseOps)
            if (hands_.press(op)) break;
    focused_ = focused;
}

void FocusPause::attach(Engine& engine) {
    auto watch = std::make_shared<FocusPause>(engine.world());
    engine.addFrameHooks({nullptr, [watch] { watch->afterFrame(); }});
}

} // namespace zk
