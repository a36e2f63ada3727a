// Render tests: a real window and real GL (run under xvfb-run on machines without a screen).
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopEvents.h"
#include "platform/desktop/GlWindow.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiShapes.h"
#include "platform/ui/UiSystem.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vector>

namespace zk {
namespace {

class Pressed : public Behaviour {
    ZK_TYPE(Pressed)
    int count = 0;
    void press(int n) { count += n; }
    static void describe(TypeBuilder<Pressed>& t) { t.op("press", &Pressed::press); }
};
ZK_DEFINE_TYPE(Pressed, "Pressed")

// A red disc low on the left and a blue triangle high on the right, in the UI's pixels (y up).
class Marks final : public UiOverlay {
    ZK_TYPE(Marks)
    static void describe(TypeBuilder<Marks>&) {}
    void addShapes(UiShapes& out, float, float) const override {
        out.circle({100, 60}, 20, {1, 0, 0, 1});
        out.triangle({400, 300}, {440, 300}, {420, 340}, {0, 0, 1, 1});
    }
};
ZK_DEFINE_TYPE(Marks, "Marks")

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!window.open("render test", 640, 360, false, true, error)) GTEST_SKIP() << error;
        ASSERT_TRUE(MaterialLibrary::load(std::string(ZK_TEST_DATA_DIR) + "/render/materials.json"));
        ASSERT_TRUE(renderer.initialise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    Color pixel(int x, int yFromTop) {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        unsigned char p[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x, h - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    void draw() {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        renderer.render(world, w, h);
    }
    GlWindow window;
    Renderer renderer;
    World world;
};

TEST_F(RenderTest, ColouredBoxUnderTheMainCameraAndScreenshot) {
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 0, -5});
    world.createObject("Sun").addComponent<Light>()->shadows = false;
    GameObject& box = world.createObject("Box");
    auto* mr = box.addComponent<MeshRenderer>();
    mr->material = {"testRed"};
    GameObject& side = world.createObject("Side");
    side.transform().setPosition({2.5f, 0, 0});
    side.addComponent<MeshRenderer>()->material = {"testBlue"};
    draw();
    const Color centre = pixel(320, 180);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(centre.b, 0.1f);
    const Color right = pixel(320 + 150, 180); // +X is to the right
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    const Color corner = pixel(5, 5);
    EXPECT_GT(corner.b, corner.r) << "sky in the corner";

    const std::string shot = testing::TempDir() + "/zk-render-shot.png";
    std::filesystem::remove(shot);
    EXPECT_TRUE(renderer.screenshot(shot, 640, 360));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    {
        // The image writer did not look at what its writes returned: /dev/full passed.
        LogCapture log;
        EXPECT_FALSE(renderer.screenshot("/dev/full", 640, 360));
        EXPECT_FALSE(renderer.screenshot(testing::TempDir(), 640, 360));
        EXPECT_EQ(log.count("cannot write the screenshot"), 2);
    }

    cam.getComponent<Camera>()->setEnabled(false); // a disabled camera draws nothing
    draw();
    const Color empty = pixel(320, 180);
    EXPECT_LT(empty.r, 0.9f);
}

// What shows where surfaces overlap, whatever order the renderer draws in: the nearest one;
// of two at the same depth, the later in scene order (a marking over its road), inside one
// model or not, and a sheet over the solid it lies on in either order; and a surface just short
// of the far plane still covers the sky.
TEST_F(RenderTest, TheNearestSurfaceShowsAndATieGoesToTheLaterInSceneOrder) {
    struct Part {
        const char* material;
        float z;
        bool inModel; // a child of one "Model" object, as the parts of a building are
        const char* mesh = "box"; // a plane stands facing the camera
    };
    struct Case {
        const char* name;
        std::vector<Part> parts;
        const char* shows;
    };
    const std::vector<Case> cases{
        {"near first", {{"testBlue", 0, false}, {"testRed", 3, false}}, "testBlue"},
        {"near last", {{"testRed", 3, false}, {"testBlue", 0, false}}, "testBlue"},
        {"tie, blue later", {{"testRed", 0, false}, {"testBlue", 0, false}}, "testBlue"},
        {"tie, red later", {{"testBlue", 0, false}, {"testRed", 0, false}}, "testRed"},
        {"tie in a model, red later", {{"testBlue", 0, true}, {"testRed", 0, true}, {"testBlue", 6, true}}, "testRed"},
        {"tie, another between", {{"testBlue", 0, false}, {"testRed", 3, false}, {"testRed", 0, false}}, "testRed"},
        {"by the far plane", {{"testRed", 94.25f, false}}, "testRed"}, // 99 to 99.5 from the camera
        {"sheet near", {{"testBlue", 0, false}, {"testRed", -1, false, "plane"}}, "testRed"},
        {"sheet far", {{"testRed", -1, false}, {"testBlue", 0, false, "plane"}}, "testRed"},
        {"sheets tied, red later", {{"testBlue", 0, false, "plane"}, {"testRed", 0, false, "plane"}}, "testRed"},
        {"sheets tied, blue later", {{"testRed", 0, true, "plane"}, {"testBlue", 0, true, "plane"}}, "testBlue"},
        {"sheet on a solid, the sheet later", {{"testBlue", 0, false}, {"testRed", -0.5f, false, "plane"}}, "testRed"},
        {"sheet on a solid, the solid later", {{"testRed", -0.5f, false, "plane"}, {"testBlue", 0, false}}, "testRed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.clear();
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>()->farClipPlane = 100;
        cam.transform().setPosition({0, 0, -5});
        world.createObject("Sun").addComponent<Light>()->shadows = false;
        GameObject& model = world.createObject("Model");
        for (const Part& part : c.parts) {
            GameObject& o = world.createObject("Part", part.inModel ? &model.transform() : nullptr);
            // Far away, larger and thin, so that it fills the same middle of the screen.
            const float scale = part.z > 50 ? 20.0f : 1.0f;
            o.transform().setPosition({0, 0, part.z});
            o.transform().setLocalScale({scale, scale, part.z > 50 ? 0.5f : 1.0f});
            auto* r = o.addComponent<MeshRenderer>();
            r->material = {part.material};
            r->mesh = part.mesh;
            if (r->mesh == "plane") o.transform().setLocalEulerAngles({90, 0, 0});
        }
        draw();
        const Color centre = pixel(320, 180);
        const bool red = centre.r > 0.9f && centre.b < 0.1f, blue = centre.b > 0.9f && centre.r < 0.1f;
        EXPECT_TRUE(std::string(c.shows) == "testRed" ? red : blue)
            << "centre " << centre.r << ", " << centre.g << ", " << centre.b;
    }
}

// The renderer leaves out the faces turned away from the camera: every closed primitive, seen
// from any side and turned inside out by a negative scale, near or far enough away for a
// coarser mesh, still shows its near side, which the sun behind the camera lights, never its
// far side from within, which faces away from the sun and looks the same with the sun off.
TEST_F(RenderTest, EveryPrimitiveShowsItsNearSideFromEverySide) {
    struct Case {
        const char* mesh;
        Vec3 euler, scale;
        float z = 0; // 60 away, a few pixels across: the coarser meshes
    };
    std::vector<Case> cases;
    for (const char* mesh : {"box", "sphere", "cylinder", "capsule", "cone"})
        for (const Vec3 euler : {Vec3(0), Vec3(0, 90, 0), Vec3(0, 180, 0), Vec3(90, 0, 0), Vec3(-90, 0, 0), Vec3(30, 45, 20)})
            cases.push_back({mesh, euler, Vec3(1.5f)});
    for (const char* mesh : {"box", "sphere", "cylinder"})
        cases.push_back({mesh, Vec3(20, 30, 0), Vec3(-1.5f, 1.5f, 1.5f)});
    for (const char* mesh : {"sphere", "cylinder", "capsule", "cone"})
        for (const float z : {55.0f, 95.0f})
            for (const Vec3 euler : {Vec3(0), Vec3(90, 0, 0), Vec3(30, 45, 20)}) cases.push_back({mesh, euler, Vec3(1.5f), z});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " turned " + std::to_string(c.euler.x) + ", " + std::to_string(c.euler.y) +
                     ", " + std::to_string(c.euler.z) + (c.scale.x < 0 ? ", mirrored" : "") + " at z " + std::to_string(c.z));
        world.clear();
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.transform().setPosition({0, 0, -5});
        auto* sun = world.createObject("Sun").addComponent<Light>(); // shines along +z, as the camera looks
        GameObject& o = world.createObject("Shape");
        o.transform().setPosition({0, 0, c.z});
        o.transform().setLocalEulerAngles(c.euler);
        o.transform().setLocalScale(c.scale);
        auto* r = o.addComponent<MeshRenderer>();
        r->mesh = c.mesh;
        r->material = {"testWhite"};
        draw();
        const Color lit = pixel(320, 180);
        sun->intensity = 0;
        draw();
        const Color dark = pixel(320, 180);
        EXPECT_GT(lit.r + lit.g + lit.b - (dark.r + dark.g + dark.b), 0.3f)
            << "lit " << lit.r << ", " << lit.g << ", " << lit.b << "; dark " << dark.r << ", " << dark.g << ", " << dark.b;
    }
}

