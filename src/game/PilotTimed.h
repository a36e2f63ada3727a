#pragma once
// The autopilot's play of a timed mission (a scene run by TimeController and GameDialogs),
// through the same hands as the rest of it: the on-screen buttons found by the operation they
// call, and the stick.
//
// It slides the briefing away (the story card, the tips card), presses play, and then plays what
// the scene shows: with animals about and no enemies to fight it turns into the wolf and runs
// them down with bites; otherwise it stays the boy and shoots the nearest enemy it has in its
// sights, walking closer when something stands in the way, and never at a police officer of a
// scene that forbids it; a goal the scene shows (an ObjectiveTrigger) it walks into once the
// scene's event has opened the way, and a goal that is a target to take down is its enemy of
// choice. The pause dialog is resumed; an outcome dialog ends its play.
//
// Lifetime: owned by the Autopilot, one a run; begin() at each scene, act() after each frame.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

class GameDialogs;
class GameObject;
class PilotControls;
class PilotRoute;
class TimeController;
class Transform;
class World;

class PilotTimed {
public:
    PilotTimed(World& world, PilotControls& controls, PilotRoute& route)
        : world_(world), controls_(controls), route_(route) {}

    void begin();
    // What the scene shows now: "success", "failure", "gameover", "timeup" once an outcome dialog
    // is open, else empty; it acts for the next frame meanwhile.
    std::string act(GameDialogs& dialogs);
    // Game time at play; < 0 before.
    double playStartedAt() const { return playStartedAt_; }

private:
    void briefing();
    void hunt(GameDialogs& d, const Transform& body);
    void fight(GameDialogs& d, const Transform& body, GameObject* preferred);
    void shoot(GameDialogs& d, const Transform& body, const Transform& enemy);
    void bite(const Transform& body, const Transform& prey);
    bool walkTo(const Transform& body, const Vec3& goal, float stopWithin, float speedOfWalk = 1);
    void face(const Transform& body, const Vec3& point);
    // The goal to walk into, if the scene shows one that is open; the target to take down, else.
    GameObject* goalToReach(const TimeController& timer) const;
    GameObject* goalToTakeDown() const;
    GameObject* nearest(const char* tag, const Vec3& from, bool sparePolice);
    bool sparesPolice(const TimeController& timer) const;

    World& world_;
    PilotControls& controls_;
    PilotRoute& route_;
    std::vector<GameObject*> scan_;
    int briefingStep_ = 0;
    double stepAt_ = 0;
    double playStartedAt_ = -1;
    const GameObject* target_ = nullptr;
    double blockedSince_ = -1;
    int blow_ = 0;
    bool spare_ = true;
};

} // namespace zk
