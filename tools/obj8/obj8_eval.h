// Evaluates an object's animation for one set of the DGS values: which TRIS ranges are
// shown, where (their transform), and with which drawing state.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dgs_datarefs.h"
#include "obj8_file.h"

namespace obj8 {

// Column-major 4 x 4 matrix as OpenGL uses it: p' = M p.
using Mat4 = std::array<float, 16>;

struct ShownBatch {
    std::string part;  // the "# part" name of the TRIS, or "" when it has none
    int offset = 0;
    int count = 0;
    Mat4 transform{};
    float light_level = -1;   // LIT texture level 0..1 from ATTR_light_level; -1 when none is set
    float alpha_cutoff = -1;  // ATTR_no_blend cut-off; -1 while blending
    bool cull = true;
};

// `values` holds one float for each dataref of kDgsDatarefs, in that order. Datarefs of others
// (none can pass the checker) read as 0, as the simulator gives an unresolved one.
std::vector<ShownBatch> EvaluateObject(const ObjectFile& obj, const float values[kDgsValueCount]);

// The names of the shown parts, in draw order.
std::vector<std::string> ShownParts(const ObjectFile& obj, const float values[kDgsValueCount]);

// Reads and parses a file; false (with the reasons in `error`) when it cannot be read or parsed.
bool LoadObject(const std::string& path, ObjectFile& obj, std::string& error);

// Right-hand rule: positive degrees turn counter-clockwise seen from the tip of the axis.
Mat4 Rotation(float ax, float ay, float az, float degrees);
Mat4 Transform(const Mat4& m, const Mat4& then);  // m * then: `then` applies first to the point
void TransformPoint(const Mat4& m, const float in[3], float out[3]);
void TransformDirection(const Mat4& m, const float in[3], float out[3]);

}  // namespace obj8
