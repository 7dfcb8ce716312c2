/*
 * Registers the picture's authored fields and keeps its fill within range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ClampedField.h"

namespace fh {

const TypeInfo& Image::static_type() {
    static const TypeInfo info = [] {
        TypeBuilder<Image> t("Image");
        t.base<Component>();
        t.field("sprite", &Image::sprite);
        t.field("color", &Image::color);
        t.field("blocks_touches", &Image::blocks_touches);
        t.enum_field("fill_method", &Image::fill_method, {"none", "horizontal", "vertical", "radial"});
        t.field("preserve_aspect", &Image::preserve_aspect);
        TypeInfo i = t.take();
        // Goes through the setter, so authored values are clamped like those from code.
        i.fields.push_back(ui_detail::clamped_field("fill_amount", &Image::fill_amount, &Image::set_fill_amount));
        return i;
    }();
    return info;
}

// NaN is caught first because std::clamp would pass it on; 1.7 becomes 1 and -0.2 becomes 0.
void Image::set_fill_amount(float f) { fill_amount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }

}  // namespace fh
