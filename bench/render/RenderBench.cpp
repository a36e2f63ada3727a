// Rendering figures under a real window (Xvfb with llvmpipe on machines without a screen):
// milliseconds a frame for 2,000 primitives and 200 UI elements at 1280x720, to glFinish. Beside
// them the CPU time the frame took on all threads (the driver's rasterising ones too) and on
// this one (what a software driver does before its threads rasterise), which a shared machine's
// load changes less than the wall clock, and the load average. ZK_RENDER_SHOT=file.png writes the
// last frame of the scene as it stands; ZK_NO_SHADOWS=1 turns the sun's shadows off.
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/desktop/GlWindow.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <string>
#include <vector>

using namespace zk;

namespace {
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main() {
    GlWindow window;
    std::string error;
    if (!window.open("render bench", 1280, 720, false, false, error)) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 1;
    }
    Renderer renderer;
    if (!renderer.initialise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) return 1;
    World world;
    UiSystem ui(world);
    Screen::setSize(1280, 720);
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 25, -60});
    cam.transform().lookAt(Vec3(0, 0, 20));
    world.createObject("Sun").addComponent<Light>()->shadows = getenv("ZK_NO_SHADOWS") == nullptr;
    const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "cone", "box"};
    const char* materials[] = {"concrete", "robotGreen", "robotRed", "glass", "road", "tank"};
    std::vector<Transform*> primitives;
    std::vector<float> heights;
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = world.createObject("p");
        primitives.push_back(&o.transform());
        heights.push_back(0.5f + static_cast<float>(i % 7) * 0.2f);
        o.transform().setPosition(
            {static_cast<float>(i % 50) * 3 - 75, heights.back(), static_cast<float>(i / 50) * 3});
        auto* mr = o.addComponent<MeshRenderer>();
        mr->mesh = meshes[i % 6];
        mr->material = {materials[i % 6]};
    }
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    for (int i = 0; i < 200; ++i) {
        GameObject& e = world.createObject("ui", &canvas.transform());
        auto* rt = e.addComponent<RectTransform>();
        rt->sizeDelta = {60, 30};
        rt->setAnchoredPosition({static_cast<float>(i % 20) * 62 - 600, static_cast<float>(i / 20) * 34 - 300});
        if (i % 2) {
            auto* img = e.addComponent<Image>();
            img->rounded = 6;
            img->color = {0.1f, 0.2f, 0.4f, 0.8f};
        } else {
            auto* t = e.addComponent<Text>();
            t->text = "Kills 12";
            t->fontSize = 14;
        }
    }
    // The scene as it stands, then with every primitive bobbing (what moves, the renderer cannot
    // keep from one frame to the next).
    auto timeFrames = [&](const std::string& name, bool moving) {
        std::vector<double> ms, allCpu, ownCpu;
        for (int frame = 0; frame < 240; ++frame) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
            }
            if (moving)
                for (std::size_t i = 0; i < primitives.size(); ++i) {
                    Vec3 p = primitives[i]->position();
                    p.y = heights[i] + 0.1f * std::sin(static_cast<float>(frame) * 0.2f + static_cast<float>(i));
                    primitives[i]->setPosition(p);
                }
            world.step(1.0 / 60);
            const auto t0 = std::chrono::steady_clock::now();
            const double all0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), own0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            renderer.render(world, 1280, 720);
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            const double all1 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), own1 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            window.swap();
            if (frame >= 40) {
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                allCpu.push_back(all1 - all0);
                ownCpu.push_back(own1 - own0);
            }
        }
        if (const char* shot = std::getenv("ZK_RENDER_SHOT"); shot && !moving) renderer.screenshot(shot, 1280, 720);
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double p99 = ms[ms.size() * 99 / 100];
        const char* n = name.c_str();
        std::printf("%s, median: %.2f ms\n", n, median);
        std::printf("%s, p99: %.2f ms\n", n, p99);
        std::printf("%s, rate: %.0f fps\n", n, 1000.0 / median);
        std::printf("%s, CPU time (all threads) median: %.2f ms\n", n, medianOf(allCpu));
        std::printf("%s, CPU time of this thread median: %.2f ms\n", n, medianOf(ownCpu));
    };
    timeFrames("render 2000 primitives + 200 ui", false);
    timeFrames("render 2000 primitives + 200 ui, all moving", true);
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) std::printf("render 2000 primitives + 200 ui, load average: %.2f (1 min)\n", load[0]);
    world.clear();
    return 0;
}
