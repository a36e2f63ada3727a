#pragma once
// Draws the UI model into a Batch2D: the draw list of the UI system (images with their sprites,
// fills, rounded corners and drawn icons; texts with alignment, wrapping and best fit) with the
// overlays' shapes in their places among it, the focus frame, then the overlays over every canvas.
// Internal to the renderer.
#include "platform/ui/UiShapes.h"

#include <string>
#include <vector>

namespace zk {

class World;
class Batch2D;
class Image;
class Text;
struct Rect;

class UiPainter {
public:
    void paint(World& world, Batch2D& batch, int width, int height);

private:
    void image(Batch2D& b, const Image& img, const Rect& r, const Color& c, float scale);
    void text(Batch2D& b, const Text& t, const Rect& r, const Color& c, float scale);
    void shapes(Batch2D& batch, const UiShapes& list) const;
    std::vector<std::string> lines_;
    UiShapes icon_;
    UiShapes overlay_;
    int height_ = 0;
};

} // namespace zk
