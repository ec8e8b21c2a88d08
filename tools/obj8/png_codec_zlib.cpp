/*
 * Turns PNG bytes in memory into an RGBA Image and back, with zlib doing the compression. Decode
 * walks the chunks to gather the size and the pixel data, inflates that into one buffer, undoes
 * the row filters in place and then widens each pixel to four bytes. Encode runs the other way,
 * with filter 0 on each row and a single IDAT chunk. In both directions a buffered row is one
 * filter byte followed by its pixels, so rows lie row_bytes + 1 apart.
 */
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "png_codec.h"

namespace obj8::zlib_codec {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would not
// fit when shifted by 24.
std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void PutBe32(std::string& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(char((v >> shift) & 0xff));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data together, hence
    // the joined body. An empty IEND thus has length 0 and a checksum over its four letters.
    PutBe32(out, std::uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    PutBe32(out, std::uint32_t(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

int Paeth(int a, int b, int c) {
    // Picks the neighbour nearest to a + b - c. With a = 10, b = 20, c = 12, p is 18 and the
    // distances are 8, 2 and 6, so b wins. Ties go to a, then b; another order would restore wrong
    // bytes.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes each row's filter in place; `bpp` bytes a pixel.
bool Unfilter(std::string& raw, int height, std::size_t row_bytes, int bpp) {
    auto* data = reinterpret_cast<unsigned char*>(raw.data());
    for (int y = 0; y < height; ++y) {
        unsigned char* row = data + y * (row_bytes + 1);
        // The row above, past its filter byte. It is already restored, as the filters need,
        // because rows are handled from the top down.
        const unsigned char* up = y > 0 ? row - (row_bytes + 1) + 1 : nullptr;
        const int filter = row[0];
        unsigned char* px = row + 1;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            // The same byte of the pixel to the left, restored earlier in this loop; neighbours
            // outside the picture count as 0.
            const int a = i >= std::size_t(bpp) ? px[i - bpp] : 0, b = up ? up[i] : 0;
            const int c = up && i >= std::size_t(bpp) ? up[i - bpp] : 0;
            switch (filter) {
                case 0: break;
                case 1: px[i] = (unsigned char)(px[i] + a); break;
                case 2: px[i] = (unsigned char)(px[i] + b); break;
                // The average is taken in int, so 200 and 100 give 150; only the final sum wraps
                // to a byte.
                case 3: px[i] = (unsigned char)(px[i] + (a + b) / 2); break;
                case 4: px[i] = (unsigned char)(px[i] + Paeth(a, b, c)); break;
                default: return false;
            }
        }
    }
    return true;
}

}  // namespace

bool Decode(const std::string& bytes, Image& image, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 8 || std::memcmp(p, kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::string compressed;
    // A chunk takes 12 bytes besides its data: length, type and checksum. The loop condition keeps
    // the subtraction below from wrapping, and a chunk that claims more than is left ends the
    // walk.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = Be32(p + at);
        if (length > bytes.size() - at - 12) break;
        const unsigned char* type = p + at + 4;
        const unsigned char* data = p + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            width = Be32(data);
            height = Be32(data + 4);
            const int depth = data[8], colour = data[9], interlace = data[12];
            channels = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
            // The size limit keeps the buffer to about 1 GiB and lets width and height convert to
            // int without loss.
            if (depth != 8 || channels == 0 || interlace != 0 || width == 0 || height == 0 ||
                width > 16384 || height > 16384) {
                error =
                    "a PNG form this reader does not take "
                    "(8-bit grey, RGB or RGBA, not interlaced)";
                return false;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
            // joined before inflating.
            compressed.append(reinterpret_cast<const char*>(data), length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }
    // Still 0 unless an IHDR was accepted above, so it also tells whether there was a header.
    if (channels == 0) {
        error = "no PNG header";
        return false;
    }
    const std::size_t row_bytes = std::size_t(width) * channels;
    std::string raw((row_bytes + 1) * height, '\0');
    uLongf raw_size = uLongf(raw.size());
    // raw_size goes in as the room available and comes back as the bytes produced, so a short
    // stream fails the comparison. Unfilter stands last because it needs the complete buffer.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
                   reinterpret_cast<const Bytef*>(compressed.data()),
                   uLong(compressed.size())) != Z_OK ||
        raw_size != raw.size() || !Unfilter(raw, int(height), row_bytes, channels)) {
        error = "damaged PNG data";
        return false;
    }
    // Assigned only once all checks have passed, so a failed decode leaves the caller's image as
    // it was.
    image = Image(int(width), int(height));
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(raw.data()) + y * (row_bytes + 1) + 1;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* s = row + x * channels;
            std::uint8_t* d = image.At(int(x), int(y));
            const bool grey = channels < 3;
            d[0] = s[0];
            d[1] = grey ? s[0] : s[1];
            d[2] = grey ? s[0] : s[2];
            // Alpha is the second sample of grey with alpha and the fourth of RGBA; the other
            // forms become opaque.
            d[3] = channels == 2 ? s[1] : channels == 4 ? s[3] : 255;
        }
    }
    return true;
}

bool Encode(const Image& image, std::string& bytes, std::string& error) {
    const std::size_t row_bytes = std::size_t(image.width) * 4;
    std::string raw;
    raw.reserve((row_bytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(image.At(0, y)), row_bytes);
    }
    // compressBound gives the worst case, so one call has room enough; the string is cut to the
    // real size afterwards.
    std::string compressed(compressBound(uLong(raw.size())), '\0');
    uLongf size = uLongf(compressed.size());
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        error = "can't compress the picture";
        return false;
    }
    compressed.resize(size);
    std::string header;
    PutBe32(header, std::uint32_t(image.width));
    PutBe32(header, std::uint32_t(image.height));
    // 8 bits, RGBA, deflate, filter method 0, no interlace.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    bytes.assign(reinterpret_cast<const char*>(kSignature), 8);
    PutChunk(bytes, "IHDR", header);
    PutChunk(bytes, "IDAT", compressed);
    PutChunk(bytes, "IEND", "");
    return true;
}

}  // namespace obj8::zlib_codec
