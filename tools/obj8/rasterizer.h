// A small software rasterizer: textured triangles with a depth buffer, alpha test or blending,
// and a day/lit texture pair, drawn at a higher resolution and filtered down.
#pragma once

#include <vector>

#include "png_io.h"

namespace obj8 {

struct TexturePair {
    Image day;  // albedo; a missing one draws grey, as the simulator does
    Image lit;  // emissive; missing means none
};

struct RasterVertex {
    float x, y, depth;  // in output pixels (y down) and depth toward the viewer
    float s, t;
    float shade;  // sunlight on the surface, 0..1
};

struct RasterState {
    float lit_level = 0;
    float alpha_cutoff = -1;  // -1: blend by alpha
    bool cull = true;
};

class Rasterizer {
  public:
    Rasterizer(int width, int height, int supersample);

    int width() const { return width_ * ss_; }  // the drawing surface, in supersampled pixels
    int height() const { return height_ * ss_; }
    // Sky from `top` to `bottom` colour down to the `horizon` row, the apron's grey below it.
    void Clear(const unsigned char top[3], const unsigned char bottom[3], int horizon);
    void Draw(const RasterVertex (&v)[3], const TexturePair& tex, const RasterState& state);
    Image Resolve() const;

  private:
    void Sample(const TexturePair& tex, float s, float t, float out[4], float lit[3]) const;

    int width_, height_, ss_;
    std::vector<float> color_;  // RGB
    std::vector<float> depth_;
};

}  // namespace obj8
