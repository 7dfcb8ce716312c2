#pragma once
// The system clipboard, for the share service while the window is open.

namespace fh {
class ClipboardShare;
// Shares go to SDL's clipboard until the returned guard goes (then to the share's own).
struct SystemClipboard {
    explicit SystemClipboard(ClipboardShare& share);
    ~SystemClipboard();
    SystemClipboard(const SystemClipboard&) = delete;
    SystemClipboard& operator=(const SystemClipboard&) = delete;
    ClipboardShare& share;
};
}  // namespace fh
