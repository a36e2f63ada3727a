// The desktop player's choice between drawing a frame and leaving the last picture up: every
// kind of change the renderer would show asks for a picture, and a frame that changes nothing
// does not.
#include "platform/app/PictureWatch.h"

#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>

namespace zk {
namespace {

// One scene holds one of each thing the cases change. The engine's frames never touch the watch
// here: a test runs a frame and then asks the watch itself, so every call to changed() is one the
// test can count.
class PictureWatchTest : public ::testing::Test {
protected:
    PictureWatchTest() {
        Prefs::openInMemory();
        o.headless = true;
        engine = std::make_unique<Engine>(o);
        World& w = engine->world();
        camera = w.createObject("Camera").addComponent<Camera>();
        light = w.createObject("Sun").addComponent<Light>();
        mesh = w.createObject("Box").addComponent<MeshRenderer>();
        line = w.createObject("Line").addComponent<LineRenderer>();
        // Two points, so that a later case can move the second one.
        line->points = {{0, 0, 0}, {1, 0, 0}};
        sprite = w.createObject("Sprite").addComponent<SpriteRenderer>();
        effect = w.createObject("Effect").addComponent<ParticleEffect>();
        // An effect left playing would make every frame differ, and no case could then find the
        // picture still.
        effect->stop(); // it played on awake
        GameObject& canvas = w.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& words = w.createObject("Words", &canvas.transform());
        words.addComponent<RectTransform>();
        text = words.addComponent<Text>();
        text->text = "PAUSED";
        GameObject& picture = w.createObject("Picture", &canvas.transform());
        picture.addComponent<RectTransform>();
        image = picture.addComponent<Image>();
        frame();
    }
    ~PictureWatchTest() override { Prefs::close(); }
    void frame() { engine->frame(1.0 / 60, 1.0 / 60); }
    // Whether the frame after `change` draws, the picture having been drawn and seen still.
    bool drawsAfter(const std::function<void()>& change, int width = 1280, int height = 720, std::uint64_t extra = 0) {
        // The first answers are dropped: they absorb whatever the previous case left behind,
        // including another size or extra value. No frame runs between these calls, so the fourth
        // must find nothing new.
        for (int i = 0; i < 3; ++i) watch.changed(engine->world(), 1280, 720, 0);
        EXPECT_FALSE(watch.changed(engine->world(), 1280, 720, 0)) << "still before the change";
        change();
        // The watch is asked only after the frame, so it judges the state a frame ends with and
        // not the writes made on the way there.
        frame();
        return watch.changed(engine->world(), width, height, extra);
    }

    Options o;
    std::unique_ptr<Engine> engine;
    PictureWatch watch;
    // Borrowed pointers to components added to objects of the engine's world; the fixture never
    // deletes them.
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* mesh = nullptr;
    LineRenderer* line = nullptr;
    SpriteRenderer* sprite = nullptr;
    ParticleEffect* effect = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
};

TEST_F(PictureWatchTest, EveryChangeTheRendererShowsAsksForAPictureAndNothingElseDoes) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    // The cases share one world and run in this order, each starting from what the earlier ones
    // left. The mesh must be hidden before it can be shown again, and a value already set by an
    // earlier case would no longer count as a change.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"an object moves",
         [&] {
             // A move of 0.01 must be seen while the 0.000001 further down must not, so the
             // watch's tolerance has to lie between the two.
             mesh->transform().translate({0, 0.01f, 0});
         },
         true},
        {"a pose written again as it was (a follow camera over a frozen game)",
         [&] { camera->transform().setLocalPosition(camera->transform().localPosition()); }, false},
        {"a pose moved and put back within the frame (two writers in turn)",
         [&] {
             // A copy, not a reference, so the second write restores the exact starting position.
             const Vec3 p = mesh->transform().localPosition();
             mesh->transform().setLocalPosition(p + Vec3(1, 0, 0));
             mesh->transform().setLocalPosition(p);
         },
         false},
        {"a pose off in its last bits, which no pixel shows",
         [&] {
             mesh->transform().translate({1e-6f, 0, 0});
         },
         false},
        {"a new parent", [&] { line->transform().setParent(&mesh->transform(), false); }, true},
        {"the camera turns", [&] { camera->transform().rotate(Vec3(0, 0.8f, 0)); }, true},
        {"the camera's background", [&] { camera->background.r = 0.1f; }, true},
        {"the camera's field of view", [&] { camera->fieldOfView = 50; }, true},
        {"the sun's light", [&] { light->intensity = 0.5f; }, true},
        {"a mesh's material", [&] { mesh->material.name = "red"; }, true},
        {"a mesh hidden", [&] { mesh->gameObject().setActive(false); }, true},
        {"a mesh shown again", [&] { mesh->gameObject().setActive(true); }, true},
        {"a line's point", [&] { line->points[1].y = 2; }, true},
        {"a 3D sprite's tint", [&] { sprite->color.g = 0.5f; }, true},
        {"words", [&] { text->text = "RESUMED"; }, true},
        {"a font size", [&] { text->fontSize = 30; }, true},
        {"an image's colour", [&] { image->color.a = 0.5f; }, true},
        {"an image's sprite", [&] { image->sprite.name = "iconStar"; }, true},
        {"an image's fill", [&] { image->setFillAmount(0.5f); }, true},
        {"a new object", [&] { engine->world().createObject("New").addComponent<MeshRenderer>(); }, true},
        {"nothing again", [] {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(drawsAfter(c.change), c.draws) << c.what;
    // The world is left alone in these calls, so only the argument that differs from the settled
    // 1280 by 720 and 0 can cause the answer. Each call settles at those values again first, which
    // is why 800 by 600 does not leak into the next one.
    EXPECT_TRUE(drawsAfter([] {}, 800, 600)) << "the window's size";
    EXPECT_TRUE(drawsAfter([] {}, 1280, 720, 7)) << "the player's own part";
    EXPECT_FALSE(drawsAfter([] {})) << "and still again after them";
}

TEST_F(PictureWatchTest, AParticleEffectIsNeverStillWhileItShowsAndALostPictureIsDrawnAgain) {
    // Looping keeps the effect from running out during the five frames below.
    effect->loop = true;
    effect->play();
    frame();
    for (int i = 0; i < 5; ++i) {
        frame();
        // Asked directly, because drawsAfter() first expects a still picture, which a playing
        // effect never gives.
        EXPECT_TRUE(watch.changed(engine->world(), 1280, 720, 0)) << "frame " << i;
    }
    effect->stop();
    // The effect's disappearance is absorbed by the settling calls. The frame run after them must
    // then bring nothing new, so a stopped effect may not leave particles moving.
    EXPECT_FALSE(drawsAfter([] {})) << "stopped";
    // World, size and extra value are the same as in the last call, so only the forgetting can
    // make the next answer true. That one answer is enough to settle the watch again.
    watch.forget();
    EXPECT_TRUE(watch.changed(engine->world(), 1280, 720, 0)) << "the window was uncovered";
    EXPECT_FALSE(watch.changed(engine->world(), 1280, 720, 0));
}

} // namespace
} // namespace zk
