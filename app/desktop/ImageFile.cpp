/*
 * Checks that a picture's size and pixel count agree, then writes it in the format its path ends
 * with, logging either kind of failure.
 */
#include "app/desktop/ImageFile.h"

#include <stb_image_write.h>

#include <fstream>

#include "engine/core/Log.h"

namespace fh {

namespace {

bool write_ppm(const std::string& path, const RgbImage& image) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    f << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    f.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return static_cast<bool>(f);
}

}  // namespace

bool write_image(const std::string& path, const RgbImage& image) {
    // Widened before multiplying so large sizes do not overflow int; negative ones wrap here but
    // the next test rejects them.
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        log_line("screenshot " + path + ": no picture to write");
        return false;
    }
    // The match is case-sensitive: "a.ppm" gives a PPM, "a.PPM" a PNG.
    const bool ppm = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
    const bool written = ppm ? write_ppm(path, image)
                             : stbi_write_png(path.c_str(), image.width, image.height, 3, image.pixels.data(),
                                              image.width * 3) != 0;
    if (!written) log_line("screenshot " + path + ": cannot write the file");
    return written;
}

}  // namespace fh
