#pragma once
// The world's user interface: the live canvases, graphics, controls and sprite renderers (each
// registers itself from onEnable to onDisable, so nothing scans the scene), the pointer's
// press, drag and click on controls, and the draw lists for the renderer: the graphics, and the
// shapes of the overlays (UiOverlay) over them.
//
// Order on screen: canvases by sortingOrder (then their roots' creation order), and within a
// canvas the hierarchy's order: children over their parent, later siblings over earlier ones.
// The pointer goes to the topmost raycastTarget graphic under it; that graphic hands it to the
// nearest enabled Selectable on its object or a parent. An overlay (UiOverlay) on an object under
// a canvas takes its place in that order too: over its object's graphics and its children's,
// under whatever is drawn after them (a later sibling's panel, a canvas above), so a dialog or a
// screen opened over a minimap hides it. An overlay on an object outside every canvas (marks
// over the 3D scene) draws over every canvas; one under a disabled canvas draws nothing, as that
// canvas's graphics do. A graphic blocks whatever is below it,
// whether or not a control takes the pointer, and a control that is not interactable blocks
// without acting. Inactive objects and disabled components are neither drawn nor hit.
//
// Pointers: Input's primary pointer (the mouse) and each finger of a touch screen, read in
// beforeUpdate, so a click reaches the game's behaviours before their update, in the same frame.
// Each pointer holds its own control: a click is a pointer going down and up on the same control
// (both may happen within one frame), whatever the other pointers do, and a frame's presses and
// releases are taken in the order they came, each where it was. Keys: Tab and Return walk and
// press the focus; a KeyShortcut's key clicks its control (see KeyShortcut.h), also in
// beforeUpdate.
//
// Lifetime: create it with its world, before the scene's UI objects (it adds itself to the world
// and removes itself when destroyed); it must not outlive the world.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiShapes.h"

#include <string_view>
#include <vector>

namespace zk {

class Canvas;
class Graphic;
class Image;
class KeyShortcut;
class Selectable;
class SpriteRenderer;
class Text;
class UiOverlay;

class UiSystem final : public WorldSystem {
public:
    struct DrawItem {
        Canvas* canvas = nullptr;
        Graphic* graphic = nullptr;
        Image* image = nullptr; // one of these two is set
        Text* text = nullptr;
        Rect rect;              // pixels
        Color color;            // the graphic's colour with its control's tint
        int canvasRank = 0;     // position of the canvas among the live ones, bottom first
    };
    // An overlay and where its shapes go: before drawList()[before], or over the whole list when
    // `before` is its size.
    struct PlacedOverlay {
        const UiOverlay* overlay = nullptr;
        std::size_t before = 0;
    };
    struct Hit {
        Graphic* graphic = nullptr;       // topmost raycast target under the point
        Selectable* selectable = nullptr; // the enabled control it hands the pointer to
        explicit operator bool() const { return graphic != nullptr; }
    };

    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void beforeUpdate(World& world, float dt) override;
    void onSceneCleared(World& world) override;

    Hit hitTest(Vec2 pixel);
    // For the game's own pointer use (3D buttons): is the pointer on the UI?
    bool isPointerOverUi(Vec2 pixel) { return bool(hitTest(pixel)); }
    // Presses and releases the first enabled control on the object at the centre of its rect,
    // as a pointer would: false (with a warning) when it has none, is not interactable, or
    // something else is on top there.
    bool click(GameObject& object);
    bool click(std::string_view nameOrPath);
    // Whether a finger could click the control now: active, interactable, and on top at the
    // centre of its rect, which is on the screen. Says nothing when it could not.
    bool canClick(const Selectable& s);
    // The control the primary pointer is holding down, if any.
    Selectable* pressed() const;
    // Keyboard and gamepad play: Tab moves the focus to the next control that could be clicked
    // (top to bottom, then left to right), Return clicks the focused one.
    Selectable* focused() const;
    void focusNext();

    // Bottom first. Valid until the next call of drawList or hitTest, or a UI component's
    // enable or disable.
    const std::vector<DrawItem>& drawList();
    // The overlays that draw, in the order they are painted, placed among the items of the draw
    // list drawList() returned last (call that first). Within one place they go by their
    // overlayOrder, then in the order they were enabled. Valid as the draw list.
    const std::vector<PlacedOverlay>& placedOverlays();
    // What the overlays draw this frame, all of them in the order they are painted, on a screen
    // of `width` x `height` pixels (the draw list is made again first). Valid until the next call.
    const UiShapes& overlays(int width, int height);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_; }

    // Called by the components from onEnable and onDisable.
    void add(Canvas& c);
    void remove(Canvas& c);
    void add(Graphic& g);
    void remove(Graphic& g);
    void add(Selectable& s);
    void remove(Selectable& s);
    void add(SpriteRenderer& s);
    void remove(SpriteRenderer& s);
    void add(UiOverlay& o);
    void remove(UiOverlay& o);
    void add(KeyShortcut& k);
    void remove(KeyShortcut& k);

private:
    void refresh();
    struct Hold {
        int pointer;
        Ref<Selectable> control;
    };
    Hold* holdOf(int pointer);
    void press(int pointer, Vec2 pixel);
    void release(int pointer, Vec2 pixel);
    void pressShortcuts();

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    std::vector<Selectable*> selectables_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<UiOverlay*> overlays_;
    std::vector<KeyShortcut*> shortcuts_;
    std::vector<DrawItem> items_;
    std::vector<PlacedOverlay> placed_;
    UiShapes shapes_;
    std::vector<Hold> holds_; // the controls held down, by pointer
    Ref<Selectable> focus_;
    std::vector<Selectable*> focusOrder_;
};

} // namespace zk
