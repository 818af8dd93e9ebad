// The registrations of the drawing UI components: what templates may set on them.
#include "engine/assets/AssetFields.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The fields shared by the drawing components are described once here; the registrations below
// name Graphic as their second type and list only their own.
const ComponentRegistration<Graphic> kGraphic("Graphic", [](TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
});

const ComponentRegistration<Image, Graphic> kImage("Image", [](TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillAmount", &Image::fillAmount)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius);
});

const ComponentRegistration<RawImage, Graphic> kRawImage("RawImage", [](TypeBuilder<RawImage>& type) {
    type.Field("texture", &RawImage::texture).FieldSetter("uvRect", [](RawImage& image, const FieldValue& value, std::string& error) {
        // The four numbers are read as x, y, width and height. They go into a local first, so a
        // failed conversion returns false and leaves uvRect as it was.
        Vector4 rect;
        if (!FieldConverter<Vector4>::From(value, rect, error)) return false;
        image.uvRect = Rect{rect.x, rect.y, rect.z, rect.w};
        return true;
    });
});

const ComponentRegistration<Text, Graphic> kText("Text", [](TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold);
});

}  // namespace

// Measured with no width limit, so the wrap setting plays no part.
float Text::PreferredWidth() const { return MeasureText(text, fontSize, bold, std::nullopt).x; }

// The width counts only when wrap is on; with it off, widths of 50 and 500 give the same height.
float Text::PreferredHeight(float width) const {
    return MeasureText(text, fontSize, bold, wrap ? std::optional<float>(width) : std::nullopt).y;
}

}  // namespace engine
