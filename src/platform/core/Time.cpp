/*
 * Moves all clocks on by one frame; a changed time scale counts from the next advance, not within
 * the current frame.
 */
#include "platform/core/Time.h"

namespace zk {

void Time::advance(double unscaledDt, double realDt) {
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDt;
    realtime_ += realDt;
    ++frameCount_;
}

void Time::reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    time_ = unscaledTime_ = realtime_ = 0;
    frameCount_ = 0;
}

} // namespace zk
