#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace zk {

// Notes every operation a binding calls on it, and its own update, in one shared list.
class UiProbe : public Behaviour {
    ZK_TYPE(UiProbe)
    static std::vector<std::string>& calls() {
        // Shared by all probes, the twin type included, and kept for the whole process; tests that
        // compare it depend on SetUp emptying it.
        static std::vector<std::string> c;
        return c;
    }
    // Bindings find an operation by the string given here, so the member functions can be called
    // by name at run time.
    static void describe(TypeBuilder<UiProbe>& t) {
        t.op("tap", &UiProbe::tap);
        t.op("add", &UiProbe::add);
        t.op("scale", &UiProbe::scale);
        t.op("say", &UiProbe::say);
        t.op("flag", &UiProbe::flag);
        t.op("pick", &UiProbe::pick);
    }
    void update() override { note("update"); }
    void tap() { note("tap"); }
    void add(int n) { note("add " + std::to_string(n)); }
    void scale(float f) { note(fmt::format("scale {}", f)); }
    void say(std::string s) { note("say " + s); }
    void flag(bool b) { note(b ? "flag on" : "flag off"); }
    // A null object is recorded as "none", so a binding that loses its argument shows up in the
    // list instead of crashing.
    void pick(GameObject* o) { note("pick " + (o ? o->name() : std::string("none"))); }

private:
    // The owner's name goes in front, which tells apart probes on different objects in the one
    // list.
    void note(std::string s) { calls().push_back(name() + ": " + s); }
};
ZK_DEFINE_TYPE(UiProbe, "UiProbe")

// Same operation name, another type: for bindings that name their component.
class UiProbeTwin : public Behaviour {
    ZK_TYPE(UiProbeTwin)
    static void describe(TypeBuilder<UiProbeTwin>& t) { t.op("tap", &UiProbeTwin::tap); }
    void tap() { UiProbe::calls().push_back(name() + ": twin tap"); }
};
ZK_DEFINE_TYPE(UiProbeTwin, "UiProbeTwin")

// An overlay that draws one dot at (x, 0).
class UiDot final : public UiOverlay {
    ZK_TYPE(UiDot)
    float x = 0;
    int order = 0;
    static void describe(TypeBuilder<UiDot>&) {}
    int overlayOrder() const override { return order; }
    void addShapes(UiShapes& out, float, float) const override { out.circle({x, 0}, 1, {}); }
};
ZK_DEFINE_TYPE(UiDot, "UiDot")

namespace {

using Names = std::vector<std::string>;

class UiSystemTest : public ::testing::Test {
protected:
    // These are static states that a previous test may have changed; a pointer left down, for
    // instance, would alter the first press of the next test.
    void SetUp() override {
        Time::reset();
        Input::reset();
        UiProbe::calls().clear();
    }
    void TearDown() override { Input::reset(); }