// The sun's shadow falls on the ground beside a box it shines past, and only while the sun
// casts shadows.
TEST_F(RenderTest, TheSunCastsAShadowOnlyWhileItsShadowsAreOn) {
    Screen::setSize(640, 360);
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto* camera = cam.addComponent<Camera>();
    cam.transform().setPosition({0, 15, -0.01f});
    cam.transform().lookAt(Vec3(0));
    GameObject& sunObject = world.createObject("Sun");
    auto* sun = sunObject.addComponent<Light>();
    sunObject.transform().setPosition({-10, 10, 0});
    sunObject.transform().lookAt(Vec3(0)); // down and along +x
    GameObject& ground = world.createObject("Ground");
    ground.transform().setLocalScale({20, 1, 20});
    auto* sheet = ground.addComponent<MeshRenderer>();
    sheet->mesh = "plane";
    sheet->material = {"testWhite"};
    GameObject& box = world.createObject("Box");
    box.transform().setPosition({0, 2, 0});
    box.transform().setLocalScale(Vec3(2));
    box.addComponent<MeshRenderer>()->material = {"testWhite"};
    auto brightness = [&](const Vec3& at) {
        const Vec3 p = camera->worldToScreenPoint(at);
        const Color c = pixel(static_cast<int>(p.x), 360 - 1 - static_cast<int>(p.y));
        return c.r + c.g + c.b;
    };
    draw();
    EXPECT_LT(brightness({3, 0, 0}), brightness({-3, 0, 0}) - 0.5f) << "in the box's shadow";
    sun->shadows = false;
    draw();
    EXPECT_NEAR(brightness({3, 0, 0}), brightness({-3, 0, 0}), 0.05f) << "no shadow";
    // The shadow map is kept while nothing that casts moves: it must follow what does.
    sun->shadows = true;
    draw();
    draw();
    EXPECT_LT(brightness({3, 0, 0}), brightness({-3, 0, 0}) - 0.5f) << "in the box's shadow again";
    box.transform().setPosition({0, 2, 5});
    draw();
    EXPECT_NEAR(brightness({3, 0, 0}), brightness({-3, 0, 0}), 0.05f) << "the box moved away";
    EXPECT_LT(brightness({3, 0, 5}), brightness({-3, 0, 5}) - 0.5f) << "its shadow went with it";
    draw();
    EXPECT_LT(brightness({3, 0, 5}), brightness({-3, 0, 5}) - 0.5f) << "and stays while nothing moves";
}

