#pragma once
// The running program as the game sees it: the way to end it. quit() only asks; the front end
// that runs the frames (the window or the headless runner) finishes the frame in progress and
// then leaves its loop, so the frame's end (destroys, saved preferences) still happens.
// Main thread only.
namespace zk {

class Application {
public:
    static void quit();
    static bool isQuitRequested() { return quitRequested_; }
    // Forgets an earlier request, for a new run in the same process (tests).
    static void reset() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

} // namespace zk
