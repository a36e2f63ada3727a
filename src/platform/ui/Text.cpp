/*
 * Registers a text's scene fields and converts its alignment between a stored name, an enumerator
 * and a point in the rectangle. The name is parsed on each read, so scene data may use several
 * spellings, while setAlignment writes the standard one. The arithmetic here treats TextAnchor as
 * a 3x3 grid numbered row by row from the upper left.
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeBuilder.h"

#include <array>

namespace zk {
namespace {
// Must follow the order of TextAnchor, since alignmentName indexes it by enumerator value.
constexpr std::array<const char*, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};

// Strips the prefix from s only when it matches, so failed attempts can be chained with || on the
// same view.
bool eat(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}
} // namespace

ZK_DEFINE_TYPE(Text, "Text")

void Text::describe(TypeBuilder<Text>& t) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment_);
    t.field("bestFit", &Text::bestFit);
    t.field("minFontSize", &Text::minFontSize);
}

std::optional<TextAnchor> Text::alignmentFromName(std::string_view name) {
    int row = 1; // a bare Left, Center or Right is the middle row
    // Once the row word is eaten, the rest must be exactly a column: "TopRight" gives row 0,
    // column 2, hence 2, UpperRight. "Lower" alone leaves nothing to match and returns nullopt.
    if (eat(name, "Upper") || eat(name, "Top")) row = 0;
    else if (eat(name, "Lower") || eat(name, "Bottom")) row = 2;
    else eat(name, "Middle");
    int column = -1;
    if (name == "Left") column = 0;
    else if (name == "Center") column = 1;
    else if (name == "Right") column = 2;
    if (column < 0) return std::nullopt;
    return static_cast<TextAnchor>(row * 3 + column);
}

const char* Text::alignmentName(TextAnchor a) { return kNames[static_cast<std::size_t>(a)]; }

TextAnchor Text::alignment() const { return alignmentFromName(alignment_).value_or(TextAnchor::UpperLeft); }
void Text::setAlignment(TextAnchor a) { alignment_ = alignmentName(a); }

Vec2 Text::alignmentPoint() const {
    const int i = static_cast<int>(alignment());
    // MiddleRight is 5: column 2 gives x 1, row 1 gives y 0.5. Rows count downwards while y grows
    // upwards, hence the subtraction.
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

} // namespace zk
