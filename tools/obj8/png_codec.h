// PNG pictures to and from bytes in memory, by one of two codecs: libpng's where Debian has
// it, and a small one on zlib alone (8-bit, non-interlaced pictures: our textures and
// drawings) for the Windows cross build, which has no libpng. png_io.cpp reads and writes
// the files with the one the build has (libpng's where both are).
#pragma once

#include <string>

#include "png_io.h"

namespace obj8 {

namespace libpng_codec {
bool Decode(const std::string& bytes, Image& image, std::string& error);
bool Encode(const Image& image, std::string& bytes, std::string& error);
}  // namespace libpng_codec

namespace zlib_codec {
// Takes grey, grey and alpha, RGB and RGBA at 8 bits, every row filter; writes RGBA.
bool Decode(const std::string& bytes, Image& image, std::string& error);
bool Encode(const Image& image, std::string& bytes, std::string& error);
}  // namespace zlib_codec

}  // namespace obj8
