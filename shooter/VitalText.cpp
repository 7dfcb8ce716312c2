#include "shooter/VitalText.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"

namespace fh {

const TypeInfo& VitalText::static_type() {
    return define_type<VitalText>("VitalText", [](auto& t) {
        t.template base<Script>();
        t.field("value", &VitalText::value);
        t.field("normal_color", &VitalText::normal_color);
        t.field("label", &VitalText::label);
    });
}

void VitalText::on_start() { refresh(); }

void VitalText::on_after_frame() {
    // Only a changed number is written again: no new text every frame.
    if (!written_ || std::lrint(value) != shown_) refresh();
}

void VitalText::refresh() {
    shown_ = std::lrint(value);  // the default rounding mode sends halves to even
    written_ = true;
    std::string s = label + std::to_string(shown_);
    if (auto* st = object().get_component<ScreenText>()) st->text = s;
    if (auto* t = object().get_component<Text>()) t->text = std::move(s);
}

}  // namespace fh
