#pragma once
// The desktop player: an SDL2 window with an OpenGL 3.3 core context, the mouse as the finger,
// keyboard and gamepad as extras, the renderer, F11 for full screen and F3 for the frame-time
// read-out. Returns the process exit status.
namespace zk {

class Engine;
struct Options;

int runDesktop(Engine& engine, const Options& options);

} // namespace zk