    GameObject& canvas(const char* name, int sortingOrder = 0) {
        GameObject& o = world.createObject(name);
        o.addComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // A box with its bottom-left corner at `at` (canvas units = pixels at 1280x720).
    GameObject& box(const char* name, GameObject& parent, Vec2 at, Vec2 size) {
        GameObject& o = world.createObject(name, &parent.transform());
        auto* rt = o.addComponent<RectTransform>();
        // With anchors and pivot all at zero, the anchored position is the bottom-left corner
        // itself and sizeDelta is the full size, so tests can read hit areas straight from the
        // arguments.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = size;
        // Children are placed from their parent's bottom-left corner, as the root is.
        rt->setAnchoredPosition(at);
        return o;
    }
    GameObject& image(const char* name, GameObject& parent, Vec2 at, Vec2 size) {
        GameObject& o = box(name, parent, at, size);
        o.addComponent<Image>();
        return o;
    }
    Button& button(const char* name, GameObject& parent, Vec2 at, Vec2 size = {100, 100}) {
        // The button sits on the same object as an Image, which gives the hit test a graphic to
        // find and the button something to tint.
        return *image(name, parent, at, size).addComponent<Button>();
    }
    // Input must begin its frame before the World steps, so that events queued since the last
    // frame are visible to the UI during this step.
    void frame() {
        Input::beginFrame();
        world.step(1.0 / 60);
    }
    // This queues the event for pointer 0 and nothing more; the UI reacts in the next frame().
    void pointer(bool down, Vec2 at) { Input::queuePointer(0, down, at); }
    // A null component becomes "-", so the case tables can express "nothing hit" and "no control"
    // as plain strings.
    static std::string nameOf(const Component* c) { return c ? c->gameObject().name() : "-"; }
    Names drawOrder() {
        Names out;
        for (const auto& item : ui.drawList()) out.push_back(item.graphic->gameObject().name());
        return out;
    }

    World world;
    // Declared after the World it refers to, so it is constructed later and destroyed earlier.
    UiSystem ui{world};
    LogCapture log;
};

TEST_F(UiSystemTest, HitTestFindsTheTopmostTargetAndItsControl) {
    GameObject& low = canvas("Low", 0);
    GameObject& high = canvas("High", 5);
    // Overlapping siblings: the later one draws on top.
    button("Early", low, {0, 0});
    button("Late", low, {50, 0});
    // A button inside a button: the child is over its parent.
    // (The parent's graphic is made after its child's, so only the hierarchy can order them.)
    GameObject& outer = box("Outer", low, {200, 0}, {200, 100});
    button("Inner", outer, {50, 0});
    outer.addComponent<Image>();
    outer.addComponent<Button>();
    // A higher sorting order wins over a root created later.
    button("OnHigh", high, {400, 0});
    GameObject& low2 = canvas("Low2", 0);
    button("OnLow2", low2, {400, 0});
    // A control that is not interactable still blocks what lies below.
    button("Under", low, {600, 0});
    button("Locked", low, {600, 0}).interactable = false;
    // Inactive objects, disabled graphics and non-targets let the pointer through.
    button("Open", low, {800, 0});
    button("Hidden", low, {800, 0}).gameObject().setActive(false);
    image("Off", low, {800, 0}, {100, 100}).getComponent<Image>()->setEnabled(false);
    image("Glass", low, {800, 0}, {100, 100}).getComponent<Image>()->raycastTarget = false;
    // A label hands the pointer to its button; a bare panel blocks and hands it to nobody.
    Button& labelled = button("Labelled", low, {1000, 0});
    box("Label", labelled.gameObject(), {10, 10}, {50, 20}).addComponent<Text>();
    button("Covered", low, {1000, 200});
    image("Panel", low, {1000, 200}, {100, 100});

    struct Case {
        Vec2 at;
        const char* graphic;
        const char* control;
    };
    // Inner starts at 200 + 50 = 250, so x 275 hits it while x 210 reaches only Outer. Label
    // covers 1010..1060 by 10..30, so (1020, 20) hits the text, and the control comes from its
    // parent button.
    const Case cases[] = {
        {{75, 50}, "Late", "Late"},         {{25, 50}, "Early", "Early"},   {{275, 50}, "Inner", "Inner"},
        {{210, 50}, "Outer", "Outer"},      {{450, 50}, "OnHigh", "OnHigh"}, {{650, 50}, "Locked", "Locked"},
        {{850, 50}, "Open", "Open"},        {{1020, 20}, "Label", "Labelled"}, {{1050, 250}, "Panel", "-"},
        {{1200, 500}, "-", "-"},            {{100, 50}, "Late", "Late"},    // shared edge: the right one
    };
    for (const Case& c : cases) {
        // A hit has two parts: the topmost graphic under the point, and the control that graphic
        // belongs to, found on its own object or on a parent. A blocking panel therefore yields a
        // graphic with a null control, and Locked is still reported although it is not
        // interactable.
        const UiSystem::Hit hit = ui.hitTest(c.at);
        EXPECT_EQ(nameOf(hit.graphic), c.graphic) << c.at.x << "," << c.at.y;
        EXPECT_EQ(nameOf(hit.selectable), c.control) << c.at.x << "," << c.at.y;
    }

    // The draw list is the same order, bottom first, canvases by sorting order.
    const Names order = drawOrder();
    // A name that is not in the list gets order.size(), a position behind all drawn elements.
    auto pos = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(pos("Early"), pos("Late"));
    EXPECT_LT(pos("Outer"), pos("Inner"));
    EXPECT_LT(pos("OnLow2"), pos("OnHigh"));
    EXPECT_EQ(order.back(), "OnHigh");
    EXPECT_EQ(std::count(order.begin(), order.end(), "Hidden"), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "Off"), 0);

