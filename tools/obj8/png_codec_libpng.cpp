/*
 * Converts between PNG bytes and RGBA pictures in memory through libpng's simplified API. Both
 * directions use a zeroed png_image with its version set, and failures return libpng's message.
 */
#include <png.h>

#include <cstring>

#include "png_codec.h"

namespace obj8::libpng_codec {

bool Decode(const std::string& bytes, Image& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        return false;
    }
    // Set between the two read calls, so libpng converts whatever the file holds to four bytes per
    // pixel.
    png.format = PNG_FORMAT_RGBA;
    image = Image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = png.message;
        // Releases what the begin call allocated.
        png_image_free(&png);
        return false;
    }
    return true;
}

bool Encode(const Image& image, std::string& bytes, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // With a null buffer the first call only reports the size needed; the second writes the data.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        error = png.message;
        return false;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        error = png.message;
        return false;
    }
    // Trims the string to the bytes actually written.
    bytes.resize(size);
    return true;
}

}  // namespace obj8::libpng_codec
