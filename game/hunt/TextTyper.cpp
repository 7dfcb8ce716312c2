/*
 * Types a message into a text widget as a timed sequence begun in on_start, cutting it at UTF-8
 * character boundaries.
 */
#include "game/hunt/TextTyper.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace fh {

namespace {
// Bytes of the UTF-8 character that starts with b, so a letter is never split.
size_t utf8_length(unsigned char b) {
    // Tested from the highest lead byte down: 0xE2 fails the first test and gives 3, 0xC3 gives 2.
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}
}  // namespace

const TypeInfo& TextTyper::static_type() {
    return define_type<TextTyper>("TextTyper", [](auto& t) {
        t.template base<Script>();
        t.field("letterPause", &TextTyper::letterPause);
        t.field("message", &TextTyper::message);
        t.field("textComp", &TextTyper::textComp);
        t.op("TypeText", &TextTyper::TypeText);
    });
}

void TextTyper::on_start() { start_sequence("TypeText", TypeText()); }

Sequence TextTyper::TypeText() {
    // An empty message needs no widget, so it ends without a log line.
    if (!textComp && !message.empty()) {
        log("TextTyper at " + object().path() + ": no text widget to type into");
        co_return;
    }
    for (size_t i = 0; i < message.size();) {
        // The cap keeps a character cut off at the end of the message from reading past it.
        const size_t n = std::min(utf8_length(static_cast<unsigned char>(message[i])), message.size() - i);
        if (Text* text = textComp.get()) text->text.append(message, i, n);  // the widget may go meanwhile
        i += n;
        co_await wait_seconds(letterPause);
    }
}

}  // namespace fh
