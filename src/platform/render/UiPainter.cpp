#include "platform/render/UiPainter.h"

#include "platform/render/Batch2D.h"

namespace zk {

void UiPainter::paint(World& world, Batch2D& batch, int width, int height) {
    // Filled in once the UI model lands.
    (void)world, (void)batch, (void)width, (void)height;
}

} // namespace zk
