// Reading and writing 8-bit RGBA pictures as PNG files; paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace obj8 {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first, 4 bytes a pixel

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

bool ReadPng(const std::string& path, Image& image, std::string& error);
bool WritePng(const std::string& path, const Image& image, std::string& error);

// The size of a PNG from its header alone, without decoding it.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error);

}  // namespace obj8
