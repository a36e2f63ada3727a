#pragma once
// The game's process-wide state: the statics its behaviours share across scenes.
namespace zk {

// Puts every one of them back to the value a new process starts with. The start-up runs it
// (GameSession::hooks(), after the process step), so a second session in one process starts as
// the first did.
void resetGameStatics();

} // namespace zk
