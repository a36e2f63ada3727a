#pragma once
// How much faster than real time the game simulates: the autopilot plays one mission headless
// (`--autoplay --level N --robot 1 --headless`) to its end. Timed in this process from the
// mission's first frame to the end of the run, then once more through the executable, whose
// run also holds its start-up and the per-second state hashes of its summary. Prints simulated
// seconds per wall second.
namespace zk {

int runSimulationSpeed(int level);

} // namespace zk
