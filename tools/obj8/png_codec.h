// PNG pictures to and from bytes in memory: libpng where it is (Linux), a small codec on zlib
// where it is not (the Windows cross build). png_io.cpp reads and writes the files.
#pragma once

#include <string>

#include "png_io.h"

namespace obj8 {

bool DecodePng(const std::string& bytes, Image& image, std::string& error);
bool EncodePng(const Image& image, std::string& bytes, std::string& error);

}  // namespace obj8
