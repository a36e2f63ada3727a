#pragma once
// The OpenGL renderer of the desktop player: the 3D scene from the enabled camera of the highest
// depth (it would cover the screen over any drawn before it; a disabled camera does not draw),
// with the sun, a shadow map, the sky, particles and lines, then the UI on top. Needs a current GL 3.3 core
// context; nothing outside src/platform/render includes GL.
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace zk {

class World;

// How much the renderer draws: the player's graphics settings.
struct RenderQuality {
    bool shadows = true;
    int shadowMapSize = 1024; // texels across, 256 to 8192
    int detail = 2;           // curved shapes' level of detail: 0 low, 1 medium, 2 high
    float scale = 1;          // share of the window's pixels the 3D scene is drawn at, 0.25 to 1
    bool operator==(const RenderQuality&) const = default;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts baking the font's atlas on a thread of its own, which needs no GL context: called
    // before the window opens, the two go on together. initialise() with the same path takes
    // it (without this call, it bakes the font itself).
    void bakeFont(const std::string& fontPath);
    // False (with a logged reason) when the context lacks what we need.
    bool initialise(const std::string& fontPath);
    void render(World& world, int width, int height);
    // Takes effect from the next frame; a scene with its sun's shadows off stays without.
    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const;
    // Text drawn over everything (the frame-time read-out), in pixels from the top left.
    void overlayText(const std::string& text, float x, float y, float size, Color color);
    // The width in pixels that text takes at that size, to place it.
    float textWidth(const std::string& text, float size) const;
    // Reads the back buffer into `path` as PNG; false on failure.
    bool screenshot(const std::string& path, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zk
