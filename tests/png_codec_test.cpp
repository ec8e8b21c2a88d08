// The zlib PNG codec (the Windows build's) against libpng: the same pixels from the same
// files, files that libpng reads back, and a clear refusal of what it does not take.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "obj8_file.h"
#include "png_codec.h"

namespace {

// Each channel follows its own formula, so swapped channels, rows or columns change the pixels.
// Alpha falls from 255 with x, which makes it differ from column to column.
obj8::Image Pattern(int w, int h) {
    obj8::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.At(x, y);
            // The casts keep the low eight bits: at x = 36, y = 18 the sum is 270, stored as 14.
            p[0] = std::uint8_t(x * 7 + y);
            p[1] = std::uint8_t(y * 13);
            p[2] = std::uint8_t((x ^ y) * 5);
            p[3] = std::uint8_t(255 - x);
        }
    return image;
}

// The picture in `format` as libpng writes it (its own choice of row filters).
std::string LibpngWrite(const obj8::Image& rgba, png_uint_32 format) {
    png_image png;
    // Zeroing also clears the opaque pointer, which libpng's simplified API needs to be null
    // before a write.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(rgba.width);
    png.height = png_uint_32(rgba.height);
    png.format = format;
    // One MiB of room. The size goes in as the capacity and comes back as the bytes written, to
    // which the string is then cut.
    std::string bytes(1 << 20, '\0');
    png_alloc_size_t size = bytes.size();
    // The pattern's first channels, and its alpha as the second of grey and alpha.
    std::vector<std::uint8_t> pixels;
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    // Pixel (1, 0) of the pattern is 7, 0, 5, 254: grey takes 7, grey with alpha 7 and 254, RGB 7,
    // 0, 5. Red stands in for grey, with no luminance computed.
    for (std::size_t i = 0; i < rgba.rgba.size(); i += 4)
        for (int c = 0; c < channels; ++c)
            pixels.push_back(channels == 2 && c == 1 ? rgba.rgba[i + 3] : rgba.rgba[i + c]);
    // The first 0 turns off conversion to 8 bits, the second is the row stride, where 0 means
    // tightly packed rows. The null is the colour map, which these formats do not use.
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        << png.message;
    bytes.resize(size);
    return bytes;
}

// A failed size check leaves only this helper; the calling test goes on.
void ExpectSamePixels(const obj8::Image& a, const obj8::Image& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_TRUE(a.rgba == b.rgba);
}

TEST(ZlibPngCodec, ReadsTheSamePixelsAsLibpng) {
    for (const char* name : {"Marshaller.png", "Marshaller_LIT.png", "SafedockT2-6m-pole.png"}) {
        SCOPED_TRACE(name);
        std::string bytes, error;
        ASSERT_TRUE(
            obj8::ReadTextFile(std::string(ULVARON_RESOURCES_DIR) + "/" + name, bytes, error))
            << error;
        obj8::Image ours, theirs;
        ASSERT_TRUE(obj8::zlib_codec::Decode(bytes, ours, error)) << error;
        ASSERT_TRUE(obj8::libpng_codec::Decode(bytes, theirs, error)) << error;
        ExpectSamePixels(ours, theirs);
    }
    // The generated files cover one, two, three and four channels, each expanded to RGBA by both
    // decoders.
    const obj8::Image pattern = Pattern(37, 19);
    for (png_uint_32 format : {png_uint_32(PNG_FORMAT_GRAY), png_uint_32(PNG_FORMAT_GA),
                               png_uint_32(PNG_FORMAT_RGB), png_uint_32(PNG_FORMAT_RGBA)}) {
        SCOPED_TRACE(format);
        const std::string bytes = LibpngWrite(pattern, format);
        obj8::Image ours, theirs;
        std::string error;
        ASSERT_TRUE(obj8::zlib_codec::Decode(bytes, ours, error)) << error;
        ASSERT_TRUE(obj8::libpng_codec::Decode(bytes, theirs, error)) << error;
        ExpectSamePixels(ours, theirs);
    }
}

TEST(ZlibPngCodec, WritesWhatLibpngReadsBack) {
    const obj8::Image pattern = Pattern(33, 17);
    std::string bytes, error;
    ASSERT_TRUE(obj8::zlib_codec::Encode(pattern, bytes, error)) << error;
    obj8::Image back;
    // Reading back with libpng rather than the codec's own decoder keeps a mistake shared by
    // encoder and decoder from cancelling out.
    ASSERT_TRUE(obj8::libpng_codec::Decode(bytes, back, error)) << error;
    ExpectSamePixels(back, pattern);
}

TEST(ZlibPngCodec, RefusesWhatItDoesNotTake) {
    const std::string good = LibpngWrite(Pattern(8, 8), PNG_FORMAT_RGBA);
    auto with_header_byte = [&](std::size_t at, char value) {
        std::string bytes = good;
        // The 16 skips the 8-byte signature, the chunk length and the chunk type, so 8 is the
        // depth, 9 the colour type and 12 the interlace method. The chunk's CRC is left unchanged,
        // so these cases also require the form message rather than a checksum one.
        bytes[16 + at] =
            value;  // IHDR data: width, height, depth, colour, method, filter, interlace
        return bytes;
    };
    // Points at the chunk type, so the cut at 20 bytes further keeps those four letters and at
    // most 16 bytes after them.
    const std::size_t idat = good.find("IDAT");
    struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"no PNG", "GIF89a", "not a PNG file"},
        {"the header cut off", good.substr(0, 20), "no PNG header"},
        {"16 bits", with_header_byte(8, 16),
         "a PNG form this reader does not take (8-bit grey, RGB or RGBA, not interlaced)"},
        {"a palette", with_header_byte(9, 3),
         "a PNG form this reader does not take (8-bit grey, RGB or RGBA, not interlaced)"},
        {"interlaced", with_header_byte(12, 1),
         "a PNG form this reader does not take (8-bit grey, RGB or RGBA, not interlaced)"},
        {"the data cut short", good.substr(0, idat + 20), "damaged PNG data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        obj8::Image image;
        std::string error;
        EXPECT_FALSE(obj8::zlib_codec::Decode(c.bytes, image, error));
        // The message is compared in full, so rewording an error in the codec means changing this
        // table too.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
