#pragma once
// Drawing the real mission: level 5 with robot 1, started as `--level 5 --robot 1` starts it,
// the briefing played through, its enemies about, in a 1280x720 window with the desktop
// player's renderer (Xvfb with llvmpipe on machines without a screen). Times `frames` frames of
// the game's own work, of drawing (to glFinish; also the CPU time all threads spent on it, which
// a shared machine's load does not change much, and this thread's own part, which the driver
// spends before its threads rasterise), of the swap and of the whole frame, and prints
// each one's median and 99th percentile. ZK_RENDER_SHOT=file.png writes the last frame timed.
//
// runRenderScene draws a story scene the same way while the autopilot plays it, from its
// first frame (`--autoplay --scene`), timing `frames` frames after its first five seconds, or
// prints that the scene is not available when the build list lacks it.
#include <string>

namespace zk {

int runRender(int frames);
int runRenderScene(const std::string& scene, int frames);

} // namespace zk
