#pragma once
// `--level N --robot R`: start a mission the way the level select would — the robot is the
// selected one, the level select opens and opens level N (with its robot rules), and its loading
// screen brings the mission in. Levels the screen has no button for start straight from their
// record.
#include <string>

namespace zk {

// The scene that plays the missions (it needs a chosen level).
inline constexpr const char* kMissionScene = "Gameplay";

class Engine;
class SceneManager;
class World;
struct Options;

void startFromCommandLine(Engine& engine, const Options& options);

// In the level select just loaded into `world`, opens `level` as its button would (levels past
// the buttons from their record). False, with the reason logged, when it cannot.
bool openLevel(World& world, SceneManager& scenes, int level);

} // namespace zk
