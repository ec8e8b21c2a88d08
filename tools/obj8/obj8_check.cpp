/*
 * Checks the text of an OBJ8 object against the rules for instanced DGS objects and returns a list
 * of messages, empty when nothing was found. ParseObject turns the text into an ObjectFile and is
 * handed the same message list; the globals, the tables and the commands are then checked in that
 * order. The order matters: checking the globals loads the day texture, whose alpha is sampled
 * later for the faces of each sound TRIS. A problem does not end the run, so one call can report
 * several.
 */
#include "obj8_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "dgs_datarefs.h"
#include "obj8_file.h"
#include "png_io.h"
#include "utf8_path.h"

namespace obj8 {

namespace {

// What a command may carry: `min`..`max` arguments, the first `numbers` of them numeric, and
// (when `dataref` >= 0) the argument at that position, if present, a dataref name. Every
// animation line names its dataref: a fixed transform writes no_ref, as published objects do.
struct Rule {
    std::string_view name;
    int min, max, numbers, dataref;
};

// Positions count from 0 after the command word. ANIM_trans, for example, takes exactly nine
// arguments: eight numbers (0 to 7), then the dataref at 8. ATTR_no_blend may stand alone, but an
// argument it does carry must be a number.
constexpr Rule kCommands[] = {
    {"TRIS", 2, 2, 2, -1},
    {"ANIM_begin", 0, 0, 0, -1},
    {"ANIM_end", 0, 0, 0, -1},
    {"ANIM_trans", 9, 9, 8, 8},
    {"ANIM_rotate", 8, 8, 7, 7},
    {"ANIM_hide", 3, 3, 2, 2},
    {"ANIM_show", 3, 3, 2, 2},
    {"ANIM_trans_begin", 1, 1, 0, 0},
    {"ANIM_trans_key", 4, 4, 4, -1},
    {"ANIM_trans_end", 0, 0, 0, -1},
    {"ANIM_rotate_begin", 4, 4, 3, 3},
    {"ANIM_rotate_key", 2, 2, 2, -1},
    {"ANIM_rotate_end", 0, 0, 0, -1},
    {"ANIM_keyframe_loop", 1, 1, 1, -1},
    {"ATTR_light_level", 3, 4, 2, 2},
    {"ATTR_light_level_reset", 0, 0, 0, -1},
    {"ATTR_reset", 0, 0, 0, -1},
    {"ATTR_cull", 0, 0, 0, -1},
    {"ATTR_no_cull", 0, 0, 0, -1},
    {"ATTR_blend", 0, 0, 0, -1},
    {"ATTR_no_blend", 0, 1, 1, -1},
    {"ATTR_shade_flat", 0, 0, 0, -1},
    {"ATTR_shade_smooth", 0, 0, 0, -1},
    {"ATTR_poly_os", 1, 1, 1, -1},
    {"ATTR_shiny_rat", 1, 1, 1, -1},
    {"ATTR_draw_enable", 0, 0, 0, -1},
    {"ATTR_draw_disable", 0, 0, 0, -1},
    {"ATTR_manip_none", 0, 0, 0, -1},
    {"ATTR_no_cockpit", 0, 0, 0, -1},
};

// Lines that instanced (plugin-drawn) objects cannot use: hard surfaces, manipulators, the panel
// texture, and lights (those taking a dataref are never instancing-friendly; we need none).
bool ForbiddenForInstances(std::string_view key) {
    // ATTR_manip_none would match the ATTR_manip_ prefix below, so this test has to come first.
    if (key == "ATTR_manip_none" || key == "ATTR_no_cockpit") return false;
    return key == "ATTR_hard" || key == "ATTR_hard_deck" || key.starts_with("ATTR_manip_") ||
           key.starts_with("ATTR_cockpit") || key == "GLOBAL_cockpit_lit" ||
           key.starts_with("LIGHT_") || key == "smoke_black" || key == "smoke_white";
}

// The result points into the static table, so it stays valid; null means the command has no row.
const Rule* FindRule(std::string_view key) {
    for (const Rule& r : kCommands)
        if (r.name == key) return &r;
    return nullptr;
}

// Clearing the lowest set bit leaves 0 only for a power of two: 256 & 255 is 0, but 96 & 95 is 64.
// Zero would pass that test, hence n > 0.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Good for a single Run, which moves the message list out and leaves the day texture loaded.
class Checker {
  public:
    Checker(Form form, std::string texture_dir)
        : form_(form), texture_dir_(std::move(texture_dir)) {}

