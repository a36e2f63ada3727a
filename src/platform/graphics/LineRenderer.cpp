/*
 * Enabling and disabling move the line in and out of the shared render list, and its points can be
 * written in any order.
 */
#include "platform/graphics/LineRenderer.h"

#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"

namespace zk {

ZK_DEFINE_TYPE(LineRenderer, "LineRenderer")

void LineRenderer::onEnable() { RenderList<LineRenderer>::add(this); }
void LineRenderer::onDisable() { RenderList<LineRenderer>::remove(this); }

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points);
    t.field("width", &LineRenderer::width);
    t.field("color", &LineRenderer::color);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0) return;
    // Grows to fit: with 2 points, index 4 makes the size 5, and points 2 and 3 are filler until
    // set.
    if (static_cast<std::size_t>(index) >= points.size()) points.resize(static_cast<std::size_t>(index) + 1);
    points[static_cast<std::size_t>(index)] = p;
}

} // namespace zk