    high.getComponent<Canvas>()->setEnabled(false); // its elements go with it
    // OnHigh and OnLow2 share the area from x 400 to 500, so the lower button is uncovered as soon
    // as its rival's canvas stops counting.
    EXPECT_EQ(nameOf(ui.hitTest({450, 50}).graphic), "OnLow2");
}

TEST_F(UiSystemTest, ClickRunsEachBindingWithItsArgument) {
    GameObject& root = canvas("Canvas");
    Button& b = button("Play", root, {0, 0});
    GameObject& target = world.createObject("Menu");
    target.addComponent<UiProbe>();
    target.addComponent<UiProbeTwin>();
    GameObject& other = world.createObject("Other");
    GameObject& panel = world.createObject("Panel");
    panel.setActive(false);

    // Every argument slot is filled each time, so the recorded call proves that argType alone
    // selects which one is passed.
    auto bind = [&](const char* op, const char* argType, const char* component = "") {
        ButtonBinding x;
        x.target = &target;
        x.op = op;
        x.argType = argType;
        x.component = component;
        x.intArg = 3;
        x.floatArg = 0.5f;
        x.stringArg = "hi";
        x.boolArg = true;
        x.objectArg = &other;
        b.onClick.bindings.push_back(x);
    };
    // Bindings run in the order they are pushed, and the expected list relies on it. The unnamed
    // "tap" reaches both behaviours in the order they were added and the named one reaches only
    // the twin, so seven probe bindings leave eight entries.
    bind("add", "int");
    bind("scale", "float");
    bind("say", "string");
    bind("flag", "bool");
    bind("pick", "object");
    bind("tap", "");             // both behaviours have it
    bind("tap", "", "UiProbeTwin"); // only the one named
    // "GameObject" as the component name addresses the target object itself, not a behaviour on
    // it. The panel starts inactive, so this also shows that an inactive target can be switched
    // on.
    ButtonBinding show;
    show.target = &panel;
    show.component = "GameObject";
    show.op = "SetActive";
    show.argType = "bool";
    show.boolArg = true;
    b.onClick.bindings.push_back(show);
    // Listeners added from code run once per click, however many bindings there are.
    int heard = 0;
    b.onClick.add([&] { ++heard; });

    EXPECT_TRUE(ui.click("Play"));
    EXPECT_EQ(UiProbe::calls(), (Names{"Menu: add 3", "Menu: scale 0.5", "Menu: say hi", "Menu: flag on",
                                       "Menu: pick Other", "Menu: tap", "Menu: twin tap", "Menu: twin tap"}));
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(heard, 1);
    // This has to come before the broken bindings below, which add warnings to the same log.
    EXPECT_EQ(log.count(LogLevel::Warning), 0);

    // Broken bindings warn, naming the button, and the rest still run.
    b.onClick.bindings.clear();
    bind("launch", "");
    bind("add", "vector");
    // A default-constructed binding has a null target, the third kind of failure here after an
    // unknown operation and an unknown argument type.
    b.onClick.bindings.push_back({});
    bind("tap", "");
    UiProbe::calls().clear();
    EXPECT_TRUE(ui.click(b.gameObject()));
    EXPECT_TRUE(log.contains("Button 'Canvas/Play': no component on 'Menu' has the operation 'launch'"));
    EXPECT_TRUE(log.contains("argument type 'vector'"));
    EXPECT_TRUE(log.contains("has no target"));
    EXPECT_EQ(UiProbe::calls(), (Names{"Menu: tap", "Menu: twin tap"}));
    EXPECT_EQ(heard, 2);
}

TEST_F(UiSystemTest, PointerClicksOnDownAndUpOverTheSameButton) {
    GameObject& root = canvas("Canvas");
    Button& a = button("A", root, {0, 0});
    button("B", root, {200, 0});
    int clicks = 0;
    a.onClick.add([&] { ++clicks; });

    struct Case {
        Vec2 down, up;
        bool sameFrame;
        int clicks;
    };
    const Case cases[] = {
        {{50, 50}, {60, 40}, false, 1},  // moved a little, still on A
        {{50, 50}, {50, 50}, true, 1},   // a tap within one frame
        {{50, 50}, {250, 50}, false, 0}, // slid off onto B
        {{250, 50}, {50, 50}, false, 0}, // slid from B onto A
        {{50, 300}, {50, 50}, false, 0}, // from nothing onto A
    };
    for (const Case& c : cases) {
        clicks = 0;
        pointer(true, c.down);
        // Without this frame both events are handled in one step. The press must still be
        // processed before the release, or a quick tap would be lost.
        if (!c.sameFrame) frame();
        pointer(false, c.up);
        frame();
        EXPECT_EQ(clicks, c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
        // Each case ends with nothing held, so no press leaks into the next one.
        EXPECT_EQ(ui.pressed(), nullptr);
    }

    // Released and pressed again within one frame: a click, and held down again.
    clicks = 0;
    pointer(true, {50, 50});
    frame();
    // Both events land in the same frame, so looking only at the final pointer state would show
    // "still down" and miss the click. Handling them in order completes the first press and starts
    // a second, which the later release turns into click 2.
    pointer(false, {50, 50});
    pointer(true, {50, 50});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(a.isPressed());
    pointer(false, {50, 50});
    frame();
    EXPECT_EQ(clicks, 2);

    // A button that is not interactable never enters the pressed state, so the release has nothing
    // to complete, and the scripted click returns false as well.
    a.interactable = false;
    clicks = 0;
    pointer(true, {50, 50});
    frame();
    EXPECT_FALSE(a.isPressed());
    pointer(false, {50, 50});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui.click(a.gameObject()));
}

// Taps on two controls in consecutive frames (the second goes down as the first comes up), and
// fingers on a touch screen, each press and click their own control.
TEST_F(UiSystemTest, EachPointerClicksItsOwnControl) {
    GameObject& root = canvas("Canvas");
    Button& a = button("A", root, {0, 0});
    Button& b = button("B", root, {200, 0});
    Names clicks;
    a.onClick.add([&] { clicks.push_back("A"); });
    b.onClick.add([&] { clicks.push_back("B"); });
    const Vec2 onA{50, 50}, onB{250, 50};
    const auto finger = [](int id, bool down, Vec2 at) {
        Input::queueTouch(id, down ? TouchPhase::Began : TouchPhase::Ended, at);
    };

    // The mouse: A down; A up and B down in the next frame; B up.
    pointer(true, onA);
    frame();
    pointer(false, onA);
    pointer(true, onB);
    frame();
    EXPECT_EQ(clicks, Names{"A"});
    EXPECT_EQ(ui.pressed(), &b);
    pointer(false, onB);
    frame();
    EXPECT_EQ(clicks, (Names{"A", "B"}));

    // Two fingers down together, lifted in turn; then one on A while the mouse taps B.
    clicks.clear();
    finger(1, true, onA);
    finger(2, true, onB);
    frame();
    EXPECT_TRUE(a.isPressed() && b.isPressed());
    finger(2, false, onB);
    frame();
    EXPECT_EQ(clicks, Names{"B"});
    EXPECT_TRUE(a.isPressed()) << "the other finger still holds A";
    finger(1, false, onA);
    frame();
    EXPECT_EQ(clicks, (Names{"B", "A"}));
    clicks.clear();
    finger(1, true, onA);
    frame();
    pointer(true, onB);
    pointer(false, onB);
    frame();
    finger(1, false, onA);
    frame();
    EXPECT_EQ(clicks, (Names{"B", "A"}));
    // A finger slid off its control clicks nothing.
    clicks.clear();
    finger(3, true, onA);
    frame();
    finger(3, false, onB);
    frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(a.isPressed() || b.isPressed());
}

TEST_F(UiSystemTest, PressedStateTintsTheTargetGraphic) {
    GameObject& root = canvas("Canvas");
    Button& b = button("B", root, {0, 0});
    b.getComponent<Image>()->color = {1, 0, 0, 1};
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.disabledColor = {1, 1, 1, 0.25f};
    // B is the sole graphic, so the front of the draw list is its image. The tint multiplies the
    // image's own colour per channel: (1, 0, 0, 1) by (0.5, 0.5, 0.5, 1) gives (0.5, 0, 0, 1), and
    // the disabled tint brings alpha to 0.25. The image's color field is left alone, so the
    // original returns on release.
    auto drawn = [&] { return ui.drawList().front().color; };

    EXPECT_EQ(drawn(), (Color{1, 0, 0, 1}));
    pointer(true, {50, 50});
    frame();
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(ui.pressed(), &b);
    EXPECT_EQ(drawn(), (Color{0.5f, 0, 0, 1}));
    pointer(false, {500, 500}); // released elsewhere: no click, no longer pressed
    frame();
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(drawn(), (Color{1, 0, 0, 1}));

    pointer(true, {50, 50});
    frame();
    // No frame runs before the checks and the pointer is still down, so the release has to take
    // effect at once.
    b.setEnabled(false); // disabling releases it without a click
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(ui.pressed(), nullptr);
    b.setEnabled(true);
    b.interactable = false;
    EXPECT_EQ(drawn(), (Color{1, 0, 0, 0.25f}));
}

TEST_F(UiSystemTest, ClickReachesBehavioursBeforeTheirUpdate) {
    GameObject& root = canvas("Canvas");
    Button& b = button("B", root, {0, 0});
    GameObject& target = world.createObject("Menu");
    target.addComponent<UiProbe>();
    ButtonBinding x;
    x.target = &target;
    x.op = "tap";
    b.onClick.bindings.push_back(x);
    // A first frame gets the probe running; its update note is then cleared so that the list holds
    // just the frame under test.
    frame();
    UiProbe::calls().clear();
    pointer(true, {50, 50});
    pointer(false, {50, 50});
    frame();
    // The tap comes first because the UI handles input before behaviours update within the same
    // step, so an update already sees the effect of this frame's click.
    EXPECT_EQ(UiProbe::calls(), (Names{"Menu: tap", "Menu: update"}));
}

TEST_F(UiSystemTest, ScriptedClickIsRefusedWhereAPointerWouldBe) {
    GameObject& root = canvas("Canvas");
    Button& b = button("B", root, {0, 0});
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    // Popup is a later sibling covering (0, 0) to (300, 300), which includes the whole button. It
    // has no control of its own, yet it blocks.
    image("Popup", root, {0, 0}, {300, 300});
    EXPECT_FALSE(ui.click(b.gameObject()));
    EXPECT_TRUE(log.contains("'Canvas/B' is covered by 'Canvas/Popup'"));
    world.find("Popup")->setActive(false);
    EXPECT_TRUE(ui.click(b.gameObject()));
    EXPECT_FALSE(ui.click("Nothing"));
    EXPECT_FALSE(ui.click(root)) << "no control on it";
    // One click out of the attempts above: the refused ones returned false and did not reach the
    // listener.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, SliderFollowsTheDraggedPointer) {
    GameObject& root = canvas("Canvas");
    GameObject& o = image("Volume", root, {100, 100}, {400, 40});
    auto* slider = o.addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 20;
    auto* fill = image("Fill", o, {0, 0}, {400, 40}).getComponent<Image>();
    fill->setFillMethod(FillMethod::Horizontal);
    // The fill lies exactly over the slider, so it is taken out of hit testing and the press lands
    // on the slider's own image.
    fill->raycastTarget = false;
    slider->fillRect = fill;
    GameObject& target = world.createObject("Settings");
    target.addComponent<UiProbe>();
    ButtonBinding x;
    x.target = &target;
    x.op = "scale";
    // "value" passes the slider's current value to the operation in place of an argument stored in
    // the binding.
    x.argType = "value";
    slider->onValueChanged.bindings.push_back(x);

    // The slider spans x 100 to 500, so 200 gives (200 - 100) / 400 = 0.25 of 0..20, which is 5.
    // In the same way 400 gives 15, and 900 is clamped to the maximum of 20.
    pointer(true, {200, 120}); // a quarter along
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 5);
    Input::queuePointerMove({400, 120});
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 15);
    Input::queuePointerMove({900, 400}); // past the end, off the slider: still dragging
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    pointer(false, {900, 400});
    frame();
    Input::queuePointerMove({200, 120}); // released: moving no longer drags
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 20);
    // Five frames leave five updates, but only the first three changed the value, so releasing and
    // moving afterwards add no scale call. Each change is reported before that frame's update.
    EXPECT_EQ(UiProbe::calls(), (Names{"Settings: scale 5", "Settings: update", "Settings: scale 15",
                                       "Settings: update", "Settings: scale 20", "Settings: update",
                                       "Settings: update", "Settings: update"}));
}

