#pragma once
// Aim assist for the player's gun: when the robot fires, it turns to the nearest enemy in a
// narrow cone about where it faces, and the shot goes there. It is a saved preference of its own
// ("AimAssistOff" 1 turns it off; absent, it is on), and this behaviour is the pause dialog's
// switch for it: `Toggle` flips it and the caption says which it is.
//
// pick() is the cone: the candidates in front of `from` within `range` and `halfAngle` degrees
// of `forward`, measured in the ground plane, nearest first.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

class Text;
template <class T> class TypeBuilder;

class AimAssist : public Behaviour {
    ZK_TYPE(AimAssist)
    Ref<Text> caption;

    static constexpr const char* kPrefKey = "AimAssistOff";
    static constexpr float kHalfAngle = 10; // degrees either side
    static constexpr float kRange = 40;     // units: inside the 48 at which criminals take notice

    static void describe(TypeBuilder<AimAssist>& t);

    static bool enabled();
    static void setEnabled(bool on);

    struct Candidate {
        GameObject* object = nullptr;
        Vec3 position{0, 0, 0};
    };
    // Fills `out` (cleared first) with those in the cone, nearest first.
    static void pick(const Vec3& from, const Vec3& forward, const std::vector<Candidate>& candidates,
                     std::vector<Candidate>& out, float halfAngle = kHalfAngle, float range = kRange);

    void onEnable() override;
    void Toggle();

private:
    void show();
};

} // namespace zk
