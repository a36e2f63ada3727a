#pragma once
// `--level N --robot R`: start a mission the way the level select would — the robot is the
// selected one, the level select opens and opens level N (with its robot rules), and its loading
// screen brings the mission in. Levels the screen has no button for start straight from their
// record.
namespace zk {

class Engine;
struct Options;

void startFromCommandLine(Engine& engine, const Options& options);

} // namespace zk