    std::vector<std::string> Run(const std::string& text) {
        ObjectFile obj = ParseObject(text, problems_);
        CheckGlobals(obj);
        CheckTables(obj);
        CheckCommands(obj);
        return std::move(problems_);
    }

  private:
    void Problem(int line, const std::string& text) {
        problems_.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
    }

    void CheckGlobals(const ObjectFile& obj) {
        bool has_counts = false;
        for (const Line& g : obj.globals) {
            const std::string& key = g.words[0];
            if (ForbiddenForInstances(key)) {
                Problem(g.number, key + " is not allowed in an instanced object");
            } else if (key == "TEXTURE" || key == "TEXTURE_LIT" || key == "TEXTURE_NORMAL") {
                // The words include the keyword, so two words mean one name. Only TEXTURE is
                // passed on as the day texture; the other two get the existence and size checks
                // alone.
                if (g.words.size() != 2)
                    Problem(g.number, key + " needs one file name");
                else
                    CheckTexture(g.number, g.words[1], key == "TEXTURE");
            } else if (key == "GLOBAL_luminance") {
                float nits = 0;
                if (form_ == Form::kXp11) Problem(g.number, "GLOBAL_luminance is X-Plane 12 only");
                if (g.words.size() != 2 || !ParseFloat(g.words[1], nits) || nits <= 0)
                    Problem(g.number, "GLOBAL_luminance needs one positive luminance");
            } else if (key == "POINT_COUNTS") {
                // Only presence and repetition are judged here; the declared numbers are compared
                // in CheckTables.
                if (has_counts) Problem(g.number, "POINT_COUNTS given twice");
                has_counts = true;
            } else {
                Problem(g.number, "unknown line " + key);
            }
        }
        if (!has_counts) Problem(0, "no POINT_COUNTS");
        if (obj.texture.empty()) Problem(0, "no TEXTURE");
    }

    // Stops at the first failure. Pixels are loaded only for a day texture whose sides are both
    // powers of two; otherwise day_ is not filled and CheckMargins has nothing to sample.
    void CheckTexture(int line, const std::string& name, bool day) {
        std::string path = texture_dir_ + "/" + name;
        int w = 0, h = 0;
        std::string error;
        if (!std::filesystem::exists(Utf8Path(path)))
            return Problem(line, "texture " + name + " does not exist");
        if (!ReadPngSize(path, w, h, error)) return Problem(line, error);
        if (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))
            Problem(line, "texture " + name + " is " + std::to_string(w) + " x " +
                              std::to_string(h) + ", not a power of two on each side");
        else if (day && !ReadPng(path, day_, error))
            Problem(line, error);
    }

    void CheckTables(const ObjectFile& obj) {
        const int* pc = obj.point_counts;
        // A negative declared count is not compared.
        auto compare = [&](const char* what, int counted, int declared) {
            if (declared >= 0 && counted != declared)
                Problem(0, std::string(what) + ": " + std::to_string(counted) + " in the table, " +
                               std::to_string(declared) + " in POINT_COUNTS");
        };
        compare("VT", static_cast<int>(obj.vertices.size()), pc[0]);
        compare("VLINE", obj.vline_count, pc[1]);
        compare("VLIGHT", obj.vlight_count, pc[2]);
        compare("IDX", static_cast<int>(obj.indices.size()), pc[3]);
        for (size_t i = 0; i < obj.indices.size(); ++i) {
            int index = obj.indices[i];
            if (index < 0 || index >= static_cast<int>(obj.vertices.size()))
                Problem(0, "index " + std::to_string(i) + " is " + std::to_string(index) +
                               ", past the " + std::to_string(obj.vertices.size()) + " vertices");
        }
    }