TEST_F(UiSystemTest, ToggleFlipsAndShowsItsCheckmark) {
    GameObject& root = canvas("Canvas");
    GameObject& o = image("Sound", root, {0, 0}, {50, 50});
    auto* toggle = o.addComponent<Toggle>();
    auto* check = image("Check", o, {0, 0}, {50, 50}).getComponent<Image>();
    toggle->graphic = check;
    // Starts as true so that the first click, which turns the toggle off, visibly changes it. The
    // listener reads isOn() itself, so the new state must be stored before listeners run.
    bool last = true;
    toggle->onValueChanged.add([&] { last = toggle->isOn(); });
    EXPECT_TRUE(ui.click(o));
    EXPECT_FALSE(last);
    // Only the checkmark's Image component is disabled, not its object.
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(ui.click(o)); // the background is still there to be clicked
    EXPECT_TRUE(check->enabled());
}

TEST_F(UiSystemTest, CopiesKeepTheirBindingsPointingIntoTheCopyButNotListeners) {
    GameObject& root = canvas("Canvas");
    Button& b = button("Card", root, {0, 0});
    // The badge is a child of the button, so it is copied along with it and the binding's target
    // can be redirected to the copy's own badge.
    GameObject& badge = world.createObject("Badge", &b.transform());
    badge.addComponent<UiProbe>();
    ButtonBinding x;
    x.target = &badge;
    x.op = "tap";
    b.onClick.bindings.push_back(x);
    // Any call of this listener fails the test, so clicking the copy also proves that the listener
    // was not carried over.
    b.onClick.add([] { ADD_FAILURE() << "listeners stay with the original"; });

    GameObject* copy = world.instantiate(b.gameObject(), &root.transform());
    auto* cb = copy->getComponent<Button>();
    // Stops the test if the count is wrong, since the next line indexes the first binding.
    ASSERT_EQ(cb->onClick.bindings.size(), 1u);
    EXPECT_EQ(cb->onClick.bindings[0].target.get(), &copy->transform().find("Badge")->gameObject());
    EXPECT_EQ(cb->onClick.listenerCount(), 0u);
    EXPECT_TRUE(ui.click(*copy)); // the copy is the later sibling, on top
    // Both badges have the same name, so this shows one tap took place; which badge received it
    // follows from the target check above.
    EXPECT_EQ(UiProbe::calls(), (Names{"Badge: tap"}));
}

