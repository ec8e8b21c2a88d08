/*
 * Draws a loaded object as an orthographic picture. RenderObject loads the file and its textures,
 * evaluates the visible batches, turns them by the yaw, picks a window in metres, and maps each
 * triangle into raster pixels. The order matters: the window is fitted to the turned batches, and
 * scale and offsets come from that window. Index entries that lead to no vertex are skipped both
 * when fitting and when drawing. The output image is assigned only after all drawing is done.
 */
#include "obj8_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "obj8_eval.h"
#include "rasterizer.h"

namespace obj8 {

namespace {

constexpr int kSupersample = 3;

struct Window {
    float x0, x1, y0, y1;  // the part of the object's front plane that fills the picture, metres
};

// The vertex that index-table entry `i` names, or null when the entry or its vertex does not
// exist: the checker reports such a file, and the picture shows what can be drawn.
const Vertex* VertexAt(const ObjectFile& obj, int i) {
    if (i < 0 || static_cast<size_t>(i) >= obj.indices.size()) return nullptr;
    const int v = obj.indices[static_cast<size_t>(i)];
    return v >= 0 && v < static_cast<int>(obj.vertices.size())
               ? &obj.vertices[static_cast<size_t>(v)]
               : nullptr;
}

// The two close-up views use fixed windows, so pictures of different poses keep the same framing;
// the front view is fitted to the shown vertices.
Window WindowOf(View view, const ObjectFile& obj, const std::vector<ShownBatch>& shown) {
    if (view == View::kVdgsFace) return {-0.68f, 0.68f, 3.95f, 6.15f};
    if (view == View::kMarshaller) return {-1.3f, 1.3f, -0.08f, 2.7f};
    // The bounds start inverted, so the first vertex replaces all four.
    Window w{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
             std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const ShownBatch& b : shown)
        for (int i = b.offset; i < b.offset + b.count; ++i) {
            const Vertex* vertex = VertexAt(obj, i);
            if (!vertex) continue;
            float p[3];
            TransformPoint(b.transform, vertex->position, p);
            w = {std::min(w.x0, p[0]), std::max(w.x1, p[0]), std::min(w.y0, p[1]),
                 std::max(w.y1, p[1])};
        }
    // Still inverted means that no vertex was found; a 2 by 2 metre window stands in.
    if (w.x0 > w.x1) return {-1, 1, -1, 1};
    // A shape of 2 by 4 metres gets 0.21 on each side. The constant part keeps the window wider
    // than zero for a single point, as the scale divides by its size.
    float margin = 0.05f * std::max(w.x1 - w.x0, w.y1 - w.y0) + 0.01f;
    return {w.x0 - margin, w.x1 + margin, w.y0 - margin, w.y1 + margin};
}

bool LoadTextures(const std::string& obj_path, const ObjectFile& obj, TexturePair& tex,
                  std::string& error) {
    // The textures lie beside the object; the folder stays UTF-8 text.
    const std::string dir = obj_path.substr(0, obj_path.find_last_of("/\\") + 1);
    if (!obj.texture.empty() && !ReadPng(dir + obj.texture, tex.day, error)) return false;
    if (!obj.texture_lit.empty() && !ReadPng(dir + obj.texture_lit, tex.lit, error)) return false;
    return true;
}

// Sun from the upper left, behind the viewer: faces turned toward it are brighter.
float Sunlight(const float normal[3], float daylight) {
    // About unit length, so `facing` is close to the cosine of the angle to the sun.
    static const float kSun[3] = {-0.42f, 0.62f, 0.66f};
    float len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    float facing =
        len > 0 ? (normal[0] * kSun[0] + normal[1] * kSun[1] + normal[2] * kSun[2]) / len : 0;
    // A face turned away keeps 0.45 of the daylight. One looking straight at the viewer, normal
    // (0, 0, 1), gets 0.45 + 0.55 * 0.66, about 0.81.
    return daylight * (0.45f + 0.55f * std::max(0.0f, facing));
}

}  // namespace

bool RenderObject(const std::string& obj_path, const float values[kDgsValueCount], View view,
                  int width, int height, Image& image, std::string& error,
                  const RenderOptions& options) {
    // Checked before anything is loaded or the raster is created from these sizes.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "bad picture size";
        return false;
    }
    ObjectFile obj;
    TexturePair tex;
    if (!LoadObject(obj_path, obj, error) || !LoadTextures(obj_path, obj, tex, error)) return false;
    std::vector<ShownBatch> shown = EvaluateObject(obj, values);
    // The viewer walks round the object: turning it the other way about its vertical axis.
    const Mat4 turn = Rotation(0, 1, 0, -options.yaw_degrees);
    // The turn is on the left, so it applies after the object's own animation. With a yaw of 90, a
    // point at +X moves to +Z, toward the viewer.
    for (ShownBatch& b : shown) b.transform = Transform(turn, b.transform);

    Rasterizer raster(width, height, kSupersample);
    Window w = WindowOf(view, obj, shown);
    // The smaller ratio makes the window fit both ways without distortion. A window of 1.36 by 2.2
    // on a raster of 1000 by 1000 gives about 454.5 pixels per metre, and `left` centres it with
    // about 191 pixels on either side.
    float scale = std::min(raster.width() / (w.x1 - w.x0), raster.height() / (w.y1 - w.y0));
    float left = (raster.width() - scale * (w.x1 - w.x0)) / 2,
          top = (raster.height() - scale * (w.y1 - w.y0)) / 2;
    const unsigned char sky_top[3] = {122, 160, 204}, sky_low[3] = {196, 210, 222};
    // The last argument is the pixel row of height 0, by the same mapping as the vertices below.
    raster.Clear(sky_top, sky_low, static_cast<int>(std::lround(top + scale * w.y1)));

    for (const ShownBatch& b : shown) {
        RasterState state{b.light_level >= 0 ? b.light_level : options.unattributed_lit_level,
                          b.alpha_cutoff, b.cull};
        // Takes whole triangles only: a count of 7 draws two and leaves the last index out.
        for (int i = b.offset; i + 2 < b.offset + b.count; i += 3) {
            RasterVertex v[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                const Vertex* vertex = VertexAt(obj, i + k);
                if (!vertex) {
                    valid = false;
                    break;
                }
                const Vertex& src = *vertex;
                float p[3], n[3];
                TransformPoint(b.transform, src.position, p);
                TransformDirection(b.transform, src.normal, n);
                // Pixel rows grow downward while Y grows upward, hence the subtraction from the
                // window's top.
                v[k] = {left + (p[0] - w.x0) * scale,
                        top + (w.y1 - p[1]) * scale,
                        p[2],
                        src.st[0],
                        src.st[1],
                        Sunlight(n, options.daylight)};
            }
            if (valid) raster.Draw(v, tex, state);
        }
    }
    image = raster.Resolve();
    return true;
}

bool RenderObjectPng(const std::string& obj_path, const float values[kDgsValueCount], View view,
                     int width, int height, const std::string& png_path, std::string& error,
                     const RenderOptions& options) {
    Image image;
    // The PNG is written only when rendering succeeded.
    return RenderObject(obj_path, values, view, width, height, image, error, options) &&
           WritePng(png_path, image, error);
}

}  // namespace obj8
