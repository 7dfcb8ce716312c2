/*
 * On start, schedules Greet by its registered name after delay_s seconds; Greet then counts itself
 * and logs the greeting with the scaled time.
 */
#include "app/demo/DelayedGreeter.h"

namespace fh::demo {

const TypeInfo& DelayedGreeter::static_type() {
    return define_type<DelayedGreeter>("DelayedGreeter", [](auto& t) {
        t.template base<Script>();
        t.field("delay_s", &DelayedGreeter::delay_s);
        t.field("greeting", &DelayedGreeter::greeting);
        t.field("greetings", &DelayedGreeter::greetings);
        t.op("Greet", &DelayedGreeter::Greet);
    });
}

// The name must match the one given to t.op in static_type.
void DelayedGreeter::on_start() { invoke("Greet", delay_s); }

void DelayedGreeter::Greet() {
    ++greetings;
    log(greeting + " at " + format_float(static_cast<float>(clock().now())) + " s");
}

}  // namespace fh::demo