// The player's graphics settings: shadows off, a bigger shadow map, a lower render scale (the
// scene drawn smaller and stretched over the window, the UI still at full size).
TEST_F(RenderTest, TheGraphicsSettingsChangeWhatIsDrawnAtOnce) {
    UiSystem ui(world);
    Screen::setSize(640, 360);
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto* camera = cam.addComponent<Camera>();
    cam.transform().setPosition({0, 15, -0.01f});
    cam.transform().lookAt(Vec3(0));
    GameObject& sunObject = world.createObject("Sun");
    sunObject.addComponent<Light>();
    sunObject.transform().setPosition({-10, 10, 0});
    sunObject.transform().lookAt(Vec3(0));
    GameObject& ground = world.createObject("Ground");
    ground.transform().setLocalScale({20, 1, 20});
    auto* sheet = ground.addComponent<MeshRenderer>();
    sheet->mesh = "plane";
    sheet->material = {"testWhite"};
    GameObject& box = world.createObject("Box");
    box.transform().setPosition({0, 2, 0});
    box.transform().setLocalScale(Vec3(2));
    box.addComponent<MeshRenderer>()->material = {"testWhite"};
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& corner = world.createObject("Corner", &canvas.transform());
    auto* rt = corner.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->sizeDelta = {40, 40};
    corner.addComponent<Image>()->color = {1, 0, 0, 1};
    auto brightness = [&](const Vec3& at) {
        const Vec3 p = camera->worldToScreenPoint(at);
        const Color c = pixel(static_cast<int>(p.x), 360 - 1 - static_cast<int>(p.y));
        return c.r + c.g + c.b;
    };
    draw();
    const float lit = brightness({-3, 0, 0}), shaded = brightness({3, 0, 0});
    ASSERT_LT(shaded, lit - 0.5f);

    RenderQuality q;
    q.shadows = false;
    renderer.setQuality(q);
    draw();
    EXPECT_NEAR(brightness({3, 0, 0}), brightness({-3, 0, 0}), 0.05f) << "shadows off";

    q.shadows = true;
    q.shadowMapSize = 4096;
    q.detail = 0;
    q.scale = 0.5f;
    renderer.setQuality(q);
    EXPECT_EQ(renderer.quality().shadowMapSize, 4096);
    draw();
    EXPECT_LT(brightness({3, 0, 0}), brightness({-3, 0, 0}) - 0.5f) << "the shadow, in the half-size scene";
    EXPECT_NEAR(brightness({-3, 0, 0}), lit, 0.1f) << "the scene covers the window";
    const Color c = pixel(5, 5);
    EXPECT_GT(c.r, 0.9f) << "the UI over it, at full size";
    EXPECT_LT(c.g, 0.1f);
    const Color past = pixel(45, 45);
    EXPECT_LT(past.r - past.g, 0.5f) << "and no bigger";

    q.scale = 7;
    q.shadowMapSize = 1;
    renderer.setQuality(q);
    EXPECT_FLOAT_EQ(renderer.quality().scale, 1.0f) << "brought into range";
    EXPECT_EQ(renderer.quality().shadowMapSize, 256);
}

