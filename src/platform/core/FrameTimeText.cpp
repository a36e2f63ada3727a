#include "platform/core/FrameTimeText.h"

#include <fmt/format.h>

namespace zk {

std::string FrameTimeText::format(float seconds) {
    const float fps = seconds > 0 ? 1.0f / seconds : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", seconds * 1000.0f, fps);
}

float FrameTimeText::smooth(float average, float seconds, float smoothing) {
    return average <= 0 ? seconds : average + (seconds - average) * smoothing;
}

} // namespace zk
