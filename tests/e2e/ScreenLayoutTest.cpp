// Every shipped screen laid out at three window shapes (the reference 1280x720, a small 4:3
// window and a portrait phone): nothing a player reads or touches is cut off by the screen's edge,
// covered by the advert banner's corner, or laid over another such thing. In one process on the
// shipped data, stepping through the menu, the garage, the level select and a mission in each of
// the robot's forms and dialogs.
#include "frontend/excavatorselectionscript.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "mission/LevelResults.h"
#include "platform/app/Engine.h"
#include "platform/core/Camera.h"
#include "platform/core/FrameTimeText.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/kits/OverlayUi.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr const char* kBanner = "HouseAdBanner";

struct Widget {
    std::string what; // path, for the messages
    const Transform* at = nullptr;
    Rect rect;
    std::string text; // a text's words (two equal texts one over the other are a shadow)
};

bool overlap(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
           b.min.y + slack < a.max.y;
}

bool isAncestor(const Transform* a, const Transform* b) {
    for (const Transform* t = b; t; t = t->parent())
        if (t == a) return true;
    return false;
}

bool underSelectable(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p->gameObject().getComponent<Selectable>()) return true;
    return false;
}

const Transform& rootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return *r;
}

class ScreenLayout : public ::testing::Test {
protected:
    void TearDown() override { Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60, 1.0 / 60);
    }
    World& world() { return engine->world(); }
    UiSystem& ui() { return *world().system<UiSystem>(); }
    void open(const char* scene) {
        engine->scenes().loadScene(scene);
        frames(3);
        ASSERT_EQ(engine->scenes().activeSceneName(), scene);
        putUpBanner();
    }
    void click(const std::string& path, int after = 2) {
        ASSERT_TRUE(ui().click(path)) << path;
        frames(after);
    }
    // The house banner as its provider puts it up in every scene.
    void putUpBanner() {
        GameObject& root = OverlayUi::canvas(world(), kBanner, OverlayUi::kBannerOrder);
        banner_ = &OverlayUi::panel(root, "Banner", HouseAdProvider::bannerBox(AdPosition::TopLeft), {0, 0, 1, 1});
    }

    // What a player reads or touches: controls, words, and the panels that take the pointer;
    // backdrops that span the screen (a dimmed dialog's shade, a header band) are not things.
    std::vector<Widget> widgets() {
        std::vector<Widget> out;
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        for (const UiSystem::DrawItem& item : ui().drawList()) {
            const Transform& t = item.graphic->transform();
            if (rootOf(t).gameObject().name() == kBanner) continue;
            if (item.rect.width() < 1 || item.rect.height() < 1) continue;
            // Wholly off screen is hidden (the story dialogs rest beyond the left edge).
            if (item.rect.max.x <= 0 || item.rect.min.x >= w || item.rect.max.y <= 0 || item.rect.min.y >= h) continue;
            Widget x{t.gameObject().path(), &t, item.rect, {}};
            if (item.text) {
                if (item.text->text.empty() || item.color.a < 0.01f || underSelectable(t)) continue;
                x.text = item.text->text;
            } else if (t.gameObject().getComponent<Selectable>()) {
                if (item.color.a < 0.01f) continue; // a touch area laid over a 3D button
            } else {
                if (!item.graphic->raycastTarget || item.color.a < 0.01f || underSelectable(t)) continue;
                if (item.rect.width() >= w - 1 || item.rect.height() >= h - 1) continue;
            }
            out.push_back(x);
        }
        // The 3D buttons in front of the camera (the main menu's), by the corners of their quads.
        if (const Camera* cam = Camera::main())
            for (const SpriteRenderer* s : ui().spriteRenderers()) {
                Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
                bool behind = false;
                for (const Vec2 c : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f)}) {
                    const Vec3 p = cam->worldToScreenPoint(s->transform().transformPoint(Vec3(c, 0)));
                    behind = behind || p.z <= 0;
                    r.min = glm::min(r.min, Vec2(p.x, p.y));
                    r.max = glm::max(r.max, Vec2(p.x, p.y));
                }
                if (!behind) out.push_back({s->gameObject().path(), &s->transform(), r, {}});
            }
        out.push_back(frameTimeReadOut());
        return out;
    }
    // The desktop's frame-time read-out, drawn over everything when it is on.
    static Widget frameTimeReadOut() {
        const FrameTimeText::Box b = FrameTimeText::place(Screen::width(), Screen::height());
        const float h = static_cast<float>(Screen::height());
        return {"the frame-time read-out", nullptr, Rect{{b.x, h - b.y - b.height}, {b.x + b.width, h - b.y}}, {}};
    }

    void expectLaidOut(const std::string& where) {
        SCOPED_TRACE(where + " at " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
        const std::vector<Widget> all = widgets();
        ASSERT_FALSE(all.empty());
        const Rect screen{{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
        const Rect banner = banner_->transform().gameObject().getComponent<RectTransform>()->screenRect();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Widget& a = all[i];
            EXPECT_TRUE(a.rect.min.x >= screen.min.x - 1 && a.rect.min.y >= screen.min.y - 1 &&
                        a.rect.max.x <= screen.max.x + 1 && a.rect.max.y <= screen.max.y + 1)
                << a.what << " is cut off by the screen's edge";
            EXPECT_FALSE(overlap(a.rect, banner)) << a.what << " lies under the advert banner";
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Widget& b = all[j];
                if (isAncestor(a.at, b.at) || isAncestor(b.at, a.at)) continue;
                if (!a.text.empty() && a.text == b.text) continue; // a shadow
                EXPECT_FALSE(overlap(a.rect, b.rect)) << a.what << " overlaps " << b.what;
            }
        }
    }

    // The story scenes' own layout has checks of its own; here only the read-out is checked there.
    void expectReadOutClear(const std::string& where) {
        SCOPED_TRACE(where + " at " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
        const Widget readOut = frameTimeReadOut();
        const Rect banner = banner_->transform().gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_FALSE(overlap(readOut.rect, banner)) << "the read-out lies over the advert banner";
        for (const Widget& w : widgets()) {
            if (!w.at) continue;
            EXPECT_FALSE(overlap(readOut.rect, w.rect)) << "the read-out lies over " << w.what;
        }
    }

    CustomContoller& mission() {
        auto* m = world().findObjectOfType<CustomContoller>();
        if (!m) throw std::runtime_error("no mission");
        return *m;
    }
    void startMission(int level, int robot) {
        excavatorselectionscript::robot = robot;
        Prefs::setInt("LevelOpen", level);
        engine->scenes().loadScene("LevelSelect");
        frames(2);
        ASSERT_TRUE(openLevel(world(), engine->scenes(), level));
        for (int i = 0; i < 400 && engine->scenes().activeSceneName() != "Gameplay"; ++i) frames(1);
        ASSERT_EQ(engine->scenes().activeSceneName(), "Gameplay");
        frames(2);
        putUpBanner();
        click("Canvas/SkipButton");
        frames(90); // the briefing grows and types
        expectLaidOut("the briefing of level " + std::to_string(level));
        click("Canvas/Briefing/Play");
        frames(30);
    }

    GameSession game{{.seed = 0}};
    Engine* engine = &game.engine();
    GameObject* banner_ = nullptr;
};

const Vec2 kSizes[] = {{1280, 720}, {800, 600}, {720, 1280}};

TEST_F(ScreenLayout, FrontEndScreensFitEveryWindowShape) {
    for (const Vec2 size : kSizes) {
        Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        open("MainMenu");
        expectLaidOut("the main menu");
        world().findIncludingInactive("CameraRig/Main Camera/ExitDialog")->setActive(true);
        frames(1);
        expectLaidOut("the exit confirmation");
        open("Garage");
        expectLaidOut("the garage");
        open("LevelSelect");
        expectLaidOut("the level select");
        open("NumberedSelect");
        expectLaidOut("the numbered screen");
        // Every level won, with a three-figure score, so that the buttons' results are laid out too.
        for (int level = 1; level <= 15; ++level) Prefs::setInts(LevelResults::win(LevelResults::kStory, level, 123));
        open("StorySelect");
        expectLaidOut("the story screen");
        click("Canvas/Levels/Group1/Level1");
        expectLaidOut("a story briefing");
    }
}

TEST_F(ScreenLayout, MissionScreensFitEveryWindowShapeInEveryForm) {
    for (const Vec2 size : kSizes) {
        Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        startMission(3, 3);
        const std::string panel = "Canvas/Controls3/";
        expectLaidOut("on foot");
        click(panel + "Gun");
        expectLaidOut("gun drawn");
        click(panel + "Gun");
        click(panel + "Walk/ToCar", 30); // the robot stands, then turns into its car
        expectLaidOut("in the car");
        click(panel + "ToFly");
        expectLaidOut("in the flying car");
        click(panel + "Flight/Land");
        click(panel + "ToRobot");
        click(panel + "Info");
        frames(60);
        expectLaidOut("the help panel");
        click("Canvas/InfoDialog/Close");
        frames(30);
        click("Canvas/HUD/Pause");
        expectLaidOut("the pause dialog");
        click("Canvas/PauseDialog/Panel/Resume");
        mission().LevelFailed("You were shot down!");
        frames(2);
        expectLaidOut("the failure dialog");
        world().findIncludingInactive("Canvas/LoseDialog")->setActive(false);
        mission().LevelSuccess();
        frames(2);
        expectLaidOut("the success dialog");

        startMission(1, 1);
        expectLaidOut("level 1 on foot");
    }
}

TEST_F(ScreenLayout, TheFrameTimeReadOutLeavesTheStoryScreensClear) {
    for (const Vec2 size : kSizes) {
        Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        open("level1");
        expectReadOutClear("the story card");
        click("Canvas/Briefing/Story/Next", 180);
        click("Canvas/Briefing/Tips/Next", 210);
        expectReadOutClear("the mission panel");
        click("Canvas/Mission/Play", 30);
        expectReadOutClear("play");
        click("Canvas/HUD/Corner/Pause");
        expectReadOutClear("the pause dialog");
    }
}

} // namespace
} // namespace zk
