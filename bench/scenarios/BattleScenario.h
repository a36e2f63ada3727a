#pragma once
// A battle in the mission's city: `enemies` criminal gunners with their launchers and navigation
// agents besiege the player, who stands in the central square with a tenth as many helpers.
// Times 600 frames of everything but drawing (behaviours, physics, navigation, animation) and
// prints the median and the 99th percentile.
namespace zk {

int runBattle(int enemies);

} // namespace zk
