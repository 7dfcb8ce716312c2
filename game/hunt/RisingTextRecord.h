#pragma once
// The one layout of the two rising texts over a killed animal (ScoreText, TextScript):
// their fields, the authored names registered the same way for each, and the one step.

#include "engine/core/Script.h"
#include "engine/core/TypeInfo.h"

namespace fh {

struct RisingTextFields {
    float textspeed;  // units per second
    float timer = 0;  // seconds alive

    // The two texts differ only in their authored default speed.
    explicit RisingTextFields(float speed) : textspeed(speed) {}
};

// Rises along the object's own up axis, grows by 3 points a frame and goes once it has
// lived more than 2 s of game time.
void rise_text(Script& text, RisingTextFields& fields);

template <class Record, class Builder>
void describe_rising_text(Builder& t) {
    t.template base<Script>();
    t.field("textspeed", static_cast<float Record::*>(&RisingTextFields::textspeed));
    t.field("timer", static_cast<float Record::*>(&RisingTextFields::timer));
    t.op("ScoretextDeviate", &Record::ScoretextDeviate);
}

}  // namespace fh
