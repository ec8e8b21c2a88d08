/*
 * Connects PNG files on disk with the codec chosen at build time, and reads a picture's size
 * without decoding it. The codec works on whole files in memory, and its messages get the path put
 * in front here. Each function returns false with `error` set when it fails.
 */
#include "png_io.h"

#include <cstring>
#include <fstream>

#include "obj8_file.h"
#include "png_codec.h"
#include "utf8_path.h"

namespace obj8 {

#ifdef ULVARON_OBJ8_LIBPNG
namespace codec = libpng_codec;
#else
namespace codec = zlib_codec;
#endif

bool ReadPng(const std::string& path, Image& image, std::string& error) {
    std::string bytes;
    if (!ReadTextFile(path, bytes, error)) return false;
    if (!codec::Decode(bytes, image, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    std::string bytes;
    // Encoding comes before the file is opened, since opening truncates it: a picture that can't
    // be encoded leaves an existing file alone.
    if (!codec::Encode(image, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
    // The flush brings out errors of buffered bytes while they can still be reported.
    if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width and height big-endian.
    unsigned char head[24];
    std::ifstream in(Utf8Path(path), std::ios::binary);
    // A file shorter than 24 bytes fails here too.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        error = "cannot read " + path;
        return false;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    auto be32 = [&](int at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) |
                                head[at + 3]);
    };
    // Width follows 8 bytes of signature, 4 of length and 4 of type, hence 16.
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace obj8
