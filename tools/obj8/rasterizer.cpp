/*
 * Draws textured triangles into float colour and depth buffers at ss_ times the output size, then
 * averages them down to an 8-bit Image. Clear fills the background colour and belongs before the
 * first Draw, since it overwrites what is there. Draw tests each pixel centre against the triangle
 * and the depth buffer, takes its colours through Sample and blends into the buffer. The order of
 * Draw calls matters for translucent surfaces and for equal depths.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace obj8 {

// Larger depth is nearer, so starting at minus infinity lets the first triangle through at any
// finite depth.
Rasterizer::Rasterizer(int width, int height, int supersample)
    : width_(width),
      height_(height),
      ss_(supersample),
      color_(static_cast<size_t>(width * supersample) * height * supersample * 3, 0.0f),
      depth_(static_cast<size_t>(width * supersample) * height * supersample,
             -std::numeric_limits<float>::infinity()) {}

void Rasterizer::Clear(const unsigned char top[3], const unsigned char bottom[3], int horizon) {
    static const float kApron[3] = {0.36f, 0.37f, 0.38f};
    for (int y = 0; y < height(); ++y) {
        // With the horizon at row 100, row 25 mixes three parts of top with one of bottom. A
        // horizon of 1 or less skips the division.
        float f = horizon > 1 ? std::min(1.0f, static_cast<float>(y) / horizon) : 1;
        for (int x = 0; x < width(); ++x)
            for (int c = 0; c < 3; ++c)
                color_[(static_cast<size_t>(y) * width() + x) * 3 + c] =
                    y >= horizon ? kApron[c] : (top[c] * (1 - f) + bottom[c] * f) / 255.0f;
    }
}

// Nearest texel, with (s, t) from the bottom-left as in the object file.
void Rasterizer::Sample(const TexturePair& tex, float s, float t, float out[4],
                        float lit[3]) const {
    auto texel = [&](const Image& img, float* dst, int channels) {
        // s = 1 would land one texel past the edge, so the clamp keeps it on the last; coordinates
        // outside 0..1 repeat the edge instead of tiling.
        int x = std::clamp(static_cast<int>(std::floor(s * img.width)), 0, img.width - 1);
        int y = std::clamp(static_cast<int>(std::floor((1 - t) * img.height)), 0, img.height - 1);
        const unsigned char* p = img.At(x, y);
        for (int c = 0; c < channels; ++c) dst[c] = p[c] / 255.0f;
    };
    if (tex.day.width > 0)
        texel(tex.day, out, 4);
    else
        out[0] = out[1] = out[2] = 0.6f, out[3] = 1;
    if (tex.lit.width > 0)
        texel(tex.lit, lit, 3);
    else
        lit[0] = lit[1] = lit[2] = 0;
}

void Rasterizer::Draw(const RasterVertex (&v)[3], const TexturePair& tex,
                      const RasterState& state) {
    // With y pointing down, a triangle wound clockwise on screen has a positive area here.
    float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    // A zero area would be divided by below. With culling off, a negative area still works:
    // dividing by it makes the weights positive inside for either winding.
    if (area == 0 || (state.cull && area < 0)) return;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
    int x1 = std::min(width() - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
    int y1 =
        std::min(height() - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Each weight is the area of the part opposite its vertex over the whole area. The
            // three add up to 1, and a negative one means the pixel centre lies outside.
            float w0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
            float w1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            size_t at = static_cast<size_t>(y) * width() + x;
            float depth = w0 * v[0].depth + w1 * v[1].depth + w2 * v[2].depth;
            // Equal depth passes, so of two triangles in the same plane the later one covers the
            // earlier.
            if (depth < depth_[at]) continue;
            float albedo[4], lit[3];
            Sample(tex, w0 * v[0].s + w1 * v[1].s + w2 * v[2].s,
                   w0 * v[0].t + w1 * v[1].t + w2 * v[2].t, albedo, lit);
            float alpha = albedo[3];
            // With a cutoff, a texel is either dropped or fully opaque. Dropping comes before the
            // depth is written, so holes don't hide what is drawn behind them later.
            if (state.alpha_cutoff >= 0) {
                if (alpha < state.alpha_cutoff) continue;
                alpha = 1;
            } else if (alpha <= 0) {
                continue;
            }
            float shade = w0 * v[0].shade + w1 * v[1].shade + w2 * v[2].shade;
            for (int c = 0; c < 3; ++c) {
                // The lit texture is added after shading, so it glows in the dark too: 0.5 * 0.4 +
                // 0.9 at full level is 1.1, capped at 1.
                float lit_color = std::min(1.0f, albedo[c] * shade + lit[c] * state.lit_level);
                float& dst = color_[at * 3 + c];
                dst = dst * (1 - alpha) + lit_color * alpha;
            }
            // Translucent pixels write depth as well, so whatever should show through them must be
            // drawn first.
            depth_[at] = depth;
        }
    }
}

Image Rasterizer::Resolve() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Averages the ss_ by ss_ block behind each output pixel: at ss_ = 2, pixel (5, 3)
            // takes columns 10 and 11 of rows 6 and 7. A sum of 2.0 gives 0.5, stored as 128.
            float sum[3] = {0, 0, 0};
            for (int sy = 0; sy < ss_; ++sy)
                for (int sx = 0; sx < ss_; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] +=
                            color_[((static_cast<size_t>(y) * ss_ + sy) * width() + x * ss_ + sx) *
                                       3 +
                                   c];
            unsigned char* p = out.At(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(
                    std::lround(std::clamp(sum[c] / (ss_ * ss_), 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    return out;
}

}  // namespace obj8
