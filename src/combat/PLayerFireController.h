#pragma once
// The player's gun. Its shared flag tells the mission controller that the level-1 destination
// marker has been reached.
namespace zk {

class PLayerFireController {
public:
    // Set when the player reaches the level-1 destination; cleared when a player gun starts.
    static inline bool isDone = false;
};

} // namespace zk
