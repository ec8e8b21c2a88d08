/*
 * Walks an object's command list once, in file order, and turns it into the batches visible for
 * one set of values. A stack of groups carries transform and visibility: ANIM_begin starts a group
 * from its parent's state, the animation commands change the top group, and ANIM_end drops it.
 * Light level, alpha cut-off and culling live outside that stack, so they persist across group
 * ends until another attribute command changes them. A visible TRIS copies the state of that
 * moment into its batch, so later commands do not affect it.
 */
#include "obj8_eval.h"

#include <cmath>
#include <utility>

namespace obj8 {

namespace {

constexpr Mat4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column-major storage puts the offset in elements 12 to 14, the fourth column.
Mat4 Translation(float x, float y, float z) {
    Mat4 m = kIdentity;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

}  // namespace

// Fills the matrix column by column from the axis-angle formula. For 90 degrees about +Z, c is 0
// and s is 1, so the first column is (0, 1, 0) and +X turns to +Y.
Mat4 Rotation(float ax, float ay, float az, float degrees) {
    float len = std::sqrt(ax * ax + ay * ay + az * az);
    // A zero axis gives no direction to turn about and would divide by zero below.
    if (len == 0) return kIdentity;
    ax /= len, ay /= len, az /= len;
    float a = degrees * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {t * ax * ax + c,
            t * ax * ay + s * az,
            t * ax * az - s * ay,
            0,
            t * ax * ay - s * az,
            t * ay * ay + c,
            t * ay * az + s * ax,
            0,
            t * ax * az + s * ay,
            t * ay * az - s * ax,
            t * az * az + c,
            0,
            0,
            0,
            0,
            1};
}

namespace {

// Linear from (v1, r1) to (v2, r2), extrapolated beyond, as the simulator does.
float Interpolate(float v, float v1, float v2, float r1, float r2) {
    // Equal inputs would divide by zero; the first output stands instead. A table with a single
    // key relies on this too.
    if (v1 == v2) return r1;
    return r1 + (r2 - r1) * (v - v1) / (v2 - v1);
}

// A missing or malformed word reads as 0, so callers can ask for a position without checking the
// word count.
float F(const std::vector<std::string>& w, size_t i) {
    float v = 0;
    return i < w.size() && ParseFloat(w[i], v) ? v : 0.0f;
}

// `own_visible` follows the hide and show commands of this group. `parent_visible` is fixed at
// ANIM_begin, so a show inside a hidden group cannot bring its triangles back.
struct Group {
    Mat4 transform;
    bool own_visible = true;
    bool parent_visible = true;
};

// A keyframe table being read: ANIM_trans_begin / ANIM_rotate_begin up to its end.
struct Keyframes {
    bool rotate = false;
    float axis[3] = {0, 0, 1};
    float value = 0;
    std::vector<std::array<float, 4>> keys;  // input, then x y z or degrees
};

class Evaluator {
  public:
    // Keeps the pointer, not a copy: the array must outlive the evaluator. The first group is the
    // root, in object coordinates.
    explicit Evaluator(const float* values) : values_(values) { stack_.push_back({kIdentity}); }

    void Run(const ObjectFile& obj) {
        for (const Command& c : obj.commands) Take(c);
    }

    std::vector<ShownBatch> shown;

  private:
    float Value(const std::vector<std::string>& w, size_t i) const {
        if (i >= w.size()) return 0;
        int index = DgsDatarefIndex(w[i]);
        return index < 0 ? 0.0f : values_[index];
    }

    // Multiplies on the right, so the newest command acts on the point first, within the frame set
    // up by the earlier ones.
    void Apply(const Mat4& m) { stack_.back().transform = Transform(stack_.back().transform, m); }