    // Walks the commands once, carrying two pieces of state: the ANIM_begin nesting depth and the
    // open keyframe block. A line that is forbidden, unknown or has bad arguments is reported and
    // skipped before it can change either, so a malformed ANIM_begin also makes its ANIM_end look
    // unmatched.
    void CheckCommands(const ObjectFile& obj) {
        int depth = 0;
        std::string keyframes;  // the open ANIM_*_begin, if any
        for (const Command& c : obj.commands) {
            const std::string& key = c.words[0];
            if (ForbiddenForInstances(key)) {
                Problem(c.number, key + " is not allowed in an instanced object");
                continue;
            }
            const Rule* rule = FindRule(key);
            if (!rule) {
                Problem(c.number, "unknown command " + key);
                continue;
            }
            // The checks further down index the words directly and rely on the argument count
            // proved here.
            if (!CheckArguments(c, *rule)) continue;
            if (key == "ANIM_begin") ++depth;
            if (key == "ANIM_end" && --depth < 0) {
                Problem(c.number, "ANIM_end without ANIM_begin");
                // Without this reset the depth would stay at -1, the next ANIM_begin would only
                // bring it to 0, and the transforms in that valid group would be reported as
                // outside one.
                depth = 0;
            }
            if (key.starts_with("ANIM_") && key != "ANIM_begin" && key != "ANIM_end" && depth == 0)
                Problem(c.number, key + " outside an ANIM_begin/ANIM_end group");
            CheckKeyframes(c, keyframes);
            if (key == "ATTR_light_level" && c.words.size() == 5 && form_ == Form::kXp11)
                Problem(c.number, "ATTR_light_level with a luminance is X-Plane 12 only");
            // CheckMargins reads the index table without a range check of its own, so it runs only
            // when CheckTris has accepted the range.
            if (key == "TRIS" && CheckTris(c, obj)) CheckMargins(c, obj);
        }
        if (depth > 0) Problem(0, std::to_string(depth) + " ANIM_begin without ANIM_end");
        if (!keyframes.empty()) Problem(0, keyframes + " without its end");
    }

    // Reports at most one problem per command, testing the count before any argument is read.
    bool CheckArguments(const Command& c, const Rule& rule) {
        int args = static_cast<int>(c.words.size()) - 1;
        const bool transform = rule.name == "ANIM_trans" || rule.name == "ANIM_rotate";
        // Eight arguments to ANIM_trans, or seven to ANIM_rotate, mean that just the trailing
        // dataref is missing. This must precede the general count test, which would give a less
        // helpful message.
        if (transform && args == rule.dataref) {
            Problem(c.number, std::string(rule.name) +
                                  " without its dataref (a fixed transform names no_ref)");
            return false;
        }
        if (args < rule.min || args > rule.max) {
            Problem(c.number,
                    std::string(rule.name) + " with " + std::to_string(args) + " arguments");
            return false;
        }
        for (int i = 0; i < rule.numbers && i < args; ++i) {
            float v = 0;
            if (!ParseFloat(c.words[i + 1], v)) {
                Problem(c.number, "bad number '" + c.words[i + 1] + "'");
                return false;
            }
        }
        if (rule.dataref >= 0 && rule.dataref < args) {
            const std::string& name = c.words[rule.dataref + 1];
            if (name != "none" && name != "no_ref" && DgsDatarefIndex(name) < 0) {
                Problem(c.number, "dataref " + name + " is not one of the DGS datarefs");
                return false;
            }
        }
        // The optional luminance after a light level's dataref.
        float nits = 0;
        // Rule.numbers covers only leading arguments, so a number that follows the dataref is
        // parsed separately; its value is not kept.
        if (rule.name == "ATTR_light_level" && args == 4 && !ParseFloat(c.words[4], nits)) {
            Problem(c.number, "bad luminance '" + c.words[4] + "'");
            return false;
        }
        return true;
    }

