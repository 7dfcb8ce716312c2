#pragma once
// Sharing where there is no share screen: subject and text go to the log and onto the
// clipboard, as "SUBJECT\nTEXT". The window client gives it the system clipboard; the
// headless runner's clipboard is this object's own.

#include <functional>
#include <string>

#include "engine/services/ShareService.h"

namespace fh {

class ClipboardShare : public ShareService {
public:
    // Puts text on the clipboard; false when it could not.
    using Writer = std::function<bool(const std::string& text)>;

    Result share(const std::string& subject, const std::string& text) override;

    // Null: the clipboard is clipboard() below.
    void set_writer(Writer w) { writer_ = std::move(w); }
    // What the last share put on the clipboard.
    const std::string& clipboard() const { return clipboard_; }

private:
    Writer writer_;
    std::string clipboard_;
};

}  // namespace fh
