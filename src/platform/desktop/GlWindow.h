#pragma once
// An SDL2 window with an OpenGL 3.3 core context, vsync on. The desktop player and the render
// tests open one; at most one at a time.
#include <string>

struct SDL_Window;

namespace zk {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow() { close(); }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False with `error` set when there is no display or no suitable GL.
    bool open(const std::string& title, int width, int height, bool fullscreen, bool hidden, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    void setFullscreen(bool on);
    void swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace zk
