#include "obj8_check.h"

#include <filesystem>
#include <string_view>

#include "dgs_datarefs.h"
#include "obj8_file.h"
#include "png_io.h"
#include "utf8_path.h"

namespace obj8 {

namespace {

// What a command may carry: `min`..`max` arguments, the first `numbers` of them numeric, and
// (when `dataref` >= 0) the argument at that position, if present, a dataref name.
struct Rule {
    std::string_view name;
    int min, max, numbers, dataref;
};

constexpr Rule kCommands[] = {
    {"TRIS", 2, 2, 2, -1},
    {"ANIM_begin", 0, 0, 0, -1},
    {"ANIM_end", 0, 0, 0, -1},
    {"ANIM_trans", 8, 9, 8, 8},
    {"ANIM_rotate", 7, 8, 7, 7},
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
    if (key == "ATTR_manip_none" || key == "ATTR_no_cockpit") return false;
    return key == "ATTR_hard" || key == "ATTR_hard_deck" || key.starts_with("ATTR_manip_") ||
           key.starts_with("ATTR_cockpit") || key == "GLOBAL_cockpit_lit" ||
           key.starts_with("LIGHT_") || key == "smoke_black" || key == "smoke_white";
}

const Rule* FindRule(std::string_view key) {
    for (const Rule& r : kCommands)
        if (r.name == key) return &r;
    return nullptr;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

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
                if (g.words.size() != 2)
                    Problem(g.number, key + " needs one file name");
                else
                    CheckTexture(g.number, g.words[1]);
            } else if (key == "GLOBAL_luminance") {
                float nits = 0;
                if (form_ == Form::kXp11) Problem(g.number, "GLOBAL_luminance is X-Plane 12 only");
                if (g.words.size() != 2 || !ParseFloat(g.words[1], nits) || nits <= 0)
                    Problem(g.number, "GLOBAL_luminance needs one positive luminance");
            } else if (key == "POINT_COUNTS") {
                if (has_counts) Problem(g.number, "POINT_COUNTS given twice");
                has_counts = true;
            } else {
                Problem(g.number, "unknown line " + key);
            }
        }
        if (!has_counts) Problem(0, "no POINT_COUNTS");
        if (obj.texture.empty()) Problem(0, "no TEXTURE");
    }

    void CheckTexture(int line, const std::string& name) {
        std::string path = texture_dir_ + "/" + name;
        int w = 0, h = 0;
        std::string error;
        if (!std::filesystem::exists(Utf8Path(path)))
            return Problem(line, "texture " + name + " does not exist");
        if (!ReadPngSize(path, w, h, error)) return Problem(line, error);
        if (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))
            Problem(line, "texture " + name + " is " + std::to_string(w) + " x " +
                              std::to_string(h) + ", not a power of two on each side");
    }

    void CheckTables(const ObjectFile& obj) {
        const int* pc = obj.point_counts;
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
            if (!CheckArguments(c, *rule)) continue;
            if (key == "ANIM_begin") ++depth;
            if (key == "ANIM_end" && --depth < 0) {
                Problem(c.number, "ANIM_end without ANIM_begin");
                depth = 0;
            }
            if (key.starts_with("ANIM_") && key != "ANIM_begin" && key != "ANIM_end" && depth == 0)
                Problem(c.number, key + " outside an ANIM_begin/ANIM_end group");
            CheckKeyframes(c, keyframes);
            if (key == "ATTR_light_level" && c.words.size() == 5 && form_ == Form::kXp11)
                Problem(c.number, "ATTR_light_level with a luminance is X-Plane 12 only");
            if (key == "TRIS") CheckTris(c, obj);
        }
        if (depth > 0) Problem(0, std::to_string(depth) + " ANIM_begin without ANIM_end");
        if (!keyframes.empty()) Problem(0, keyframes + " without its end");
    }

    bool CheckArguments(const Command& c, const Rule& rule) {
        int args = static_cast<int>(c.words.size()) - 1;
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
                Problem(c.number, "dataref " + name + " is not one of the ten DGS datarefs");
                return false;
            }
        }
        // The optional luminance after a light level's dataref.
        float nits = 0;
        if (rule.name == "ATTR_light_level" && args == 4 && !ParseFloat(c.words[4], nits)) {
            Problem(c.number, "bad luminance '" + c.words[4] + "'");
            return false;
        }
        return true;
    }

    void CheckKeyframes(const Command& c, std::string& open) {
        const std::string& key = c.words[0];
        bool is_trans = key.starts_with("ANIM_trans_"), is_rotate = key.starts_with("ANIM_rotate_");
        if (!is_trans && !is_rotate) {
            if (!open.empty() && key != "ANIM_keyframe_loop")
                Problem(c.number, key + " inside " + open);
            return;
        }
        std::string kind = is_trans ? "ANIM_trans" : "ANIM_rotate";
        if (key.ends_with("_begin")) {
            if (!open.empty()) Problem(c.number, key + " inside " + open);
            open = key;
        } else if (open != kind + "_begin") {
            Problem(c.number, key + " outside " + kind + "_begin");
        } else if (key.ends_with("_end")) {
            open.clear();
        }
    }

    void CheckTris(const Command& c, const ObjectFile& obj) {
        int offset = 0, count = 0;
        if (!ParseInt(c.words[1], offset) || !ParseInt(c.words[2], count) || offset < 0 ||
            count < 0)
            return Problem(c.number, "TRIS needs two whole numbers");
        if (count % 3 != 0)
            Problem(c.number, "TRIS count " + std::to_string(count) + " is not a multiple of 3");
        if (static_cast<size_t>(offset) + count > obj.indices.size())
            Problem(c.number, "TRIS " + std::to_string(offset) + " " + std::to_string(count) +
                                  " runs past the " + std::to_string(obj.indices.size()) +
                                  " indices");
    }

    Form form_;
    std::string texture_dir_;
    std::vector<std::string> problems_;
};

}  // namespace

Form FormOfFile(const std::string& path) {
    return std::filesystem::path(path).stem().string().ends_with("_XP11") ? Form::kXp11
                                                                          : Form::kXp12;
}

std::vector<std::string> CheckObjectText(const std::string& text, Form form,
                                         const std::string& texture_dir) {
    return Checker(form, texture_dir).Run(text);
}

std::vector<std::string> CheckObjectFile(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) return {error};
    std::string dir = std::filesystem::path(path).parent_path().string();
    return CheckObjectText(text, FormOfFile(path), dir.empty() ? "." : dir);
}

}  // namespace obj8
