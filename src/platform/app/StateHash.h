#pragma once
// A fingerprint of the running game, to tell whether two runs went the same way: every scene
// object (name, active flags, world position and rotation, quantised so that -0 and 0 or a
// quaternion and its negation hash alike), in hierarchy order, with Time::frameCount() and the
// saved preferences. Headless runs print one a simulated second; recordings carry them as checks
// that a replay must meet.
//
// Lifetime: a value; afterFrame() is called once a frame after the frame has ended.
#include "platform/core/Recent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

class World;

class StateHash {
public:
    static std::uint64_t of(World& world);
    // 16 lower-case hex digits.
    static std::string hex(std::uint64_t hash);

    // The hash of the world as it stands, worked out when first asked for and then kept: what
    // runs after a frame (the seconds, a recording, a replay's checks) shares one. Lives no
    // longer than the moment it stands for.
    class Now {
    public:
        explicit Now(World& world) : world_(world) {}
        std::uint64_t value() {
            if (!value_) value_ = of(world_);
            return *value_;
        }

    private:
        World& world_;
        std::optional<std::uint64_t> value_;
    };

    // Records the hash after the first frame that reaches each whole second of unscaled time.
    // True when it recorded one.
    bool afterFrame(Now& now);
    bool afterFrame(World& world) {
        Now now(world);
        return afterFrame(now);
    }

    // A run of days must not keep a hash for every second: the last kKeptSeconds are kept, and
    // every one goes into a digest, so two long runs still compare second by second.
    static constexpr std::size_t kKeptSeconds = 3600;
    // Seconds recorded since the start.
    std::uint64_t seconds() const { return recent_.count(); }
    // The hashes of the last seconds recorded (at most kKeptSeconds), oldest first.
    const Recent<std::uint64_t>& recent() const { return recent_; }
    // Of every hash recorded, in order; 0 before the first.
    std::uint64_t digest() const { return digest_; }

private:
    void add(std::uint64_t hash);

    Recent<std::uint64_t> recent_{kKeptSeconds};
    std::uint64_t digest_ = 0;
};

} // namespace zk
