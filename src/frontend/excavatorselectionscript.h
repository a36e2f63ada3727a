#pragma once
// The robot garage. The robot it selects outlives the garage's scene: the mission scene reads it
// to choose the player, its control panel, portrait and gun.
namespace zk {

class excavatorselectionscript {
public:
    // 1 to 6: the robot on display when the garage was left. Every per-robot array of the
    // mission scene is indexed with it minus 1. A player who never opens the garage plays robot 1.
    static inline int robot = 1;
};

} // namespace zk
