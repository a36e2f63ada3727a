#pragma once
// The main menu idling in a window: the share of one core the game's process takes (all its
// threads, the GL driver's among them) over SECONDS once it has settled, with vsync on (the
// default) and off (paced to the display's rate instead), then the level select, which stands
// still and so is drawn no more once shown. Under a virtual display the driver draws in
// software, and its share is most of the menu's figure.
namespace zk {

int runIdle(int seconds);

} // namespace zk
