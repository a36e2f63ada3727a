#pragma once
// `--monkey N`: a random player for finding what breaks. It makes N input events (MonkeyHands:
// taps, holds and drags on controls, canvas elements, the menu's 3D buttons and anywhere on the
// screen; keys, the back key among them; gamepad buttons; the stick held), with pauses of a
// few frames to a few seconds between them, in bursts. After each burst it goes back to the
// main menu the way a player would (WayHome) and checks that it gets there within a bound and
// that the menu works; then the next burst starts from the menu, from a mission opened as
// `--level` opens one, from the menu with other saved progress, or from a mission that the
// autopilot plays for a while or to its end (or only starts, leaving the robot to its
// enemies), so that the monkey also plays in a car or in the air and the outcome dialogs come.
//
// It stops at the first fault and the summary says which and where: an error in the log, no
// way home, a menu that does not work. A run the game itself ends (the exit confirmation's
// yes) says where its events stopped; `--monkey-from` goes on from there in a new run. The
// events are seeded by --seed and the first event's number, so a run can be made again; each
// event is in the log (debug level) with its number.
//
// Lifetime: made by start() for the engine of the run, which keeps it through its frame hooks.
#include "game/MonkeyHands.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace zk {

class Autopilot;
class CustomContoller;
class Engine;
class MainMenuButtonScript;
class excavatorselectionscript;
class Summary;
class WayHome;
struct Options;

class Monkey {
public:
    struct Plan {
        std::uint64_t seed = 1;
        long long first = 0; // the number of the first event
        long long count = 0;
        int burst = 100;
    };
    struct Fault {
        std::string kind; // "error", "dead end", "menu"
        std::string what;
        long long event = -1; // the last event made before it; -1: none yet
        std::string scene;
    };

    Monkey(Engine& engine, Plan plan);
    ~Monkey();

    void afterFrame();
    void summarise(Summary& s) const;
    const std::optional<Fault>& fault() const { return fault_; }

    // The game's `monkey` hook.
    static void start(Engine& engine, const Options& options);
    static Monkey* running();

private:
    enum class Mode { Play, Home, Assist, Done };

    void play();
    void home();
    void assist();
    void nextBurst();
    void beginHome();
    void fail(std::string kind, std::string what);
    void finish();
    void sceneLoaded(World& world, const std::string& name);
    void look(); // what is on screen, for the summary
    int between(int lo, int hi);
    const std::string& scene() const;

    Engine& engine_;
    Plan plan_;
    std::mt19937_64 rng_;
    MonkeyHands hands_;
    std::unique_ptr<WayHome> way_;
    std::unique_ptr<Autopilot> pilot_;
    Mode mode_ = Mode::Play;
    long long next_ = 0;      // the number of the next event
    int inBurst_ = 0;
    int wait_ = 0;            // frames before the next event
    double homeSince_ = 0;    // unscaled
    double assistSince_ = 0;  // unscaled
    double assistFor_ = 0;
    int jump_ = 0;            // the level to open when the level select comes
    bool idle_ = false;       // the pilot only starts the mission; the player then stands there
    int settled_ = 0;         // frames on the main menu
    int errorsBefore_ = 0;
    bool quitAsked_ = false;
    std::optional<Fault> fault_;

    std::map<std::string, long long> frames_; // by mode
    long long bursts_ = 0, homes_ = 0, assisted_ = 0, starts_ = 0;
    std::map<std::string, long long> seen_; // scenes loaded and dialogs opened
    std::map<std::string, bool> open_;
    // The scene's own, found when it loads: looking every frame would cost a walk of the scene.
    Ref<CustomContoller> mission_;
    Ref<MainMenuButtonScript> menu_;
    Ref<excavatorselectionscript> garage_;
};

} // namespace zk
