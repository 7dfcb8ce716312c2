/*
 * Drives the score text by passing itself to the shared step as both script and fields.
 */
#include "game/hunt/ScoreText.h"

namespace fh {

const TypeInfo& ScoreText::static_type() {
    return define_type<ScoreText>("ScoreText", [](auto& t) { describe_rising_text<ScoreText>(t); });
}

void ScoreText::on_frame() { ScoretextDeviate(); }

void ScoreText::ScoretextDeviate() { rise_text(*this, *this); }

}  // namespace fh
