#include "platform/desktop/DesktopApp.h"

#include "platform/app/Engine.h"
#include "platform/app/FramePacer.h"
#include "platform/app/Options.h"
#include "platform/app/PictureWatch.h"
#include "platform/core/Application.h"
#include "platform/core/DataFile.h"
#include "platform/core/FrameTimeText.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/desktop/DesktopEvents.h"
#include "platform/desktop/GlWindow.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace zk {
namespace {

using Id = PlayerSettings::Id;

RenderQuality qualityFromSettings() {
    RenderQuality q;
    q.shadows = PlayerSettings::on(Id::Shadows);
    q.shadowMapSize = PlayerSettings::get(Id::ShadowMapSize);
    q.detail = PlayerSettings::get(Id::Detail);
    q.scale = static_cast<float>(PlayerSettings::get(Id::RenderScale)) / 100.0f;
    return q;
}

// The graphics settings and the read-out, as part of what the picture depends on.
std::uint64_t lookOf(const RenderQuality& q, bool readOut) {
    std::uint64_t k = q.shadows ? 1 : 0;
    k = k * 16384 + static_cast<std::uint64_t>(q.shadowMapSize);
    k = k * 4 + static_cast<std::uint64_t>(q.detail);
    k = k * 1024 + static_cast<std::uint64_t>(q.scale * 100.0f);
    return k * 2 + (readOut ? 1 : 0);
}

// What the window shows as the settings say, applied when they change: the command line's size
// and full screen win for its run only (--fullscreen is the setting for this run, unsaved, so F11
// and the settings screen start from what is shown), until the player changes them.
class WindowSettings {
public:
    WindowSettings(GlWindow& window, Renderer& renderer, FramePacer& pacer, const Options& o)
        : window_(window), renderer_(renderer), pacer_(pacer) {
        if (o.fullscreen) PlayerSettings::setForThisRun(Id::Fullscreen, 1);
        fullscreen_ = savedFullscreen_ = PlayerSettings::on(Id::Fullscreen);
        width_ = PlayerSettings::get(Id::WindowWidth);
        height_ = PlayerSettings::get(Id::WindowHeight);
    }
    bool fullscreen() const { return fullscreen_; }
    int width(const Options& o) const { return o.sizeGiven ? o.width : width_; }
    int height(const Options& o) const { return o.sizeGiven ? o.height : height_; }

    void applyAll() {
        vsync_ = !PlayerSettings::on(Id::Vsync); // differs, so that apply() sets it
        apply();
    }
    // Once a frame: cheap when nothing changed.
    void apply() {
        if (const bool f = PlayerSettings::on(Id::Fullscreen); f != savedFullscreen_) {
            savedFullscreen_ = f;
            if (f != fullscreen_) window_.setFullscreen(fullscreen_ = f);
        }
        const int w = PlayerSettings::get(Id::WindowWidth), h = PlayerSettings::get(Id::WindowHeight);
        if (w != width_ || h != height_) {
            width_ = w, height_ = h;
            if (!fullscreen_) window_.setSize(w, h);
        }
        if (const bool v = PlayerSettings::on(Id::Vsync); v != vsync_) {
            vsync_ = v;
            const bool got = window_.setVsync(v);
            pacer_.setVsync(v && got);
            if (v && !got) Log::info("vsync: the driver does not offer it; frames are paced to the display instead");
        }
        if (const RenderQuality q = qualityFromSettings(); !(q == renderer_.quality())) renderer_.setQuality(q);
    }

private:
    GlWindow& window_;
    Renderer& renderer_;
    FramePacer& pacer_;
    bool fullscreen_ = false, savedFullscreen_ = false, vsync_ = true;
    int width_ = 0, height_ = 0;
};

} // namespace

