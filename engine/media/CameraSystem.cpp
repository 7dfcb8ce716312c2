/*
 * Guards the screen size that Camera divides by: unless both sides are at least 1, the previous
 * width and height stay together.
 */
#include "engine/media/CameraSystem.h"

#include <string>

#include "engine/core/Log.h"

namespace fh {

void CameraSystem::set_screen_size(int width, int height) {
    if (width < 1 || height < 1) {
        log_line("screen size " + std::to_string(width) + "x" + std::to_string(height) + " refused; stays " +
                 std::to_string(screen_.width) + "x" + std::to_string(screen_.height));
        return;
    }
    screen_ = {width, height};
}

}  // namespace fh
