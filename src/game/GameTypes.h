#pragma once

namespace zk {
// Registers every behaviour of the game with the engine's type registry, so scene files can
// hold them and buttons can call their operations. Safe to call more than once.
void registerGameTypes();
} // namespace zk