    // `open` is the name of the begin line still waiting for its end, or empty. After
    // ANIM_rotate_begin, an ANIM_rotate_key passes, an ANIM_trans_key is reported and leaves the
    // block open, and ANIM_rotate_end clears it.
    void CheckKeyframes(const Command& c, std::string& open) {
        const std::string& key = c.words[0];
        // The trailing underscore keeps plain ANIM_trans and ANIM_rotate out; like TRIS, they are
        // reported when they stand inside an open block.
        bool is_trans = key.starts_with("ANIM_trans_"), is_rotate = key.starts_with("ANIM_rotate_");
        if (!is_trans && !is_rotate) {
            if (!open.empty() && key != "ANIM_keyframe_loop")
                Problem(c.number, key + " inside " + open);
            return;
        }
        std::string kind = is_trans ? "ANIM_trans" : "ANIM_rotate";
        if (key.ends_with("_begin")) {
            if (!open.empty()) Problem(c.number, key + " inside " + open);
            // A nested begin replaces the open one, so the keys after it are judged against the
            // newer block.
            open = key;
        } else if (open != kind + "_begin") {
            Problem(c.number, key + " outside " + kind + "_begin");
        } else if (key.ends_with("_end")) {
            open.clear();
        }
    }

    // True when the range is whole triangles within the index table.
    bool CheckTris(const Command& c, const ObjectFile& obj) {
        int offset = 0, count = 0;
        if (!ParseInt(c.words[1], offset) || !ParseInt(c.words[2], count) || offset < 0 ||
            count < 0) {
            Problem(c.number, "TRIS needs two whole numbers");
            return false;
        }
        if (count % 3 != 0)
            Problem(c.number, "TRIS count " + std::to_string(count) + " is not a multiple of 3");
        // Widening the offset first keeps the sum from overflowing int; both values are known to
        // be non-negative by now.
        if (static_cast<size_t>(offset) + count > obj.indices.size()) {
            Problem(c.number, "TRIS " + std::to_string(offset) + " " + std::to_string(count) +
                                  " runs past the " + std::to_string(obj.indices.size()) +
                                  " indices");
            return false;
        }
        return count % 3 == 0;
    }

