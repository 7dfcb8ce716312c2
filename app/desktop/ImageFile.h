#pragma once
// Writing a picture of the window: 8-bit RGB, rows top to bottom.
// PNG is written uncompressed (stored deflate blocks), so no compression library is needed.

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

std::vector<std::uint8_t> encode_png(const RgbImage& image);
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace fh
