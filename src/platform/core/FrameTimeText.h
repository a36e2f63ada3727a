#pragma once
// The frame-time read-out's figure: a running average of the frame time, shown as
// "{0:0.0} ms ({1:0.} fps)". FrameTimeDisplay puts it in a Text; the desktop's F3 read-out
// draws it over the frame.
#include <string>

namespace zk {

class FrameTimeText {
public:
    // Weight of the newest frame in the average.
    static constexpr float kSmoothing = 0.1f;

    static std::string format(float seconds);
    // The average after a frame of `seconds` (an average of 0: none yet, so the frame itself).
    static float smooth(float average, float seconds, float smoothing = kSmoothing);
};

} // namespace zk
