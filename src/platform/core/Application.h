#pragma once
// The running program as the game sees it: the way to end it, and whether it has the focus.
// quit() only asks; the front end that runs the frames (the window or the headless runner)
// finishes the frame in progress and then leaves its loop, so the frame's end (destroys, saved
// preferences) still happens. Main thread only.
namespace zk {

class Application {
public:
    static void quit();
    static bool isQuitRequested() { return quitRequested_; }

    // Whether the player is with the program: false while its window has lost the focus or is
    // minimised (the window says so); the game pauses a mission when it goes.
    static bool isFocused() { return focused_; }
    static void setFocused(bool focused) { focused_ = focused; }

    // Forgets an earlier request, for a new run in the same process (tests).
    static void reset() { quitRequested_ = false, focused_ = true; }

private:
    static inline bool quitRequested_ = false;
    static inline bool focused_ = true;
};

} // namespace zk
