#include "platform/app/FramePacer.h"

#include <cmath>

namespace zk {

void FramePacer::setRefresh(double hz) { period_ = 1.0 / (std::isfinite(hz) && hz >= 20 && hz <= 1000 ? hz : 60.0); }

double FramePacer::sleepAfter(double frameSeconds) const {
    if (!(frameSeconds >= 0)) return 0;
    if (vsync_) {
        // A swap that waited brings the frame to about a period: sleeping too would risk the
        // next refresh. One far shorter did not wait, and is paced like no vsync, a little
        // short of the period so as not to fall a refresh behind.
        if (frameSeconds >= 0.75 * period_) return 0;
        return 0.97 * period_ - frameSeconds;
    }
    return frameSeconds < period_ ? period_ - frameSeconds : 0;
}

double FramePacer::sleepAfterStill(double frameSeconds) const {
    if (!(frameSeconds >= 0)) return 0;
    return frameSeconds < period_ ? period_ - frameSeconds : 0;
}

} // namespace zk
