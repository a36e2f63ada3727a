/*
 * Registers an image's scene fields and translates its fill method and image type between
 * enumerators and names. The names are what is stored: setters write them, and getters parse them
 * on each call and fall back to a default. Both directions use the same two tables, whose index is
 * the enumerator's value.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeBuilder.h"

#include <array>

namespace zk {
namespace {
// The order must match the enumerators of FillMethod, since indices are cast both ways; a new
// enumerator needs its name at the same position here.
constexpr std::array<const char*, 4> kFillMethods{"None", "Horizontal", "Vertical", "Radial360"};
constexpr std::array<const char*, 2> kImageTypes{"Simple", "Sliced"};
} // namespace

ZK_DEFINE_TYPE(Image, "Image")

void Image::describe(TypeBuilder<Image>& t) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    // Bound to the raw member, so loading bypasses setFillAmount; that is why fillAmount() clamps
    // again on reading.
    t.field("fillAmount", &Image::fillAmount_);
    t.field("fillMethod", &Image::fillMethod_);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("imageType", &Image::imageType_);
    t.field("rounded", &Image::rounded);
}

std::optional<FillMethod> Image::fillMethodFromName(std::string_view name) {
    // The match is exact and case-sensitive: "Vertical" is found at index 2 and becomes
    // FillMethod::Vertical, while "vertical" gives nullopt.
    for (std::size_t i = 0; i < kFillMethods.size(); ++i)
        if (name == kFillMethods[i]) return static_cast<FillMethod>(i);
    return std::nullopt;
}

const char* Image::fillMethodName(FillMethod m) { return kFillMethods[static_cast<std::size_t>(m)]; }

std::optional<ImageType> Image::imageTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kImageTypes.size(); ++i)
        if (name == kImageTypes[i]) return static_cast<ImageType>(i);
    return std::nullopt;
}

const char* Image::imageTypeName(ImageType t) { return kImageTypes[static_cast<std::size_t>(t)]; }

FillMethod Image::fillMethod() const { return fillMethodFromName(fillMethod_).value_or(FillMethod::None); }
void Image::setFillMethod(FillMethod m) { fillMethod_ = fillMethodName(m); }
ImageType Image::imageType() const { return imageTypeFromName(imageType_).value_or(ImageType::Simple); }
void Image::setImageType(ImageType t) { imageType_ = imageTypeName(t); }

} // namespace zk
