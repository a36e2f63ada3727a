#pragma once
// Building the kits' own screens in code: the house adverts and the exit confirmation put up
// small interfaces of their own over whatever scene is loaded, on canvases above the game's.
// The objects made are ordinary scene objects of the World given: they go with the scene, and
// whoever made them keeps a Ref to notice that.
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace zk {

class Button;
class GameObject;
class Text;
class World;

class OverlayUi {
public:
    // Sorting orders far above any scene's canvases, in the order the kits stack.
    static constexpr int kBannerOrder = 30000;
    static constexpr int kInterstitialOrder = 30100;
    static constexpr int kDialogOrder = 30200;

    struct Box {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 position{0, 0};
        Vec2 size{100, 100};
    };
    // Stretched over the whole parent.
    static Box fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

    // Scaled to fit the 1280 x 720 reference inside the screen ("Expand"), as the game's screens are.
    static GameObject& canvas(World& world, std::string name, int sortingOrder);
    // A rectangle in a colour; it catches the pointer, so nothing below it is touched.
    static GameObject& panel(GameObject& parent, std::string name, const Box& box, Color color, float rounded = 0);
    static Text& label(GameObject& parent, std::string name, std::string text, int fontSize, Color color);
    // A panel that calls `onClick` when clicked, with its caption.
    static Button& button(GameObject& parent, std::string name, const Box& box, Color color, std::string caption,
                          std::function<void()> onClick);
};

} // namespace zk
