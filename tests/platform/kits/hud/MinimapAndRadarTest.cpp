// What the minimap and the radar add to the UI's overlay shapes (pixels, y up), which the
// renderer paints as they stand.
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/kits/hud/Radar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace zk::test {
namespace {

using Kind = UiShapes::Shape::Kind;

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

class HudOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
    void TearDown() override { Radar::setPausePredicate(nullptr); }

    const std::vector<UiShapes::Shape>& shapes() { return ui.overlays(Screen::kReferenceWidth, Screen::kReferenceHeight).items(); }

    // A 200 x 200 map centred at (1100, 600) on the screen, 50 world units to its edge: 2 pixels
    // a unit.
    MinimapController& map(Transform& target) {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& o = world.createObject("Minimap", &canvas.transform());
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {200, 200};
        rt->setAnchoredPosition({1000, 500});
        o.addComponent<Image>();
        auto* m = o.addComponent<MinimapController>();
        m->radius = 50;
        m->setTarget(&target);
        return *m;
    }
    MinimapMarker& marker(const char* name, Vec3 at, bool on) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto* m = o.addComponent<MinimapMarker>();
        m->setMarkerActive(on);
        return *m;
    }
    Camera& camera() {
        GameObject& o = world.createObject("Main Camera");
        o.setTag("MainCamera");
        return *o.addComponent<Camera>();
    }
    GameObject& enemy(Vec3 at, const char* tag = "Enemy") {
        GameObject& o = world.createObject("Enemy");
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }

    World world;
    UiSystem ui{world};
    GameObject& player = world.createObject("Player");
};

// The markers turn with the target's heading or the arrow does; a far marker sits on the rim.
TEST_F(HudOverlayTest, TheMinimapPlacesItsMarkersAndTheArrowAroundItsCentre) {
    struct Case {
        const char* name;
        bool rotateWithTarget;
        float yaw;
        Vec2 east;  // where a marker 10 units east shows
        Vec2 north; // one 500 units north, pinned to the rim
        Vec2 tip;   // the arrow's point
    };
    const Case cases[] = {
        {"north up, facing north", false, 0, {1120, 600}, {1100, 695}, {1100, 612}},
        {"north up, facing east", false, 90, {1120, 600}, {1100, 695}, {1112, 600}},
        {"heading up, facing east", true, 90, {1100, 620}, {1005, 600}, {1100, 612}},
    };
    MinimapController& m = map(player.transform());
    marker("East", {10, 0, 0}, true);
    marker("North", {0, 0, 500}, true);
    marker("Off", {0, 0, 5}, false);
    for (const Case& c : cases) {
        m.rotateWithTarget = c.rotateWithTarget;
        player.transform().setEulerAngles({0, c.yaw, 0});
        const auto& s = shapes();
        ASSERT_EQ(s.size(), 4u) << c.name << ": two markers, the arrow's disc and the arrow";
        EXPECT_EQ(s[0].kind, Kind::Circle);
        expectNear(s[0].a, c.east, c.name);
        EXPECT_FLOAT_EQ(s[0].radius, 5);
        expectNear(s[1].a, c.north, c.name);
        expectNear(s[2].a, {1100, 600}, c.name);
        EXPECT_EQ(s[3].kind, Kind::Triangle);
        expectNear(s[3].a, c.tip, c.name);
    }

    // Nothing while its image is hidden or it follows nothing.
    m.getComponent<Image>()->setEnabled(false);
    EXPECT_TRUE(shapes().empty());
    m.getComponent<Image>()->setEnabled(true);
    m.setTarget(nullptr);
    EXPECT_TRUE(shapes().empty());
}

TEST_F(HudOverlayTest, TheRadarMarksTargetsInRangeOnScreenAndPointsAtThoseOffIt) {
    const Camera& cam = camera();
    auto* radar = player.addComponent<Radar>();
    enemy({0, 0, 20});
    enemy({100, 0, 20}); // in range, far to the right
    enemy({0, 0, 200});  // out of range
    enemy({0, 0, 10}, "Friend");
    const auto& s = shapes();
    ASSERT_EQ(s.size(), 2u);
    // Over the first one's head, pointing down at it.
    const Vec3 head = cam.worldToScreenPoint({0, 2, 20});
    expectNear(s[0].c, {head.x, head.y}, "on screen: the point");
    expectNear(s[0].a, {head.x - 8, head.y + 12}, "on screen: a corner above");
    // The other: an arrow at the right edge, pointing right.
    EXPECT_NEAR(s[1].a.x, 1280 - 28 + 14, 0.5f);
    EXPECT_GT(s[1].a.x, s[1].b.x);

    // Nothing while the game says it is paused.
    bool paused = true;
    Radar::setPausePredicate([&] { return paused; });
    EXPECT_TRUE(shapes().empty());
    paused = false;
    EXPECT_EQ(shapes().size(), 2u);

    // One radar draws, the first enabled; when it goes, the next.
    GameObject& other = world.createObject("Other");
    other.addComponent<Radar>();
    EXPECT_EQ(shapes().size(), 2u);
    radar->setEnabled(false);
    EXPECT_EQ(shapes().size(), 2u);
    EXPECT_EQ(Radar::active(), other.getComponent<Radar>());
}

TEST_F(HudOverlayTest, TheRadarsMarksGoOverTheMinimapWhicheverCameFirst) {
    camera();
    player.addComponent<Radar>();
    enemy({0, 0, 20});
    map(player.transform());
    const auto& s = shapes();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, Kind::Circle);   // the map's disc
    EXPECT_EQ(s[1].kind, Kind::Triangle); // its arrow
    EXPECT_EQ(s[2].kind, Kind::Triangle); // the radar's mark
    expectNear(s[1].a, {1100, 612}, "the map's arrow comes before the radar's mark");
}

} // namespace
} // namespace zk::test
