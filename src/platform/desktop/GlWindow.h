#pragma once
// An SDL2 window with an OpenGL 3.3 core context, vsync on unless set off. The desktop player and the render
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
    // The window's size when not full screen, kept on the screen.
    void setSize(int width, int height);
    // Asks the driver to wait for the display's refresh at each swap; false when it cannot.
    bool setVsync(bool on);
    // The refresh rate of the display the window is on, in Hz (60 when the display does not say).
    double refreshRate() const;
    void swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace zk
