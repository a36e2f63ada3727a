/*
 * Builds the settings screen in code as a canvas over the running scene and keeps its rows in step
 * with PlayerSettings. build makes the whole body anew for the current page and screen shape; each
 * row adds an entry to shown_, and refresh walks those entries to write texts, colours and slider
 * positions. Clicks change a setting and refresh at once, while changes from elsewhere only set
 * stale_ and are picked up by the next update. waiting_ holds the action whose new key is awaited
 * and is empty otherwise; while it is set, update gives the keyboard to that alone.
 */
#include "frontend/SettingsScreen.h"

#include "frontend/SettingChoices.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/kits/OverlayUi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace zk {
namespace {

using Id = PlayerSettings::Id;
using Box = OverlayUi::Box;

const Color kShade{0.02f, 0.04f, 0.09f, 0.94f};
const Color kPanel{0.10f, 0.14f, 0.24f, 1};
const Color kRow{0.15f, 0.20f, 0.32f, 1};
const Color kInk{0.93f, 0.95f, 1, 1};
const Color kGold{1, 0.85f, 0.30f, 1};
const Color kButton{0.23f, 0.49f, 0.88f, 1};
const Color kArrow{0.30f, 0.36f, 0.48f, 1};
const Color kTab{0.20f, 0.26f, 0.40f, 1};
const Color kWaiting{0.95f, 0.60f, 0.15f, 1};
const Color kTrack{0.07f, 0.10f, 0.18f, 1};
const Color kFill{0.25f, 0.75f, 0.40f, 1};

// Canvas units: a row is this tall, a column this wide; the rows start below the title and tabs.
constexpr float kRowHeight = 50, kRowGap = 8, kColumn = 560, kHeader = 150;

// Both anchors are the same point, so the size is fixed and the position runs from that point to
// the pivot. The back button, with both at the bottom centre and position 24, has its lower edge
// 24 units above the panel's.
Box at(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) { return {anchor, anchor, pivot, position, size}; }

// A bound button: found by its operation, as a player's finger or the way home finds it.
Button& boundButton(GameObject& parent, std::string name, const Box& box, Color color, std::string caption,
                    GameObject& target, const char* op) {
    // The callback is empty because the binding below does the work. The op must be a name
    // registered in describe.
    Button& b = OverlayUi::button(parent, std::move(name), box, color, std::move(caption), [] {});
    ButtonBinding binding;
    binding.target = Ref<GameObject>(target);
    binding.component = "SettingsScreen";
    binding.op = op;
    b.onClick.bindings.push_back(binding);
    return b;
}

} // namespace

ZK_DEFINE_TYPE(SettingsScreen, "SettingsScreen")

void SettingsScreen::describe(TypeBuilder<SettingsScreen>& t) {
    t.op("CloseSettings", &SettingsScreen::CloseSettings);
    t.op("ShowGame", &SettingsScreen::ShowGame);
    t.op("ShowKeys", &SettingsScreen::ShowKeys);
    t.op("ResetKeys", &SettingsScreen::ResetKeys);
}

SettingsScreen* SettingsScreen::find(World& world) {
    // Only root objects are searched. A root that shares the name but lacks the component is
    // passed over.
    for (GameObject* root : world.roots())
        if (root->name() == kName)
            if (auto* s = root->getComponent<SettingsScreen>()) return s;
    return nullptr;
}

SettingsScreen& SettingsScreen::open(World& world) {
    if (SettingsScreen* s = find(world)) return *s;
    GameObject& root = OverlayUi::canvas(world, kName, kSortingOrder);
    root.addComponent<RectTransform>();
    SettingsScreen* s = root.addComponent<SettingsScreen>();
    // Built here and not left to the first update, so the caller gets a finished screen back.
    s->build();
    return *s;
}

void SettingsScreen::CloseSettings() {
    waiting_.clear();
    // The canvas is this object, so everything on the screen goes with it, and onDestroy then
    // drops the listener.
    world().destroy(gameObject());
}

void SettingsScreen::show(Page page) {
    page_ = page;
    // The row that was waiting vanishes with the old page, so the wait must end too or the next
    // key pressed would still be bound to it.
    waiting_.clear();
    build();
}

