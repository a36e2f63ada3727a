#pragma once
// What an Animator reports about the state it is in. A copy: it does not follow the animator.
#include <string>
#include <string_view>

namespace zk {

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    // Seconds in the state over its length. It keeps counting past 1 for looping and non-looping
    // states alike: 3.96 is the fourth cycle at 96 %.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;

    bool isName(std::string_view n) const { return name == n; }
    bool isTag(std::string_view t) const { return tag == t; }
};

} // namespace zk
