#include "platform/desktop/DesktopApp.h"

#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/DataFile.h"
#include "platform/core/FrameTimeText.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/desktop/DesktopEvents.h"
#include "platform/desktop/GlWindow.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

namespace zk {

int runDesktop(Engine& engine, const Options& o) {
    if (const std::string why = o.screenshot.empty() ? "" : DataFile::canWrite(o.screenshot); !why.empty()) {
        std::fprintf(stderr, "zarnovik: cannot write the screenshot '%s': %s\n", o.screenshot.c_str(), why.c_str());
        return 2;
    }
    GlWindow window;
    std::string error;
    if (!window.open("Zarnovik", o.width, o.height, o.fullscreen, false, error)) {
        std::fprintf(stderr, "zarnovik: %s\n(use --headless to run without a window)\n", error.c_str());
        return 2;
    }
    Renderer renderer;
    if (!renderer.initialise(o.fontPath)) {
        std::fprintf(stderr, "zarnovik: the renderer could not start (see the log)\n");
        return 2;
    }
    DesktopEvents events;
    bool showFrameTime = false, fullscreen = o.fullscreen;
    long long frames = 0;
    bool shot = false, tried = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float smoothed = 0; // the F3 read-out's average frame time
    for (;;) {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        Screen::setSize(w, h);
        const DesktopEvents::Requests req = events.pump(window);
        if (req.quit || Application::isQuitRequested()) {
            // Closed or quit before --frames or --seconds ran out: the screenshot is of the
            // frame the run ended on.
            if (!o.screenshot.empty() && !shot) {
                renderer.render(engine.world(), w, h);
                shot = renderer.screenshot(o.screenshot, w, h);
                tried = true;
            }
            break;
        }
        if (req.toggleFullscreen) window.setFullscreen(fullscreen = !fullscreen);
        if (req.toggleFrameTime) showFrameTime = !showFrameTime;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / freq;
        last = now;
        // Long frames (a dragged window, a debugger) are clamped so the game never jumps.
        const double dt = std::min(real, 0.1);
        smoothed = FrameTimeText::smooth(smoothed, static_cast<float>(real));
        engine.frame(dt, real);
        if (showFrameTime) renderer.overlayText(FrameTimeText::format(smoothed), 12, 30, 22, {1, 1, 1, 1});
        renderer.render(engine.world(), w, h);
        ++frames;
        const bool lastFrame = (o.frames && frames >= *o.frames) || (o.seconds && Time::unscaledTime() >= *o.seconds);
        if (lastFrame && !o.screenshot.empty()) {
            shot = renderer.screenshot(o.screenshot, w, h);
            tried = true;
        }
        window.swap();
        engine.frameShown();
        if (lastFrame) break;
    }
    engine.world().clear(); // the scene's components go while the GL context still exists
    if (tried && !shot) {
        std::fprintf(stderr, "zarnovik: the screenshot '%s' was not written (the log says why)\n",
                     o.screenshot.c_str());
        return 1;
    }
    return 0;
}

} // namespace zk
