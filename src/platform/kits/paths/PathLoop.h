#pragma once
// What a waypoint mover does at the end of its path. Scene files name it ("loop": "PingPong");
// an unknown name reads as Loop.
#include <optional>
#include <string_view>

namespace zk {

enum class PathLoop {
    Loop,     // back to the first point and round again (the path is closed)
    PingPong, // back along the path, and forth again
    Once      // stop at the last point
};

std::optional<PathLoop> pathLoopFromName(std::string_view name);
const char* pathLoopName(PathLoop loop);

} // namespace zk
