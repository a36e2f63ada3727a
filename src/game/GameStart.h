#pragma once
// `--level N --robot R`: start a mission, skipping the level select's rules. The robot is the
// selected one and the level select opens; where it lets that robot play level N (a level it has
// a button for, a robot it allows there), it opens the level as its button would, and its loading
// screen brings the mission in; otherwise the mission starts straight from the level's record
// (levels 16 to 20, robot 6 anywhere, robots 2 to 5 on levels 1 and 2). Locks never count.
#include <string>

namespace zk {

// The game's missions, 1 to kLevels: one record, and one button of the level select, each.
inline constexpr int kLevels = 20;
// The scene that plays them (it needs a chosen level).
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
