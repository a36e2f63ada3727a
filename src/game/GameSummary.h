#pragma once
// The game's part of the headless summary: the outcome of the mission on screen (from the dialog
// that is open) and the mission's counters.
namespace zk {

class Engine;
class Summary;

void summariseGame(Engine& engine, Summary& summary);

} // namespace zk
