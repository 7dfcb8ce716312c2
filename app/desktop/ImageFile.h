#pragma once
// Writing a picture of the window: 8-bit RGB, rows top to bottom. PNGs go through
// stb's image writer (compressed); ".ppm" writes a binary PPM.

#include <cstdint>
#include <string>
#include <vector>

namespace fh {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3, top row first
};

// By the path's ending: ".ppm" writes a binary PPM, anything else a PNG.
// False, with a log line, when the image is empty or the file cannot be written.
bool write_image(const std::string& path, const RgbImage& image);

}  // namespace fh