void SettingsScreen::ResetKeys() {
    waiting_.clear();
    PlayerSettings::resetKeys();
    refresh();
}

void SettingsScreen::waitForKey(const std::string& action) {
    // A second click on the waiting row calls the wait off; a click on another row moves the wait
    // there.
    waiting_ = waiting_ == action ? std::string() : action;
    refresh();
}

void SettingsScreen::awake() {
    // Only a mark is set, so several changes in one frame, such as a window's width and height,
    // cost one refresh in update.
    listener_ = PlayerSettings::listen([this](Id) { stale_ = true; });
}

// The listener captured `this`, so it must not outlive the component.
void SettingsScreen::onDestroy() { PlayerSettings::unlisten(listener_); }

void SettingsScreen::update() {
    const bool tall = Screen::height() > Screen::width();
    // Turning a phone or reshaping the window swaps the layout, which takes a new build; a mere
    // change of size does not.
    if (tall != tall_) build();
    if (stale_) refresh(); // changed elsewhere too: F11, F3
    if (!waiting_.empty()) {
        // Escape gives up; a key no action may have (Return, Tab, the window's keys) is passed by.
        if (Input::getKeyDown(Key::Escape)) {
            waiting_.clear();
            // Escape going down ends the wait, but its release comes when waiting_ is already
            // empty and would close the screen below. The flag uses up that one release.
            keptEscape_ = true; // its release is not a back
            refresh();
            return;
        }
        // Value 0 is left out. If two bindable keys go down in the same frame, the one with the
        // lower number wins, as the loop returns at the first.
        for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
            const auto k = static_cast<Key>(i);
            if (!Input::getKeyDown(k) || !KeyBindings::bindable(k)) continue;
            PlayerSettings::rebindKey(waiting_, k);
            waiting_.clear();
            refresh();
            return;
        }
        // While a key is awaited the back handling below is not reached.
        return;
    }
    // The back key closes the screen as it comes up, as it leaves a phone's screens.
    if (Input::getKeyUp(Key::Escape)) {
        if (!keptEscape_) CloseSettings();
        keptEscape_ = false;
    }
}