TEST_F(RenderTest, UiImageAndTextOverTheScene) {
    UiSystem ui(world);
    Screen::setSize(640, 360);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& panel = world.createObject("Panel", &canvas.transform());
    auto* rt = panel.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1}; // top left corner
    rt->pivot = {0, 1};
    rt->sizeDelta = {400, 200};
    panel.addComponent<Image>()->color = {0, 0.8f, 0, 1};
    GameObject& label = world.createObject("Label", &panel.transform());
    label.addComponent<RectTransform>()->sizeDelta = {400, 200};
    auto* text = label.addComponent<Text>();
    text->text = "MMMMMM";
    text->fontSize = 60;
    text->color = {1, 1, 1, 1};
    draw();
    renderer.screenshot(testing::TempDir() + "/zk-render-ui.png", 640, 360);
    // The canvas is laid out at 1280x720 and scaled by half to this window.
    const Color inPanel = pixel(10, 80);
    EXPECT_GT(inPanel.g, 0.7f);
    EXPECT_LT(inPanel.r, 0.1f);
    // Texts align to the upper left by default: the first line crosses y = 20.
    bool white = false;
    for (int x = 2; x < 190 && !white; ++x) {
        const Color c = pixel(x, 20);
        white = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    }
    EXPECT_TRUE(white) << "text drawn";
    const Color outside = pixel(300, 300);
    EXPECT_GT(outside.r, 0.5f) << "the panel ends where its rect does";

    // Slid half off the left edge, as a dialog coming in, the panel shows its part on screen,
    // the letters there included.
    rt->setAnchoredPosition({-200, 0});
    draw();
    const Color edge = pixel(10, 80);
    EXPECT_TRUE(edge.g > 0.7f && edge.r < 0.1f) << "panel drawn where it is on screen";
    white = false;
    for (int x = 0; x < 100 && !white; ++x) {
        const Color c = pixel(x, 20);
        white = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    }
    EXPECT_TRUE(white) << "text drawn where it is on screen";
    rt->setAnchoredPosition({0, 0});

    // A panel at scale 0 (a dialog before its tween grows it) shows nothing, its text included.
    panel.transform().setLocalScale({0, 0, 1});
    draw();
    bool shown = false;
    for (int x = 0; x < 400 && !shown; ++x)
        for (int y = 0; y < 200 && !shown; y += 4) {
            const Color c = pixel(x, y);
            shown = (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) || (c.g > 0.7f && c.r < 0.1f);
        }
    EXPECT_FALSE(shown) << "a panel scaled to nothing is not drawn";
}

