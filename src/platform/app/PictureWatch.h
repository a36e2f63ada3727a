#pragma once
// Tells the desktop player whether the frame just run needs a new picture. A still screen (a
// level select nobody touches, a paused mission behind its dialog) is drawn once and then left
// on the display, so it costs the game's frame and no drawing, which a software rasteriser
// spends most of its time on.
//
// What the renderer reads is compared with what it read for the last picture. Nothing written to
// any transform (Transform::moves()) leaves every pose as it was; otherwise a camera that moved is
// a new picture at once, and else where everything drawn stands is compared. Then the cameras,
// the lights, the meshes, 3D sprites and lines with their materials and colours, the UI's draw
// list with its words and images, the overlays' shapes and the sky. A particle effect that still
// shows particles is never still: they move with time. The player adds what only it
// knows (the window's size, the graphics settings, a read-out over the frame) as `extra`.
//
// Something the renderer comes to read must come in here as well, or a change to it alone
// would stay off the screen until something else changes.
#include <cstdint>

namespace zk {

class World;

class PictureWatch {
public:
    // True when the world, drawn now at `width` x `height`, would look different from the last
    // picture (the first call, after a miss, is always true); the caller then draws it.
    bool changed(World& world, int width, int height, std::uint64_t extra);
    // The picture on the screen is gone (the window was exposed or resized): the next frame draws.
    void forget() { known_ = false; }

private:
    // The enabled cameras' poses; where everything drawn in 3D stands; the rest of what is drawn.
    static std::uint64_t view();
    static std::uint64_t poses(World& world);
    static std::uint64_t look(World& world, int width, int height);
    // Any particle still shows (its effect loops, or its last particles have not faded yet).
    static bool particlesShow();

    std::uint64_t moves_ = 0;
    std::uint64_t view_ = 0;
    std::uint64_t poses_ = 0;
    bool posesKnown_ = false;
    std::uint64_t look_ = 0;
    // look_ is of the picture on the screen; false after a frame drawn without looking.
    bool known_ = false;
};

} // namespace zk
