#pragma once
// Sharing on a phone: a send intent with the subject and the text, started from the
// current activity; the system then offers the apps that take a send.

#include "engine/services/AndroidBridge.h"
#include "engine/services/ShareService.h"

namespace fh {

class AndroidShare : public ShareService {
public:
    explicit AndroidShare(AndroidBridge& bridge) : bridge_(bridge) {}
    Result share(const std::string& subject, const std::string& text) override;

private:
    AndroidBridge& bridge_;
};

}  // namespace fh
