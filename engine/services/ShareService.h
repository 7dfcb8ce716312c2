#pragma once
// Handing a subject and a text to the platform's share mechanism. A service of the
// scene set: scripts find it with world().find_system<ShareService>().
// Implementations: ClipboardShare (desktop and runner: the clipboard and the log),
// AndroidShare (the send intent, through an AndroidBridge) and FakeShare (tests).

#include <string>

#include "engine/core/World.h"

namespace fh {

class ShareService : public System {
public:
    enum class Result {
        handed_over,  // the platform's own share screen takes over
        copied,       // the texts are on the clipboard: the game says so
        failed,
    };
    virtual Result share(const std::string& subject, const std::string& text) = 0;
};

}  // namespace fh
