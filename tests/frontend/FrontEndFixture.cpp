#include "frontend/FrontEndFixture.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace zk::test {

void FrontEndFixture::SetUp() {
    world.addSystem(&physics);
    world.addSystem(&tweens);
    world.addSystem(&scenes);
    scenes.readBuildList();
    // The main menu comes from its file; the others are built by the tests.
    for (const char* name : {"Garage", "LevelSelect", "Gameplay"}) scenes.registerScene(name, [](World&) {});
    log = std::make_unique<LogCapture>();
}

// The session ends after this, once the world has let go of its objects.
void FrontEndFixture::TearDown() {
    log.reset();
    world.clear();
    world.removeSystem(&scenes);
    world.removeSystem(&tweens);
    world.removeSystem(&physics);
}

void FrontEndFixture::open(const std::string& name, std::function<void(World&)> build) {
    scenes.registerScene(name, std::move(build));
    reopen(name);
}

void FrontEndFixture::reopen(const std::string& name) {
    scenes.loadScene(name);
    // The manager switches scenes at the end of a frame.
    world.endFrame();
    ASSERT_EQ(scene(), name);
}

void FrontEndFixture::frame(double dt) {
    Input::beginFrame();
    world.update(dt, dt);
    world.endFrame();
}

void FrontEndFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void FrontEndFixture::seconds(double s) {
    const double until = Time::timeAsDouble() + s - 1e-9;
    while (Time::timeAsDouble() < until) frame();
}

GameObject& FrontEndFixture::object(const std::string& path) const {
    GameObject* o = world.findIncludingInactive(path);
    if (!o) throw std::runtime_error("the test scene has no " + path);
    return *o;
}

} // namespace zk::test