// The desktop player bakes the font on a thread while its window opens: the texts come out as
// a font loaded by initialise draws them; a font that is not there draws no text, and says so.
TEST_F(RenderTest, AFontBakedAheadDrawsTheTextsAsOneLoadedAtStart) {
    UiSystem ui(world);
    Screen::setSize(640, 360);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& label = world.createObject("Label", &canvas.transform());
    label.addComponent<RectTransform>()->sizeDelta = {800, 200};
    auto* text = label.addComponent<Text>();
    text->text = "Kills 12";
    text->fontSize = 60;
    text->color = {1, 1, 1, 1};
    auto frame = [&](Renderer& r) {
        r.render(world, 640, 360);
        std::vector<unsigned char> pixels(640 * 360 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto whitePixels = [](const std::vector<unsigned char>& p) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < p.size(); i += 4) n += p[i] > 230 && p[i + 1] > 230 && p[i + 2] > 230;
        return n;
    };
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::vector<unsigned char> loaded = frame(renderer);
    ASSERT_GT(whitePixels(loaded), 100) << "the text drawn";
    {
        Renderer baked;
        baked.bakeFont(font);
        ASSERT_TRUE(baked.initialise(font));
        EXPECT_TRUE(frame(baked) == loaded) << "the same picture";
    }
    const int errors = Log::errorCount();
    Renderer missing;
    missing.bakeFont("/no/such/font.ttf");
    ASSERT_TRUE(missing.initialise("/no/such/font.ttf")) << "the game goes on without texts";
    EXPECT_EQ(Log::errorCount(), errors + 1) << "the missing font is reported";
    EXPECT_EQ(whitePixels(frame(missing)), 0);
}

TEST_F(RenderTest, OverlayShapesGoOverTheCanvasesTheRightWayUp) {
    UiSystem ui(world);
    Screen::setSize(640, 360);
    world.createObject("Overlay").addComponent<Marks>(); // before the canvas, still over it
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& panel = world.createObject("Panel", &canvas.transform());
    auto* rt = panel.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {1280, 720}; // the whole window
    panel.addComponent<Image>()->color = {0, 0.8f, 0, 1};
    draw();
    struct Spot {
        const char* what;
        int x, yFromTop;
        Color want;
    };
    const Spot spots[] = {
        {"the disc", 100, 360 - 60, {1, 0, 0, 1}},
        {"the triangle", 420, 360 - 310, {0, 0, 1, 1}},
        {"where the disc would be upside down", 100, 60, {0, 0.8f, 0, 1}},
        {"the panel elsewhere", 300, 180, {0, 0.8f, 0, 1}},
    };
    for (const Spot& s : spots) {
        const Color c = pixel(s.x, s.yFromTop);
        EXPECT_NEAR(c.r, s.want.r, 0.05f) << s.what;
        EXPECT_NEAR(c.g, s.want.g, 0.05f) << s.what;
        EXPECT_NEAR(c.b, s.want.b, 0.05f) << s.what;
    }
}