    void Take(const Command& c) {
        const std::vector<std::string>& w = c.words;
        const std::string& key = w[0];
        // The push and the pop below can invalidate this reference, so nothing may use `top` after
        // them.
        Group& top = stack_.back();
        if (key == "ANIM_begin") {
            stack_.push_back({top.transform, true, top.own_visible && top.parent_visible});
        } else if (key == "ANIM_end") {
            // The root group stays even after a surplus ANIM_end, because `stack_.back()` needs an
            // element.
            if (stack_.size() > 1) stack_.pop_back();
        } else if (key == "ANIM_hide" || key == "ANIM_show") {
            float v = Value(w, 3);
            if (v >= F(w, 1) && v <= F(w, 2))
                top.own_visible = key == "ANIM_show";  // the last match wins
        } else if (key == "ANIM_trans") {
            float v = Value(w, 9), p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = Interpolate(v, F(w, 7), F(w, 8), F(w, 1 + i), F(w, 4 + i));
            Apply(Translation(p[0], p[1], p[2]));
        } else if (key == "ANIM_rotate") {
            Apply(Rotation(F(w, 1), F(w, 2), F(w, 3),
                           Interpolate(Value(w, 8), F(w, 6), F(w, 7), F(w, 4), F(w, 5))));
        } else if (key == "ANIM_trans_begin" || key == "ANIM_rotate_begin") {
            // Starts from an empty table, or the keys of the previous one would be mixed in.
            keys_ = Keyframes{};
            keys_.rotate = key == "ANIM_rotate_begin";
            if (keys_.rotate)
                keys_.axis[0] = F(w, 1), keys_.axis[1] = F(w, 2), keys_.axis[2] = F(w, 3);
            keys_.value = Value(w, keys_.rotate ? 4 : 1);
        } else if (key == "ANIM_trans_key" || key == "ANIM_rotate_key") {
            // A translation key has its input and x y z; a rotation key has only input and
            // degrees, and its absent words become 0.
            keys_.keys.push_back({F(w, 1), F(w, 2), F(w, 3), F(w, 4)});
        } else if (key == "ANIM_trans_end" || key == "ANIM_rotate_end") {
            ApplyKeyframes();
        } else if (key == "ATTR_light_level") {
            // For the range 0 to 10, an input of 5 gives 0.5, while 20 extrapolates to 2 and is
            // clamped to 1.
            light_level_ =
                std::fmin(1.0f, std::fmax(0.0f, Interpolate(Value(w, 3), F(w, 1), F(w, 2), 0, 1)));
        } else if (key == "ATTR_light_level_reset") {
            light_level_ = -1;
        } else if (key == "ATTR_no_blend") {
            alpha_cutoff_ = w.size() > 1 ? F(w, 1) : 0.5f;
        } else if (key == "ATTR_blend") {
            alpha_cutoff_ = -1;
        } else if (key == "ATTR_cull" || key == "ATTR_no_cull") {
            cull_ = key == "ATTR_cull";
        } else if (key == "ATTR_reset") {
            light_level_ = alpha_cutoff_ = -1;
            cull_ = true;
        } else if (key == "TRIS" && top.own_visible && top.parent_visible) {
            shown.push_back({c.part, static_cast<int>(F(w, 1)), static_cast<int>(F(w, 2)),
                             top.transform, light_level_, alpha_cutoff_, cull_});
        }
    }

    // Between two keys the output is linear; beyond the ends the end slope continues.
    void ApplyKeyframes() {
        const auto& k = keys_.keys;
        if (k.empty()) return;
        // Finds the segment to use and stops at the last one, so that `i + 1` stays valid. With
        // keys at 0, 10 and 20, the value 15 moves i to 1; 25 also ends at 1 and is extrapolated
        // from the keys at 10 and 20.
        size_t i = 0;
        while (i + 2 < k.size() && keys_.value > k[i + 1][0]) ++i;
        const auto& a = k[i];
        const auto& b = k.size() > 1 ? k[i + 1] : k[i];
        float out[3];
        for (int j = 0; j < 3; ++j)
            out[j] = Interpolate(keys_.value, a[0], b[0], a[1 + j], b[1 + j]);
        if (keys_.rotate)
            Apply(Rotation(keys_.axis[0], keys_.axis[1], keys_.axis[2], out[0]));
        else
            Apply(Translation(out[0], out[1], out[2]));
    }

    const float* values_;
    std::vector<Group> stack_;
    Keyframes keys_;
    float light_level_ = -1;
    float alpha_cutoff_ = -1;
    bool cull_ = true;
};

}  // namespace

Mat4 Transform(const Mat4& m, const Mat4& then) {
    Mat4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * then[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    return r;
}

void TransformPoint(const Mat4& m, const float in[3], float out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
}

// Leaves out the fourth column: a translation must not change a direction.
void TransformDirection(const Mat4& m, const float in[3], float out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2];
}

std::vector<ShownBatch> EvaluateObject(const ObjectFile& obj, const float values[kDgsValueCount]) {
    Evaluator e(values);
    e.Run(obj);
    // A member of a local object is not moved implicitly on return; without the move the vector
    // would be copied.
    return std::move(e.shown);
}

std::vector<std::string> ShownParts(const ObjectFile& obj, const float values[kDgsValueCount]) {
    std::vector<std::string> names;
    for (const ShownBatch& b : EvaluateObject(obj, values)) names.push_back(b.part);
    return names;
}

bool LoadObject(const std::string& path, ObjectFile& obj, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) return false;
    std::vector<std::string> errors;
    obj = ParseObject(text, errors);
    if (errors.empty()) return true;
    // Only the first parse error is passed on; `obj` still holds what was parsed.
    error = path + ": " + errors.front();
    return false;
}

}  // namespace obj8
