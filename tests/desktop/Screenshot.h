#pragma once
// A screenshot the window wrote, read back for its pixels: 8-bit RGB, top row first, as
// the PNG stores it. Each test derives its own reading of the pixels from it.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// An unreadable file fails the test and reads as an empty picture.
template <class Picture = Screenshot>
Picture read_png(const std::filesystem::path& path) {
    Picture pic;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << path << " is not a readable PNG: " << stbi_failure_reason();
        return {};
    }
    pic.rgb.assign(data, data + static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 3);
    stbi_image_free(data);
    return pic;
}
