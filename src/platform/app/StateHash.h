#pragma once
// A fingerprint of the running game, to tell whether two runs went the same way: every scene
// object (name, active flags, world position and rotation, quantised so that -0 and 0 or a
// quaternion and its negation hash alike), in hierarchy order, with Time::frameCount() and the
// saved preferences. Headless runs print one a simulated second; recordings carry them as checks
// that a replay must meet.
//
// Lifetime: a value; afterFrame() is called once a frame after the frame has ended.
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

class World;

class StateHash {
public:
    static std::uint64_t of(World& world);
    // 16 lower-case hex digits.
    static std::string hex(std::uint64_t hash);

    // Records the hash after the first frame that reaches each whole second of unscaled time.
    // True when it recorded one.
    bool afterFrame(World& world);
    const std::vector<std::uint64_t>& perSecond() const { return perSecond_; }

private:
    std::vector<std::uint64_t> perSecond_;
};

} // namespace zk
