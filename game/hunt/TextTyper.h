#pragma once
// A typewriter: when the scene starts, appends `message` to the widget's text one
// character at a time, `letterPause` seconds of game time apart. The widget's own text
// stays in front.

#include <string>

#include "engine/core/Script.h"

namespace fh {

class Text;

class TextTyper : public Script {
    FH_COMPONENT(TextTyper)
public:
    float letterPause = 0.5f;  // s between letters
    std::string message;       // what to type
    Ref<Text> textComp;        // the widget typed into

    void on_start() override;

    Sequence TypeText();
};

}  // namespace fh
