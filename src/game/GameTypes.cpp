#include "game/GameTypes.h"

namespace zk {
void registerGameTypes() {}
} // namespace zk
