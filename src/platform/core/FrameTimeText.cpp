#include "platform/core/FrameTimeText.h"

#include <fmt/format.h>

namespace zk {

std::string FrameTimeText::format(float seconds) {
    const float fps = seconds > 0 ? 1.0f / seconds : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", seconds * 1000.0f, fps);
}

FrameTimeText::Box FrameTimeText::place(int screenWidth, int screenHeight) {
    // Wide enough for the longest figure a slow frame gives ("1234.5 ms (1 fps)"). Bottom centre:
    // the corners hold the advert banner, the portrait and bars, the minimap and radar, and the
    // sticks and action buttons, on every screen shape; the middle of the bottom edge holds none.
    constexpr float size = 20, width = 200, height = 28, margin = 6;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    return {.x = (w - width) * 0.5f, .y = h - height - margin, .width = width, .height = height, .size = size};
}

float FrameTimeText::smooth(float average, float seconds, float smoothing) {
    return average <= 0 ? seconds : average + (seconds - average) * smoothing;
}

} // namespace zk
