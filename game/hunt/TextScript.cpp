/*
 * Drives the shot-kind text by passing itself to the shared step as both script and fields.
 */
#include "game/hunt/TextScript.h"

namespace fh {

const TypeInfo& TextScript::static_type() {
    return define_type<TextScript>("TextScript", [](auto& t) { describe_rising_text<TextScript>(t); });
}

void TextScript::on_frame() { ScoretextDeviate(); }

void TextScript::ScoretextDeviate() { rise_text(*this, *this); }

}  // namespace fh
