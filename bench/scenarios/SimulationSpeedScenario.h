#pragma once
// How much faster than real time the game simulates: the autopilot plays one mission headless
// (`--autoplay --level N --robot 1 --headless`) to its end. Timed in this process from the
// mission's first frame to the end of the run, then once more through the executable, whose
// run also holds its start-up and the per-second state hashes of its summary. Prints simulated
// seconds per wall second. A story scene's run (`--autoplay --scene NAME`) the same way, from
// the scene's first frame; not available while the build list lacks the scene.
#include <string>

namespace zk {

int runSimulationSpeed(int level);
int runSimulationSpeed(const std::string& scene);

} // namespace zk
