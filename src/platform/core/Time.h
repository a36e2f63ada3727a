#pragma once
// The game clock. Scaled time (deltaTime, time) stops at a time scale of 0; unscaled and real
// time do not. Clocks are kept in double so that long runs and chains of waits do not drift;
// the float getters are what behaviours read. The World advances it once a frame.
#include <cstdint>

namespace zk {

class Time {
public:
    static float deltaTime() { return static_cast<float>(deltaTime_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float time() { return static_cast<float>(time_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static std::int64_t frameCount() { return frameCount_; }
    static float fixedDeltaTime() { return 0.02f; }
    // The slack with which a clock counts as having reached a target: sums of steps round.
    static constexpr double kClockEpsilon = 1e-7;

    static double timeAsDouble() { return time_; }
    static double realtimeAsDouble() { return realtime_; }

    // Engine side: start a new frame of `unscaledDt` seconds; real time advances by `realDt`
    // (the measured wall time on the desktop, the same fixed step when headless).
    static void advance(double unscaledDt, double realDt);
    static void reset();

private:
    static inline double deltaTime_ = 0;
    static inline double unscaledDeltaTime_ = 0;
    static inline double timeScale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline std::int64_t frameCount_ = 0;
};

} // namespace zk
