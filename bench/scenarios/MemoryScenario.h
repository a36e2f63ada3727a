#pragma once
// Memory over a long session of one mission: the autopilot plays level N with robot 1, and
// whenever the mission ends, or has gone on for a minute and a half, the scenario presses its
// Replay, as a player trying again would: two minutes of warm-up, then ten of simulated play.
// Prints the peak resident memory of the first mission and of the whole run, and how resident
// memory and the heap in use grew over the ten minutes, from end to end and between the first
// and the last mission loaded in them (the same moment of a mission: just loaded).
//
// runMemoryStory does the same over the story missions (level1 to level16, those the build list
// has), the autopilot playing each to its outcome (`--autoplay --scene`), then the next, in turn.
namespace zk {

int runMemory(int level);
int runMemoryStory();

} // namespace zk
