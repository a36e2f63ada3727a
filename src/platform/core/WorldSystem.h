#pragma once
// A subsystem the World drives once a frame at fixed points (physics, tweens, animators,
// navigation, scene loading). Systems are owned by whoever adds them and run in the order they
// were added; a system destroyed before its world leaves it on the way out, and a world
// destroyed first lets its systems go.
namespace zk {

class World;
class GameObject;

class WorldSystem {
public:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
    virtual ~WorldSystem();
    // The world this system is added to, if any.
    World* world() const { return world_; }

    // One fixed step of scaled time (1/50 s), then its trigger and collision callbacks.
    virtual void fixedStep(World& world, float dt) { (void)world, (void)dt; }
    // After physics, right before the behaviours' update: UI pointer events, so that a click
    // reaches the game as an update-time call would.
    virtual void beforeUpdate(World& world, float dt) { (void)world, (void)dt; }
    // After the timed sequences: tweens.
    virtual void afterSequences(World& world, float dt) { (void)world, (void)dt; }
    // Before lateUpdate: animators and navigation agents.
    virtual void animate(World& world, float dt) { (void)world, (void)dt; }
    // After the destroy queue is flushed; a pending scene load happens here.
    virtual void endOfFrame(World& world) { (void)world; }
    // Every scene object is about to go (scene replacement or world teardown).
    virtual void onSceneCleared(World& world) { (void)world; }

private:
    friend class World;
    World* world_ = nullptr;
};

} // namespace zk
