/*
 * Joins subject and text with a line break and offers them to the writer, if one is set.
 */
#include "engine/services/ClipboardShare.h"

#include "engine/core/Log.h"

namespace fh {

ShareService::Result ClipboardShare::share(const std::string& subject, const std::string& text) {
    log_line("share: subject \"" + subject + "\", text \"" + text + "\"");
    const std::string both = subject + "\n" + text;
    if (writer_ && !writer_(both)) {
        log_line("share: the clipboard did not take the text");
        return Result::failed;
    }
    // Reached only when no writer refused, so a failed share leaves the previous text.
    clipboard_ = both;
    return Result::copied;
}

}  // namespace fh