void SettingsScreen::build() {
    tall_ = Screen::height() > Screen::width();
    if (auto* canvas = getComponent<Canvas>()) {
        // Laid out for a wide screen or a tall one, and fitted inside the screen either way.
        canvas->referenceWidth = tall_ ? 720.0f : 1280.0f;
        canvas->referenceHeight = tall_ ? 1280.0f : 720.0f;
        // The height is held to at least 1 so that a window without height does not divide by
        // zero.
        const float screenAspect = static_cast<float>(Screen::width()) /
                                   static_cast<float>(std::max(Screen::height(), 1));
        // A screen wider than the layout is matched by height, any other by width, so the layout's
        // tighter side decides. In the wide layout, 1280 / 720 is about 1.78: a 2560 x 1080 screen
        // at 2.37 gives 1, and 1024 x 768 at 1.33 gives 0.
        canvas->matchWidthOrHeight = screenAspect > canvas->referenceWidth / canvas->referenceHeight ? 1.0f : 0.0f;
    }
    if (GameObject* old = body_.get()) {
        // Switched off before it is destroyed, so the old page cannot show beside the new one.
        // build may be running from a click on one of this body's own tabs.
        old->setActive(false);
        world().destroy(*old);
    }
    // The entries point into the old body; the rows built below fill the list again.
    shown_.clear();
    GameObject& root = gameObject();
    GameObject& body = OverlayUi::panel(root, "Body", OverlayUi::fill(), kShade);
    body_ = Ref<GameObject>(body);
    const Vec2 size = tall_ ? Vec2(680, 1240) : Vec2(1220, 690);
    GameObject& panel = OverlayUi::panel(body, "Panel", at({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size), kPanel, 24);
    Text& title = OverlayUi::label(panel, "Title", "SETTINGS", 48, kGold);
    auto* titleRect = title.gameObject().getComponent<RectTransform>();
    titleRect->anchorMin = {0, 1};
    titleRect->anchorMax = {1, 1};
    titleRect->pivot = {0.5f, 1};
    titleRect->sizeDelta = {0, 70};
    titleRect->setAnchoredPosition({0, -12});
    const bool game = page_ == Page::Game;
    boundButton(panel, "GameTab", at({0.5f, 1}, {1, 1}, {-6, -86}, {200, 52}), game ? kButton : kTab, "GAME", root,
                "ShowGame");
    boundButton(panel, "KeysTab", at({0.5f, 1}, {0, 1}, {6, -86}, {200, 52}), game ? kTab : kButton, "KEYS", root,
                "ShowKeys");
    if (game) buildGame(panel, tall_);
    else buildKeys(panel, tall_);
    boundButton(panel, "Back", at({0.5f, 0}, {0.5f, 0}, {0, 24}, {260, 66}), {0.25f, 0.70f, 0.35f, 1}, "BACK", root,
                "CloseSettings");
    // The rows were made with empty captions, and this fills them in.
    refresh();
}

// Columns of rows: two side by side on a wide screen, one under the other on a tall one.
GameObject& SettingsScreen::row(GameObject& column, int index, const std::string& label) {
    // Rows hang down from the column's top edge, 58 units apart: index 2 sits at -116. The
    // column's own height is 0 and plays no part.
    const float y = -static_cast<float>(index) * (kRowHeight + kRowGap);
    // sizeDelta is the real width only because the columns are made with both anchors on one
    // point.
    const float width = column.getComponent<RectTransform>()->sizeDelta.x;
    GameObject& r = OverlayUi::panel(column, label, at({0.5f, 1}, {0.5f, 1}, {0, y}, {width, kRowHeight}), kRow, 10);
    Text& t = OverlayUi::label(r, "Label", label, 26, kInk);
    t.setAlignment(TextAnchor::MiddleLeft);
    auto* rt = t.gameObject().getComponent<RectTransform>();
    // The label keeps to the left half of the row; the controls are placed from the right edge.
    rt->anchorMax = {0.5f, 1};
    return r;
}

void SettingsScreen::choiceRow(GameObject& column, int index, const std::string& label, Id id) {
    GameObject& r = row(column, index, label);
    // Measured from the row's right edge, "<" covers 266 to 222, the value 216 to 56 and ">" 50 to
    // 6, which leaves gaps of 6. Changing one width means moving those to its left.
    OverlayUi::button(r, "Less", at({1, 0.5f}, {1, 0.5f}, {-222, 0}, {44, 40}), kArrow, "<", [this, id] {
        SettingChoices::step(id, -1);
        refresh();
    });
    // The value itself is a button too and steps forward like ">".
    Button& value = OverlayUi::button(r, "Value", at({1, 0.5f}, {1, 0.5f}, {-56, 0}, {160, 40}), kTrack, "",
                                      [this, id] {
                                          SettingChoices::step(id, 1);
                                          refresh();
                                      });
    OverlayUi::button(r, "More", at({1, 0.5f}, {1, 0.5f}, {-6, 0}, {44, 40}), kArrow, ">", [this, id] {
        SettingChoices::step(id, 1);
        refresh();
    });
    // Relies on the button's caption being its first child.
    Text* caption = value.gameObject().transform().child(0)->gameObject().getComponent<Text>();
    shown_.push_back({Ref<Text>(*caption), id, {}, {}});
}

void SettingsScreen::volumeRow(GameObject& column, int index, const std::string& label, Id id) {
    GameObject& r = row(column, index, label);
    GameObject& track = OverlayUi::panel(r, "Slider", at({1, 0.5f}, {1, 0.5f}, {-96, 0}, {170, 18}), kTrack, 9);
    GameObject& fill = OverlayUi::panel(track, "Fill", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, kFill, 9);
    // The fill and the handle let touches through, so that they reach the track, which carries the
    // Slider.
    fill.getComponent<Image>()->raycastTarget = false;
    GameObject& handle = OverlayUi::panel(track, "Handle", at({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {22, 36}), kInk, 6);
    handle.getComponent<Image>()->raycastTarget = false;
    auto* slider = track.addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    slider->fillRect = Ref<Image>(*fill.getComponent<Image>());
    slider->handleRect = Ref<RectTransform>(*handle.getComponent<RectTransform>());
    // Set before the handler is added, so building the row does not write the setting back.
    slider->setValue(static_cast<float>(PlayerSettings::get(id)));
    // The handler holds a Ref to the slider and tests it, as a rebuild may have destroyed the
    // slider meanwhile.
    slider->onValueChanged.add([this, id, s = Ref<Slider>(*slider)] {
        if (Slider* live = s.get()) PlayerSettings::set(id, static_cast<int>(live->value()));
        refresh();
    });
    GameObject& value = OverlayUi::panel(r, "Value", at({1, 0.5f}, {1, 0.5f}, {-6, 0}, {80, 40}), {0, 0, 0, 0});
    value.getComponent<Image>()->raycastTarget = false;
    Text& t = OverlayUi::label(value, "Text", "", 24, kInk);
    // The slider goes into the entry as well, so refresh can move it when the volume is changed
    // elsewhere.
    shown_.push_back({Ref<Text>(t), id, {}, Ref<Slider>(*slider)});
}

void SettingsScreen::keyRow(GameObject& column, int index, const std::string& action, const std::string& label) {
    GameObject& r = row(column, index, label);
    // At most 45 percent of the row, to stay clear of the label: a 380 wide column gives 171, a
    // 560 wide one would give 252 and is cut to 220.
    const float width = std::min(220.0f, r.getComponent<RectTransform>()->sizeDelta.x * 0.45f);
    Button& key = OverlayUi::button(r, "Key", at({1, 0.5f}, {1, 0.5f}, {-6, 0}, {width, 40}), kButton, "",
                                    [this, action] { waitForKey(action); });
    Text* caption = key.gameObject().transform().child(0)->gameObject().getComponent<Text>();
    // Id::Count only fills the place: refresh looks at the action first, and a non-empty one marks
    // a key row.
    shown_.push_back({Ref<Text>(*caption), Id::Count, action, {}});
}

void SettingsScreen::buildGame(GameObject& panel, bool tall) {
    struct Entry {
        const char* label;
        Id id;
        bool volume;
    };
    const Entry left[] = {{"Master volume", Id::MasterVolume, true}, {"Music", Id::MusicVolume, true},
                          {"Effects", Id::EffectsVolume, true},      {"Full screen", Id::Fullscreen, false},
                          {"Window size", Id::WindowWidth, false},   {"Vsync", Id::Vsync, false},
                          {"Frame time", Id::FrameTime, false}};
    const Entry right[] = {{"Shadows", Id::Shadows, false},
                           {"Shadow detail", Id::ShadowMapSize, false},
                           {"Level of detail", Id::Detail, false},
                           {"Render scale", Id::RenderScale, false},
                           {"Invert stick", Id::InvertStick, false}};
    const float top = -kHeader;
    // Side by side, the columns stand 300 left and right of the centre, each 560 wide, which
    // leaves 40 between them.
    const Box first = tall ? at({0.5f, 1}, {0.5f, 1}, {0, top}, {kColumn, 0})
                           : at({0.5f, 1}, {0.5f, 1}, {-kColumn / 2 - 20, top}, {kColumn, 0});
    // The 7 is the number of entries in `left`. On a tall screen the second column starts at -150
    // - 406 - 14 = -570, so a row added to the first must be counted here.
    const Box second = tall ? at({0.5f, 1}, {0.5f, 1}, {0, top - 7 * (kRowHeight + kRowGap) - 14}, {kColumn, 0})
                            : at({0.5f, 1}, {0.5f, 1}, {kColumn / 2 + 20, top}, {kColumn, 0});
    GameObject& a = OverlayUi::panel(panel, "Sound and window", first, {0, 0, 0, 0});
    GameObject& b = OverlayUi::panel(panel, "Picture and stick", second, {0, 0, 0, 0});
    int i = 0;
    for (const Entry& e : left) {
        if (e.volume) volumeRow(a, i++, e.label, e.id);
        else choiceRow(a, i++, e.label, e.id);
    }
    i = 0;
    for (const Entry& e : right) choiceRow(b, i++, e.label, e.id);
}

void SettingsScreen::buildKeys(GameObject& panel, bool tall) {
    const auto& actions = KeyBindings::actions();
    // The actions, then the reset, down the columns: one on a tall screen, up to three on a wide
    // one (narrower as there are more).
    const int places = static_cast<int>(actions.size()) + 1;
    // One column for every 7 places begun, three at most. With 15 actions there are 16 places: 22
    // / 7 gives 3 columns, and perColumn rounds up to 6. More than 21 places make the columns
    // longer.
    const int columnCount = tall ? 1 : std::clamp((places + 6) / 7, 1, 3);
    const int perColumn = (places + columnCount - 1) / columnCount;
    const float width = columnCount == 3 ? 380.0f : kColumn, gap = 20;
    // Half the total width to the left of the centre. Three columns take 3 * 380 + 2 * 20 = 1180,
    // so left is -590 and the first column's centre is at -400.
    const float left = -(static_cast<float>(columnCount) * width + static_cast<float>(columnCount - 1) * gap) / 2;
    std::vector<GameObject*> columns;
    for (int c = 0; c < columnCount; ++c) {
        const float x = left + width / 2 + static_cast<float>(c) * (width + gap);
        const Box box = at({0.5f, 1}, {0.5f, 1}, {x, -kHeader}, {width, 0});
        columns.push_back(&OverlayUi::panel(panel, c == 0 ? "Keys" : fmt::format("Keys{}", c + 1), box, {0, 0, 0, 0}));
    }
    int place = 0;
    for (const KeyBindings::Action& a : actions) {
        // Columns fill from top to bottom: with 6 to a column, place 7 is the second row of the
        // second column.
        keyRow(*columns[static_cast<std::size_t>(place / perColumn)], place % perColumn, a.name, a.label);
        ++place;
    }
    // The reset takes the place after the last action. It was counted in `places`, so its column
    // exists.
    GameObject& reset = row(*columns[static_cast<std::size_t>(place / perColumn)], place % perColumn, "All keys");
    boundButton(reset, "Reset", at({1, 0.5f}, {1, 0.5f}, {-6, 0}, {std::min(220.0f, width * 0.45f), 40}),
                {0.85f, 0.35f, 0.30f, 1}, "RESET", gameObject(), "ResetKeys");
    // Placed at 96 to sit just above the back button, whose top is at 24 + 66 = 90.
    GameObject& hint = OverlayUi::panel(panel, "Hint", at({0.5f, 0}, {0.5f, 0}, {0, 96}, {kColumn, 40}), {0, 0, 0, 0});
    hint.getComponent<Image>()->raycastTarget = false;
    OverlayUi::label(hint, "Text", "Click a key, then press the new one (Escape keeps it)", 22, kInk);
}

void SettingsScreen::refresh() {
    // Cleared before the rows are written, so a change reported during the walk is kept for the
    // next update.
    stale_ = false;
    for (Shown& s : shown_) {
        Text* t = s.text.get();
        if (!t) continue;
        if (!s.action.empty()) {
            const bool waiting = s.action == waiting_;
            t->text = waiting ? "press a key..." : KeyBindings::displayName(KeyBindings::key(s.action));
            // The fixed second key, while it is free.
            const KeyBindings::Action* a = KeyBindings::find(s.action);
            // Free means that no action has it as its first key. Once a player binds it to
            // something, the "or" part disappears from this row.
            const bool secondFree = a && a->second != Key::Unknown &&
                                    std::none_of(KeyBindings::actions().begin(), KeyBindings::actions().end(),
                                                 [&](const KeyBindings::Action& o) { return o.key == a->second; });
            if (!waiting && secondFree) t->text += "  or  " + KeyBindings::displayName(a->second);
            // The caption's parent is the button, whose image shows by its colour which row is
            // waiting.
            if (auto* img = t->gameObject().transform().parent()->gameObject().getComponent<Image>())
                img->color = waiting ? kWaiting : kButton;
            continue;
        }
        t->text = SettingChoices::text(s.id);
        // Set only when it differs: the slider's change handler calls refresh again, and this test
        // keeps the two from calling each other endlessly.
        if (Slider* sl = s.slider.get(); sl && static_cast<int>(sl->value()) != PlayerSettings::get(s.id))
            sl->setValue(static_cast<float>(PlayerSettings::get(s.id)));
    }
}

} // namespace zk
