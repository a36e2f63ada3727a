#pragma once
// A line or block of text in one font, drawn inside the element's rectangle at its alignment.
// bestFit lets the renderer shrink the size (never below minFontSize) until the text fits.
// Alignment is named in scene files: UpperLeft ... LowerRight, or the same with Top/Bottom, or
// Left, Center, Right alone for the middle row; an unknown name reads as UpperLeft.
#include "platform/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace zk {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text final : public Graphic {
    ZK_TYPE(Text)
    std::string text;
    int fontSize = 14;
    bool bestFit = false;
    int minFontSize = 10;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
    static void describe(TypeBuilder<Text>& t);

    TextAnchor alignment() const;
    void setAlignment(TextAnchor a);
    // Where in the rectangle the text sits: x 0 left .. 1 right, y 0 bottom .. 1 top.
    Vec2 alignmentPoint() const;

    static std::optional<TextAnchor> alignmentFromName(std::string_view name);
    static const char* alignmentName(TextAnchor a);

private:
    std::string alignment_ = "UpperLeft";
};

} // namespace zk