// A particle is a soft disc: solid in the middle, fading out, and nothing of it in its quad's
// corners. An image whose sprite names an icon shows it in the label colour over its own.
TEST_F(RenderTest, ParticlesAreRoundAndSoftAndIconsAreDrawnOverTheirSprite) {
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 0, -5});
    draw();
    // The quad is 2.7 units across, some 60 pixels a unit here: the disc's rim is 80 px out
    // along an axis, the quad's corner as far along both.
    const Color skyCorner = pixel(320 + 70, 180 + 70);
    const Color skyMid = pixel(320 + 60, 180);
    GameObject& puff = world.createObject("Puff");
    auto* effect = puff.addComponent<ParticleEffect>();
    effect->effect = "testPuff";
    effect->play();
    draw();
    const Color centre = pixel(320, 180);
    EXPECT_GT(centre.r, 0.95f) << "solid red in the middle";
    EXPECT_LT(centre.g, 0.05f);
    const Color corner = pixel(320 + 70, 180 + 70);
    EXPECT_NEAR(corner.g, skyCorner.g, 0.02f) << "the quad's corner is clear";
    EXPECT_NEAR(corner.b, skyCorner.b, 0.02f);
    const Color edge = pixel(320 + 60, 180);
    EXPECT_GT(edge.g, 0.2f) << "towards the rim it fades";
    EXPECT_LT(edge.g, skyMid.g - 0.2f);
    effect->stop();

    UiSystem ui(world);
    Screen::setSize(640, 360);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& icon = world.createObject("Icon", &canvas.transform());
    auto* rt = icon.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {400, 400}; // 200 x 200 pixels at the bottom left
    icon.addComponent<Image>()->sprite.name = "testStar";
    draw();
    const Color middle = pixel(100, 360 - 100), inCorner = pixel(10, 360 - 10);
    EXPECT_GT(middle.r, 0.9f) << "the star, yellow";
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(middle.b, 0.1f);
    EXPECT_GT(inCorner.b, 0.9f) << "the sprite's blue around it";
    EXPECT_LT(inCorner.r, 0.1f);
}

TEST_F(RenderTest, AMouseClickInTheWindowRunsTheButtonsBoundOperation) {
    UiSystem ui(world);
    int w = 0, h = 0;
    window.drawableSize(w, h);
    Screen::setSize(w, h);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    GameObject& button = world.createObject("Play", &canvas.transform());
    button.addComponent<RectTransform>()->sizeDelta = {300, 120}; // the middle of the screen
    button.addComponent<Image>();
    auto* b = button.addComponent<Button>();
    auto* target = world.createObject("Menu").addComponent<Pressed>();
    ButtonBinding bind;
    bind.target = &target->gameObject();
    bind.op = "press";
    bind.argType = "int";
    bind.intArg = 3;
    b->onClick.bindings.push_back(bind);

    DesktopEvents events;
    auto click = [&](int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        events.pump(window);
        Input::beginFrame();
        world.step(1.0 / 60);
    };
    int ww = 0, wh = 0;
    window.windowSize(ww, wh);
    click(ww / 2, wh / 2);
    EXPECT_EQ(target->count, 3);
    click(5, 5); // off the button
    EXPECT_EQ(target->count, 3);
}

} // namespace
// A screenshot that is not written is a failed run: refused at the start when it cannot be
// (exit 2), a non-zero exit when its writing fails at the end. Both exited 0.
TEST(ScreenshotRun, AScreenshotNotWrittenIsNotASuccess) {
    const std::string dir = testing::TempDir() + "/zk-shot-run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto run = [&](const std::string& shot, const std::string& limit) {
        const std::string cmd = "bash -c \"trap '' XFSZ; " + limit + " exec " + ZK_EXE + " --frames 3 --data-dir '" +
                                dir + "/progress' --screenshot '" + shot + "'\" >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run(dir + "/shot.png", ""), 0);
    EXPECT_GT(std::filesystem::file_size(dir + "/shot.png"), 1000u);
    EXPECT_EQ(run(dir + "/no/such/dir/shot.png", ""), 2);
    EXPECT_EQ(run("/dev/full", ""), 2);
    EXPECT_EQ(run(dir + "/small.png", "ulimit -f 16;"), 1) << "a 16 KiB limit on files: the PNG does not fit";
    std::filesystem::remove_all(dir);
}

} // namespace zk
