/*
 * Hands the share service an SDL-backed writer, true when SDL returns 0, and takes it back on
 * destruction.
 */
#include "app/desktop/Clipboard.h"

#include <SDL.h>

#include "engine/services/ClipboardShare.h"

namespace fh {

SystemClipboard::SystemClipboard(ClipboardShare& s) : share(s) {
    share.set_writer([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
}

SystemClipboard::~SystemClipboard() { share.set_writer(nullptr); }

}  // namespace fh
