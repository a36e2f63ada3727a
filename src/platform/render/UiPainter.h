#pragma once
// Draws the UI model (canvases and their elements in draw order) into a Batch2D. Internal to
// the renderer.
namespace zk {

class World;
class Batch2D;

class UiPainter {
public:
    void paint(World& world, Batch2D& batch, int width, int height);
};

} // namespace zk
