#pragma once
// A sprite (or a plain rectangle when it has none) in a colour, partly filled if fillMethod
// says so: progress bars, health bars, radial timers. fillAmount is always in 0..1 (scene data
// outside it reads clamped). fillOrigin picks where the fill starts: Horizontal 0 left, 1 right;
// Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left. `rounded` is a corner
// radius in canvas units for sprite-less panels. Enumerations are named in scene files
// ("fillMethod": "Radial360"); an unknown name reads as the default.
#include "platform/core/Assets.h"
#include "platform/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace zk {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class ImageType { Simple, Sliced };

class Image final : public Graphic {
    ZK_TYPE(Image)
    Sprite sprite;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float rounded = 0;

    static void describe(TypeBuilder<Image>& t);

    float fillAmount() const { return clampFill(fillAmount_); }
    void setFillAmount(float v) { fillAmount_ = clampFill(v); }
    FillMethod fillMethod() const;
    void setFillMethod(FillMethod m);
    ImageType imageType() const;
    void setImageType(ImageType t);

    static std::optional<FillMethod> fillMethodFromName(std::string_view name);
    static const char* fillMethodName(FillMethod m);
    static std::optional<ImageType> imageTypeFromName(std::string_view name);
    static const char* imageTypeName(ImageType t);

private:
    // NaN reads as empty.
    static float clampFill(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

    float fillAmount_ = 1;
    std::string fillMethod_ = "None";
    std::string imageType_ = "Simple";
};

} // namespace zk
