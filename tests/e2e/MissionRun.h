#pragma once
// A robot mission on the shipped data, in this process: a GameSession started as `--level N
// --robot R` starts it, the briefing passed with the on-screen buttons, then frames stepped by
// hand. The test's hands are the autopilot's (taps and the stick through Input), so what they
// press is what a player could press; or the autopilot itself plays on from where the test is.
//
// Lifetime: one at a time (it holds the process's GameSession).
#include "game/GameSession.h"
#include "game/PilotControls.h"
#include "platform/app/Engine.h"
#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace zk {

class CustomContoller;
class GameObject;

class MissionRun {
public:
    MissionRun();

    // Into the mission scene and past the briefing; false, with the reason, when it did not get
    // there within a minute of frames.
    bool start(int level, int robot, std::string& why);
    // The autopilot plays on (as `--autoplay` would), until it ends the run.
    void autopilot(int level, int robot);

    void frame();
    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Taps the button whose click calls `op`, if a finger could, and lifts the finger again.
    bool press(std::string_view op);

    Engine& engine() { return session_.engine(); }
    World& world() { return session_.engine().world(); }
    PilotControls& hands() { return hands_; }
    CustomContoller* controller();
    // The form the player is in now: the robot, its car or its flying car (nullptr when none is).
    GameObject* form();
    // Presses the switch whose click calls `op` and waits for the new form to settle; false when
    // no finger could press it.
    bool switchForm(std::string_view op);
    // What a player would find wrong with the form the player is in now; empty when the view
    // follows it, it stands on the ground (the flying car: on it, or up where it takes off to),
    // and `back` (the operation of the way back; empty: none asked for) is a button a finger could
    // press.
    std::string formTrouble(std::string_view back);
    // The top of the ground under `at`, or NaN: the first surface below that is no body.
    float groundUnder(const Vec3& at);

private:
    GameSession session_;
    PilotControls hands_;
};

} // namespace zk
