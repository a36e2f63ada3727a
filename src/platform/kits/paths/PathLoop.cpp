/*
 * Converts between PathLoop values and their names. Matching is exact, so "loop" gives nullopt and
 * the caller picks the fallback, as SplinePathMover does with value_or.
 */
#include "platform/kits/paths/PathLoop.h"

namespace zk {

std::optional<PathLoop> pathLoopFromName(std::string_view name) {
    if (name == "Loop") return PathLoop::Loop;
    if (name == "PingPong") return PathLoop::PingPong;
    if (name == "Once") return PathLoop::Once;
    return std::nullopt;
}

const char* pathLoopName(PathLoop loop) {
    switch (loop) {
    case PathLoop::Loop: return "Loop";
    case PathLoop::PingPong: return "PingPong";
    case PathLoop::Once: return "Once";
    }
    return "Loop";
}

} // namespace zk