int runDesktop(Engine& engine, const Options& o) {
    if (const std::string why = o.screenshot.empty() ? "" : DataFile::canWrite(o.screenshot); !why.empty()) {
        std::fprintf(stderr, "zarnovik: cannot write the screenshot '%s': %s\n", o.screenshot.c_str(), why.c_str());
        return 2;
    }
    GlWindow window;
    // The font bakes while the window and its context open, which takes the driver a while.
    Renderer renderer;
    renderer.bakeFont(o.fontPath);
    FramePacer pacer;
    WindowSettings settings(window, renderer, pacer, o);
    std::string error;
    if (!window.open("Zarnovik", settings.width(o), settings.height(o), settings.fullscreen(), false, error)) {
        std::fprintf(stderr, "zarnovik: %s\n(use --headless to run without a window)\n", error.c_str());
        return 2;
    }
    if (!renderer.initialise(o.fontPath)) {
        std::fprintf(stderr, "zarnovik: the renderer could not start (see the log)\n");
        return 2;
    }
    pacer.setRefresh(window.refreshRate());
    settings.applyAll();
    DesktopEvents events;
    PictureWatch watch;
    long long frames = 0, drawn = 0;
    bool shot = false, tried = false;
    bool minimised = false;
    int framesHidden = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart = Clock::now();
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
        if (req.focusLost) Application::setFocused(false);
        if (req.focusGained || req.restored) Application::setFocused(true);
        if (req.exposed) watch.forget();
        if (req.minimised) minimised = true, framesHidden = 0;
        if (req.restored || req.focusGained) minimised = false;
        settings.apply();
        // Minimised, a few frames let the game answer (a mission pauses), then nothing is drawn
        // until the window comes back.
        if (minimised && ++framesHidden > 3) {
            SDL_WaitEventTimeout(nullptr, 250);
            last = SDL_GetPerformanceCounter();
            frameStart = Clock::now();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / freq;
        last = now;
        // Long frames (a dragged window, a debugger) are clamped so the game never jumps.
        const double dt = std::min(real, 0.1);
        smoothed = FrameTimeText::smooth(smoothed, static_cast<float>(real));
        engine.frame(dt, real);
        ++frames;
        const bool lastFrame = (o.frames && frames >= *o.frames) || (o.seconds && Time::unscaledTime() >= *o.seconds);
        // A scene just loaded is drawn once it has run its first frame (its behaviours started:
        // what start() hides is hidden), so the old picture stays up one frame longer and the
        // first picture of a run is the start scene as it plays.
        const bool unstarted = engine.sceneLoadedThisFrame() && !lastFrame;
        if (unstarted) watch.forget();
        // The read-out's figure moves every frame; its going must be drawn too.
        const bool readOut = PlayerSettings::on(Id::FrameTime);
        const bool changed = !unstarted && watch.changed(engine.world(), w, h, lookOf(renderer.quality(), readOut));
        const bool draw = !unstarted && (changed || readOut || lastFrame);
        if (draw) {
            if (readOut) {
                const FrameTimeText::Box at = FrameTimeText::place(w, h);
                const std::string text = FrameTimeText::format(smoothed);
                renderer.overlayText(text, at.textX(renderer.textWidth(text, at.size)), at.baseline(), at.size,
                                     {1, 1, 1, 1});
            }
            renderer.render(engine.world(), w, h);
            if (lastFrame && !o.screenshot.empty()) {
                shot = renderer.screenshot(o.screenshot, w, h);
                tried = true;
            }
            window.swap();
            engine.frameShown();
            ++drawn;
        }
        if (lastFrame) break;
        if (unstarted) {
            frameStart = Clock::now(); // its first frame follows at once
            continue;
        }
        const double took = std::chrono::duration<double>(Clock::now() - frameStart).count();
        if (const double sleep = draw ? pacer.sleepAfter(took) : pacer.sleepAfterStill(took); sleep > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        frameStart = Clock::now();
    }
    Log::info("desktop: {} frames, {} of them drawn (the others left a still picture up)", frames, drawn);
    engine.world().clear(); // the scene's components go while the GL context still exists
    if (tried && !shot) {
        std::fprintf(stderr, "zarnovik: the screenshot '%s' was not written (the log says why)\n",
                     o.screenshot.c_str());
        return 1;
    }
    return 0;
}

} // namespace zk
