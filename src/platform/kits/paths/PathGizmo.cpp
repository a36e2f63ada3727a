/*
 * Feeds a LineRenderer on the gizmo's own object, adding one if there is none. A single flag
 * shared by the gizmos decides whether the line shows, and each update refills it while the flag
 * is on.
 */
#include "platform/kits/paths/PathGizmo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/Input.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/tween/TweenPath.h"

#include <cstdint>

namespace zk {
namespace {
bool showGizmos = false;
// F2 flips the view once, however many gizmos see the key in that frame.
std::int64_t flippedInFrame = -1;
} // namespace

ZK_DEFINE_TYPE(PathGizmo, "PathGizmo")

void PathGizmo::describe(TypeBuilder<PathGizmo>& t) {
    t.field("color", &PathGizmo::color);
    t.field("width", &PathGizmo::width);
}

bool PathGizmo::debugView() { return showGizmos; }
void PathGizmo::setDebugView(bool on) { showGizmos = on; }

void PathGizmo::update() {
    // With two gizmos and no frame check, the second would flip the flag straight back and the key
    // would seem dead.
    if (Input::getKeyDown(Key::F2) && flippedInFrame != Time::frameCount()) {
        flippedInFrame = Time::frameCount();
        showGizmos = !showGizmos;
    }
    LineRenderer* line = getComponent<LineRenderer>();
    if (!line) {
        line = gameObject().addComponent<LineRenderer>();
        line->setEnabled(false);
    }
    if (!showGizmos) {
        if (line->enabled()) line->setEnabled(false);
        return;
    }
    line->color = color;
    line->width = width;
    line->useWorldSpace = true;
    // Refilled every frame so the line follows a path that moves. A TweenPath wins over a
    // container, and with neither the line stays empty.
    line->points.clear();
    if (const auto* path = getComponent<TweenPath>()) path->positions(line->points);
    else if (const auto* container = getComponent<PathContainer>()) container->worldPoints(line->points);
    if (!line->enabled()) line->setEnabled(true);
}

} // namespace zk
