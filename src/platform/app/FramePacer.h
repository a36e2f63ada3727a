#pragma once
// Keeps the desktop player from drawing faster than the display shows: with vsync the swap
// waits for the display's refresh, and nothing more is needed; without it, or where vsync is
// asked for but the swap does not wait (a virtual display, some compositors), the player sleeps
// out the rest of the display's frame. So an idle menu costs a frame's work per refresh, not a
// whole core, and a still one (nothing drawn, PictureWatch) only the game's frame.
namespace zk {

class FramePacer {
public:
    explicit FramePacer(double refreshHz = 60) { setRefresh(refreshHz); }
    // Rates below 20 Hz or above 1000 Hz (or none) are taken as 60.
    void setRefresh(double hz);
    double period() const { return period_; }
    void setVsync(bool on) { vsync_ = on; }
    bool vsync() const { return vsync_; }

    // Seconds to sleep after a frame that took `frameSeconds` since the last one began
    // (its work and its swap).
    double sleepAfter(double frameSeconds) const;
    // The same after a frame that drew nothing (the picture on the screen still stood): no swap
    // waited, so the rest of the display's frame is slept out, vsync or not.
    double sleepAfterStill(double frameSeconds) const;

private:
    double period_ = 1.0 / 60;
    bool vsync_ = true;
};

} // namespace zk
