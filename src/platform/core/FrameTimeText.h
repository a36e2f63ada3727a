#pragma once
// The frame-time read-out's figure: a running average of the frame time, shown as
// "{0:0.0} ms ({1:0.} fps)". FrameTimeDisplay puts it in a Text; the desktop's F3 read-out
// draws it over the frame, in the box placed here.
#include <string>

namespace zk {

class FrameTimeText {
public:
    // Weight of the newest frame in the average.
    static constexpr float kSmoothing = 0.1f;

    static std::string format(float seconds);
    // The average after a frame of `seconds` (an average of 0: none yet, so the frame itself).
    static float smooth(float average, float seconds, float smoothing = kSmoothing);

    // Where the desktop's read-out goes on a screen of that many pixels, from its top left: the
    // box it stays inside, and the words' size and baseline there.
    struct Box {
        float x = 0, y = 0, width = 0, height = 0;
        float size = 0;
        float baseline() const { return y + size; }
        // The left end of words that wide, centred (at the box's left when they are wider).
        float textX(float textWidth) const { return x + (textWidth < width ? (width - textWidth) * 0.5f : 0); }
    };
    static Box place(int screenWidth, int screenHeight);
};

} // namespace zk
