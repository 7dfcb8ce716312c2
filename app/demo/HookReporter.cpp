/*
 * Writes a labelled log line from each lifecycle hook, so the log reads as the order of calls. The
 * two per-frame hooks have separate counters and fall silent after frames_logged lines, while the
 * counting goes on.
 */
#include "app/demo/HookReporter.h"

namespace fh::demo {

const TypeInfo& HookReporter::static_type() {
    return define_type<HookReporter>("HookReporter", [](auto& t) {
        t.template base<Script>();
        t.field("label", &HookReporter::label);
        t.field("frames_logged", &HookReporter::frames_logged);
        t.field("frames", &HookReporter::frames);
        t.op("Report", &HookReporter::Report);
    });
}

void HookReporter::on_create() { log(label + " on_create"); }
void HookReporter::on_start() { log(label + " on_start"); }
void HookReporter::on_enable() { log(label + " on_enable"); }
void HookReporter::on_disable() { log(label + " on_disable"); }
void HookReporter::on_quit() { log(label + " on_quit"); }

void HookReporter::on_frame() {
    // Compares the old count, logs the new one: with frames_logged at 1, the first frame logs
    // "on_frame 1" and the second finds 1 < 1 false.
    if (frames++ < frames_logged) log(label + " on_frame " + std::to_string(frames));
}

void HookReporter::on_after_frame() {
    if (after_frames_++ < frames_logged) log(label + " on_after_frame " + std::to_string(after_frames_));
}

void HookReporter::Report() { log(label + " report at " + format_float(static_cast<float>(clock().now()))); }

}  // namespace fh::demo
