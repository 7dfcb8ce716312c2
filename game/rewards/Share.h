#pragma once
// The menu's share control: hands a subject and a text to the platform's share
// mechanism. Where that means the clipboard, a notice says the texts were copied.

#include <string>

#include "engine/core/Script.h"

namespace fh {

class Share : public Script {
    FH_COMPONENT(Share)
public:
    std::string subject = "FERNHOLLOW";
    std::string body = "GAME LINK HERE + DESCRIPTION";
    ObjectRef CopiedNotice;     // optional: shown a while when the texts went to the clipboard
    float notice_seconds = 2;  // how long, in unscaled seconds

    void shareText();

private:
    Sequence ShowCopiedNotice();
};

}  // namespace fh