    // A face whose texture area is opaque must have opaque texels for kMargin round it, or
    // bilinear filtering and mipmaps blend a transparent neighbour in: a see-through seam at
    // its edge. Areas with transparent texels of their own are cut-outs and are left alone.
    void CheckMargins(const Command& c, const ObjectFile& obj) {
        int offset = 0, count = 0;
        // With sides up to 65536 and UVs under 1000 in size, texel positions stay near 65 million,
        // which fits an int in the casts below.
        if (day_.width == 0 || day_.width > 65536 || day_.height > 65536 ||
            !ParseInt(c.words[1], offset) || !ParseInt(c.words[2], count))
            return;
        for (int i = offset; i + 2 < offset + count; i += 3) {
            float s0 = 1e9f, s1 = -1e9f, t0 = 1e9f, t1 = -1e9f;
            bool usable = true;
            for (int k = 0; k < 3; ++k) {
                const int v = obj.indices[static_cast<size_t>(i + k)];
                // CheckTables has already reported such an index, so the rest of this command is
                // dropped silently.
                if (v < 0 || v >= static_cast<int>(obj.vertices.size())) return;
                const float* st = obj.vertices[static_cast<size_t>(v)].st;
                // Comparisons with NaN are false, so a NaN coordinate also makes the face
                // unusable.
                usable = usable && std::abs(st[0]) < 1e3f && std::abs(st[1]) < 1e3f;
                s0 = std::min(s0, st[0]), s1 = std::max(s1, st[0]);
                t0 = std::min(t0, st[1]), t1 = std::max(t1, st[1]);
            }
            if (!usable) continue;  // NaN or far outside the texture: nothing to tell
            // The texels the face covers; UVs written to four places may miss an edge slightly.
            constexpr float kSlack = 0.1f;
            const float w = static_cast<float>(day_.width), h = static_cast<float>(day_.height);
            // Texel 341 of 1024 starts at 0.33301; written as 0.3330 it gives 340.992, which the
            // slack lifts to 341.092, so the floor is 341 and not its neighbour 340.
            const int x0 = static_cast<int>(std::floor(s0 * w + kSlack));
            // The last texel is inclusive: s1 = 0.5 on 1024 gives ceil(511.9) - 1 = 511. The max
            // keeps at least one texel for a face with no width.
            const int x1 = std::max(x0, static_cast<int>(std::ceil(s1 * w - kSlack)) - 1);
            // T grows upward while rows count down from the top, so the largest t gives the first
            // row: t from 0.75 to 1 on a height of 512 covers rows 0 to 127.
            const int y0 = static_cast<int>(std::floor((1 - t1) * h + kSlack));
            const int y1 = std::max(y0, static_cast<int>(std::ceil((1 - t0) * h - kSlack)) - 1);
            if (!Opaque(x0, x1, y0, y1, nullptr)) continue;
            int at[2];
            // Columns 256..511 are widened to 254..513; positions off the texture wrap round. The
            // first failing face ends the command's check, giving one message per TRIS.
            if (!Opaque(x0 - kMargin, x1 + kMargin, y0 - kMargin, y1 + kMargin, at))
                return Problem(c.number, "the texels " + std::to_string(x0) + ".." +
                                             std::to_string(x1) + " x " + std::to_string(y0) +
                                             ".." + std::to_string(y1) +
                                             " of a face have a transparent one within " +
                                             std::to_string(kMargin) + ", at " +
                                             std::to_string(at[0]) + ", " + std::to_string(at[1]) +
                                             " (a seam where the texture is filtered)");
        }
    }

    // Whether every texel of the rectangle (wrapping round the texture, as its UVs repeat) has
    // some alpha; the first transparent one goes to `at`.
    bool Opaque(int x0, int x1, int y0, int y1, int at[2]) const {
        // One full turn of the texture visits every texel, so a face that repeats it many times
        // costs no more than that.
        x1 = std::min(x1, x0 + day_.width - 1), y1 = std::min(y1, y0 + day_.height - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // In C++ the remainder takes the sign of the dividend: -2 % 1024 is -2, and adding
                // the width before the second remainder gives column 1022.
                const int wx = (x % day_.width + day_.width) % day_.width;
                const int wy = (y % day_.height + day_.height) % day_.height;
                if (day_.At(wx, wy)[3] != 0) continue;
                if (at) at[0] = wx, at[1] = wy;
                return false;
            }
        return true;
    }

    static constexpr int kMargin = 2;
    // Decides whether GLOBAL_luminance and the fourth argument of ATTR_light_level are accepted;
    // both are reported for kXp11.
    Form form_;
    std::string texture_dir_;
    std::vector<std::string> problems_;
    Image day_;  // the day texture, when it could be read
};

}  // namespace

// The extension is dropped first, so gate_XP11.obj is kXp11. The match is case-sensitive, and
// other names count as kXp12.
Form FormOfFile(const std::string& path) {
    return std::filesystem::path(path).stem().string().ends_with("_XP11") ? Form::kXp11
                                                                          : Form::kXp12;
}

std::vector<std::string> CheckObjectText(const std::string& text, Form form,
                                         const std::string& texture_dir) {
    return Checker(form, texture_dir).Run(text);
}

// A file that can't be read yields the read error as the only message. Textures are looked up
// beside the object; for a bare file name the directory is empty and becomes ".", since "" + "/" +
// name would point at the root.
std::vector<std::string> CheckObjectFile(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) return {error};
    std::string dir = std::filesystem::path(path).parent_path().string();
    return CheckObjectText(text, FormOfFile(path), dir.empty() ? "." : dir);
}

}  // namespace obj8
