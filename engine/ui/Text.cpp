#include "engine/ui/Text.h"

namespace fh {

const TypeInfo& Text::static_type() {
    return define_type<Text>("Text", [](auto& t) {
        t.template base<Component>();
        t.field("text", &Text::text);
        t.field("color", &Text::color);
    });
}

}  // namespace fh
