/*
 * Registers the authored fields of a canvas text.
 */
#include "engine/ui/Text.h"

namespace fh {

const TypeInfo& Text::static_type() {
    return define_type<Text>("Text", [](auto& t) {
        t.template base<Component>();
        t.field("text", &Text::text);
        t.field("color", &Text::color);
        t.field("font_size", &Text::font_size);
        // The names stand in the order of the enumerators, whose numbers the anchors are worked
        // out from: upper_right is 2, so 2 % 3 * 0.5 = 1 across and 1 - 0 = 1 up.
        t.enum_field("alignment", &Text::alignment,
                     {"upper_left", "upper_center", "upper_right", "middle_left", "middle_center", "middle_right",
                      "lower_left", "lower_center", "lower_right"});
        t.field("wrap", &Text::wrap);
        t.field("best_fit", &Text::best_fit);
        t.field("best_fit_min", &Text::best_fit_min);
        t.field("bold", &Text::bold);
    });
}

}  // namespace fh
