#pragma once
// Where the 3D scene is drawn when the render scale is below one: a framebuffer of colour and
// depth at that share of the window's pixels, stretched over the window afterwards with linear
// filtering, so that a slow machine shades fewer pixels while the user interface stays sharp.
// Internal to the renderer; needs the GL context.
#include <epoxy/gl.h>

namespace zk {

class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // The scene's size for a window of width x height at `scale` (0.25 to 1), at least 1 x 1.
    static void scaledSize(int width, int height, float scale, int& w, int& h);
    // Draws into a target of w x h from now on (made or remade when the size changes). False,
    // with the window's framebuffer bound again, when the driver refuses it.
    bool bind(int w, int h);
    // Stretches what was drawn over the window's framebuffer of width x height and binds that.
    void present(int width, int height);

private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
};

} // namespace zk