// Overlays draw by their order, then in the order they were enabled; inactive ones draw nothing.
TEST_F(UiSystemTest, OverlaysDrawByOrderThenInTheOrderTheyWereEnabled) {
    auto dot = [&](float x, int order) -> UiDot& {
        auto* d = world.createObject("Dot").addComponent<UiDot>();
        d->x = x;
        d->order = order;
        return *d;
    };
    auto xs = [&] {
        std::vector<float> out;
        for (const auto& s : ui.overlays(1280, 720).items()) out.push_back(s.a.x);
        return out;
    };
    dot(1, 1);
    UiDot& b = dot(2, 0);
    dot(3, 0);
    EXPECT_EQ(xs(), (std::vector<float>{2, 3, 1}));
    b.setEnabled(false);
    EXPECT_EQ(xs(), (std::vector<float>{3, 1}));
    b.setEnabled(true);
    EXPECT_EQ(xs(), (std::vector<float>{3, 2, 1}));
    b.gameObject().setActive(false);
    EXPECT_EQ(xs(), (std::vector<float>{3, 1}));
    world.clear();
    EXPECT_TRUE(xs().empty());
}

// An overlay on a canvas draws in that canvas's order, over its own object's graphics and its
// children's, under later siblings and higher canvases; one outside every canvas draws over them
// all; one under a disabled canvas draws nothing.
TEST_F(UiSystemTest, OverlaysTakeTheirPlaceAmongTheCanvasesGraphics) {
    GameObject& low = canvas("Low", 0);
    GameObject& high = canvas("High", 5);
    GameObject& hidden = canvas("Hidden", 9);
    image("Back", low, {0, 0}, {10, 10});
    GameObject& map = image("Map", low, {0, 0}, {10, 10});
    image("Rim", map, {0, 0}, {10, 10});
    GameObject& dialog = image("Dialog", low, {0, 0}, {10, 10});
    GameObject& screen = image("Screen", high, {0, 0}, {10, 10});
    map.addComponent<UiDot>()->x = 1;
    world.createObject("Form").addComponent<UiDot>()->x = 2;
    image("Inside", hidden, {0, 0}, {10, 10}).addComponent<UiDot>()->x = 3;
    hidden.getComponent<Canvas>()->setEnabled(false);
    // Each drawing overlay's object and the graphic drawn next over it ("top": none).
    auto places = [&] {
        Names out;
        const auto& items = ui.drawList();
        for (const auto& p : ui.placedOverlays())
            out.push_back(p.overlay->gameObject().name() + " under " +
                          (p.before < items.size() ? items[p.before].graphic->gameObject().name() : "top"));
        return out;
    };
    struct Case {
        GameObject* hide; // deactivated for this case, then shown again
        Names want;
    };
    const Case cases[] = {
        {nullptr, {"Map under Dialog", "Form under top"}},
        {&dialog, {"Map under Screen", "Form under top"}},
        {&screen, {"Map under Dialog", "Form under top"}},
        {&high, {"Map under Dialog", "Form under top"}},
        {&map, {"Form under top"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hide ? c.hide->name() : "all shown");
        if (c.hide) c.hide->setActive(false);
        EXPECT_EQ(places(), c.want);
        if (c.hide) c.hide->setActive(true);
    }
    EXPECT_EQ(drawOrder(), (Names{"Back", "Map", "Rim", "Dialog", "Screen"}));
    // All the shapes, in the order they are painted.
    std::vector<float> xs;
    for (const auto& s : ui.overlays(1280, 720).items()) xs.push_back(s.a.x);
    EXPECT_EQ(xs, (std::vector<float>{1, 2}));
}

// A key clicks its control as a finger would: letters as they go down, the back key as it comes
// up; one press clicks the topmost control that a finger could reach, and a control that is
// covered, locked, hidden or parked off screen is out of reach. An object without a control calls
// its own bindings, unless a control took the press.
TEST_F(UiSystemTest, KeyShortcutsClickTheControlAFingerCouldReach) {
    GameObject& root = canvas("Canvas");
    GameObject& probe = world.createObject("Probe");
    probe.addComponent<UiProbe>();
    auto keyed = [&](GameObject& o, const char* key, const char* say) {
        o.addComponent<KeyShortcut>()->key = key;
        ButtonBinding b;
        b.target = &probe;
        b.op = "say";
        b.argType = "string";
        b.stringArg = say;
        if (auto* button = o.getComponent<Button>()) button->onClick.bindings.push_back(b);
        else o.getComponent<KeyShortcut>()->onKey.bindings.push_back(b);
    };
    keyed(button("Fire", root, {0, 0}).gameObject(), "f", "fire");
    keyed(button("Pause", root, {200, 0}).gameObject(), "escape", "pause");
    // Two on one key, one over the other: the upper one (the later sibling) acts.
    keyed(button("Under", root, {400, 0}).gameObject(), "j", "under");
    keyed(button("Over", root, {400, 0}).gameObject(), "j", "over");
    // Out of reach: covered by a panel, locked, inactive, off screen.
    keyed(button("Covered", root, {600, 0}).gameObject(), "k", "covered");
    image("Cover", root, {600, 0}, {100, 100});
    Button& locked = button("Locked", root, {800, 0});
    keyed(locked.gameObject(), "l", "locked");
    locked.interactable = false;
    Button& hidden = button("Hidden", root, {1000, 0});
    keyed(hidden.gameObject(), "g", "hidden");
    hidden.gameObject().setActive(false);
    keyed(button("Parked", root, {-810, 0}).gameObject(), "c", "parked");
    // A 3D button's bindings: alone on its key, and beside a control that takes the key.
    keyed(world.createObject("Yes"), "y", "yes");
    keyed(world.createObject("Shadow"), "f", "shadow");

    struct Press {
        Key key;
        bool down;
        Names calls;
    };
    const Press presses[] = {
        {Key::F, true, {"Probe: say fire"}}, {Key::F, false, {}},
        {Key::Escape, true, {}},             {Key::Escape, false, {"Probe: say pause"}},
        {Key::J, true, {"Probe: say over"}}, {Key::K, true, {}},
        {Key::L, true, {}},                  {Key::G, true, {}},
        {Key::C, true, {}},                  {Key::Y, true, {"Probe: say yes"}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(keyName(p.key)) + (p.down ? " down" : " up"));
        UiProbe::calls().clear();
        Input::queueKey(p.key, p.down);
        frame();
        std::erase_if(UiProbe::calls(), [](const std::string& c) { return c == "Probe: update"; });
        EXPECT_EQ(UiProbe::calls(), p.calls);
        if (p.down && p.key != Key::Escape) {
            Input::queueKey(p.key, false);
            frame();
        }
    }
}

TEST_F(UiSystemTest, AKeyShortcutNamingNoKeyIsWarnedAboutAndDoesNothing) {
    GameObject& root = canvas("Canvas");
    button("Odd", root, {0, 0}).gameObject().addComponent<KeyShortcut>()->key = "nosuchkey";
    frame();
    EXPECT_TRUE(log.contains("KeyShortcut on 'Canvas/Odd': unknown key or action \"nosuchkey\""));
}

} // namespace
} // namespace zk
