// Draws what an object shows for given DGS values, textured, as the pilot sees it from the front
// (the object's +Z side) or from a side of the front. A development aid: no simulator lighting,
// an orthographic camera.
#pragma once

#include <string>

#include "dgs_datarefs.h"
#include "png_io.h"

namespace obj8 {

enum class View {
    kFront,       // the whole shown object, fitted
    kVdgsFace,    // the display cabinet of the VDGS post, close up
    kMarshaller,  // the marshaller's figure with room for raised arms and wands
};

struct RenderOptions {
    float daylight = 1.0f;                // how much sun falls on the day texture, 0..1
    float unattributed_lit_level = 0.0f;  // LIT level of batches without ATTR_light_level (the
                                          // simulator picks it by time of day)
    float yaw_degrees = 0;  // the viewer this far round from the front toward the object's +X
                            // side (its right as the pilot sees it); 35 gives a three-quarter view
};

// Renders into `image` (width x height pixels, RGBA). False with `error` when the object or a
// texture cannot be read.
bool RenderObject(const std::string& obj_path, const float values[kDgsValueCount], View view,
                  int width, int height, Image& image, std::string& error,
                  const RenderOptions& options = {});

// The same, written to a PNG file.
bool RenderObjectPng(const std::string& obj_path, const float values[kDgsValueCount], View view,
                     int width, int height, const std::string& png_path, std::string& error,
                     const RenderOptions& options = {});

}  // namespace obj8
