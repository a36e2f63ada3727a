#pragma once
// The game's process-wide state: the statics its behaviours share across scenes, and the one
// place that puts them all back as a new process has them. The start-up runs it (the "game
// statics" step GameSession::hooks() adds), so a second session in one process starts as the
// first did, and in the executable it finds them at those values already.
//
// Each static's own reset during play (a mission controller's start clears its counters, a score
// meter's start its points ...) stays where it is; this one is for the start of a run. A static
// added to the game belongs here and in tests/game/GameStaticsTest.cpp, whose guard lists the
// mutable data of the game's library and names any it does not know.
//
// Not reset here: the autopilot's and the monkey's note of the one running, which goes with its
// engine, and the session's own "one at a time".
namespace zk {

void resetGameStatics();

} // namespace zk
