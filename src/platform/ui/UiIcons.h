#pragma once
// Small pictures drawn from shapes, for the places where a letter stood for one (a star, a
// clock, a gun sight, a robot's head, a car, a person): a sprite names one as its "icon" and
// the painter draws it over the sprite's shape, in the sprite's label colour, fitted to the
// largest square in the rect and centred. `paper` is the colour behind it, used for the holes
// (eyes, windows, a clock's face).
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <string_view>
#include <vector>

namespace zk {

class UiShapes;

class UiIcons {
public:
    static const std::vector<std::string_view>& names();
    static bool known(std::string_view name);
    // Adds the icon's shapes to `out`; false (nothing added) for a name it does not know.
    static bool draw(std::string_view name, const Rect& rect, Color ink, Color paper, UiShapes& out);
};

} // namespace zk
