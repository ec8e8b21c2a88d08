// The object checker: our four objects pass it, and broken objects are refused with a reason.
#include <gtest/gtest.h>

#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "obj8_check.h"
#include "png_io.h"

namespace fs = std::filesystem;

namespace {

// Gives one line per problem and an empty string for none, so a test can compare the result for a
// pass or search it for a message.
std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

// Checks what the folder holds, not a fixed list, so a newly added object is checked too. The
// failures are EXPECTs, so one bad object does not hide the next.
TEST(Obj8Check, AcceptsEveryObjectInResources) {
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(ULVARON_RESOURCES_DIR)) {
        if (entry.path().extension() != ".obj") continue;
        seen.insert(entry.path().filename().string());
        std::vector<std::string> problems = obj8::CheckObjectFile(entry.path().string());
        EXPECT_TRUE(problems.empty()) << entry.path() << ":\n" << JoinProblems(problems);
    }
    // Without this comparison a folder with no objects would pass, as the loop would check
    // nothing. A new object has to be added to the set as well.
    EXPECT_EQ(seen,
              (std::set<std::string>{"Marshaller.obj", "Marshaller_XP11.obj",
                                     "SafedockT2-6m-pole.obj", "SafedockT2-6m-pole_XP11.obj"}));
}

// A small good object: one quad shown while status is 1, lit by the brightness.
const std::string kGoodObject =
    "I\n800\nOBJ\n\n"
    "TEXTURE day.png\nTEXTURE_LIT lit.png\n"
    "POINT_COUNTS 4 0 0 6\n"
    "VT -0.5 2 0 0 0 1 0 0\nVT -0.5 2.5 0 0 0 1 0 1\nVT 0.5 2.5 0 0 0 1 1 1\nVT 0.5 2 0 0 0 1 1 0\n"
    "IDX 0\nIDX 1\nIDX 2\nIDX 0\nIDX 2\nIDX 3\n"
    "ATTR_light_level 0 1 Ulvaron/dgs/vdgs_brightness\n"
    "ANIM_begin\n"
    "ANIM_hide -9999 0.5 Ulvaron/dgs/status\n"
    "ANIM_hide 1.5 9999 Ulvaron/dgs/status\n"
    "ANIM_trans 0 0 0 0 0 0 0 0 no_ref\n"
    "ANIM_rotate 0 1 0 90 90 0 0 none\n"
    "TRIS 0 6\n"
    "ANIM_end\n"
    "ATTR_light_level_reset\n";

// Changes the first match only. A `from` that is not in the text fails the test, so an edit that
// no longer fits the fixture cannot go unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Check writes each object beside the textures, because the TEXTURE lines name them without a
// folder. odd.png is 3 texels wide for the power-of-two case.
class BrokenObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(tmp_.path());  // a folder of this test's own: tests run side by side
        WriteTexture("day.png", 4, 4);
        WriteTexture("lit.png", 4, 4);
        WriteTexture("odd.png", 3, 4);
    }
    // A failed ASSERT leaves only this helper: SetUp goes on to the next texture, and GoogleTest
    // then skips the test body.
    void WriteTexture(const std::string& name, int w, int h) {
        std::string error;
        ASSERT_TRUE(obj8::WritePng((dir_ / name).string(), obj8::Image(w, h), error)) << error;
    }
    // Checks `text` as a file whose name gives the form, as for our objects.
    std::vector<std::string> Check(const std::string& text, bool xp11) {
        // The two names are reused, each call overwriting the last object of that form. The _XP11
        // suffix is what selects the X-Plane 11 rules.
        fs::path path = dir_ / (xp11 ? "object_XP11.obj" : "object.obj");
        // Binary mode keeps the line ends as written: on Windows, text mode would turn each LF
        // into CR LF, which the checker refuses. The stream is a temporary, so the file is closed
        // and complete before the next line reads it.
        std::ofstream(path, std::ios::binary) << text;
        return obj8::CheckObjectFile(path.string());
    }
    TempDir tmp_;
    fs::path dir_;
};

TEST_F(BrokenObjects, TheGoodFixturePassesInBothForms) {
    EXPECT_EQ(JoinProblems(Check(kGoodObject, true)), "");
    EXPECT_EQ(JoinProblems(Check(kGoodObject, false)), "");
    // The fixture itself uses nothing that either form refuses. The two luminance additions belong
    // to X-Plane 12, so this text is checked as that form only; the table of breakages has the
    // same edits refused for XP11.
    std::string xp12 = Replace(kGoodObject, "POINT_COUNTS", "GLOBAL_luminance 3000\nPOINT_COUNTS");
    // The line end is part of the match, so the 3000 becomes a last argument of ATTR_light_level.
    xp12 = Replace(xp12, "vdgs_brightness\n", "vdgs_brightness 3000\n");
    EXPECT_EQ(JoinProblems(Check(xp12, false)), "");
}

struct Breakage {
    const char* what;
    std::function<std::string(const std::string&)> apply;
    bool xp11;
    const char* expected;  // a part of the problem reported
};

// Each case starts again from the good object, so its edit is the one cause of what is reported.
// TRIS 3 6, for example, would need indices 3 to 8 while the table ends at 5; IDX 4 names a fifth
// vertex of 4, and the message counts that index from 0 as number 5.
TEST_F(BrokenObjects, AreRefusedWithTheReason) {
    const Breakage cases[] = {
        {"vertex count", [](auto t) { return Replace(t, "POINT_COUNTS 4", "POINT_COUNTS 5"); },
         false, "VT: 4 in the table, 5 in POINT_COUNTS"},
        {"index count", [](auto t) { return Replace(t, "IDX 3\n", "IDX 3\nIDX 1\n"); }, false,
         "IDX: 7 in the table, 6 in POINT_COUNTS"},
        {"index out of range", [](auto t) { return Replace(t, "IDX 3\n", "IDX 4\n"); }, false,
         "index 5 is 4, past the 4 vertices"},
        {"TRIS past the indices", [](auto t) { return Replace(t, "TRIS 0 6", "TRIS 3 6"); }, false,
         "TRIS 3 6 runs past the 6 indices"},
        {"TRIS not whole triangles", [](auto t) { return Replace(t, "TRIS 0 6", "TRIS 0 4"); },
         false, "not a multiple of 3"},
        {"missing ANIM_end", [](auto t) { return Replace(t, "ANIM_end\n", ""); }, false,
         "1 ANIM_begin without ANIM_end"},
        {"extra ANIM_end", [](auto t) { return Replace(t, "ANIM_end\n", "ANIM_end\nANIM_end\n"); },
         false, "ANIM_end without ANIM_begin"},
        {"animation outside a group", [](auto t) { return Replace(t, "ANIM_begin\n", ""); }, false,
         "ANIM_hide outside an ANIM_begin/ANIM_end group"},
        {"unknown dataref",
         [](auto t) {
             return Replace(t, "1.5 9999 Ulvaron/dgs/status", "1.5 9999 sim/time/total");
         },
         false, "dataref sim/time/total is not one of the DGS datarefs"},
        {"misspelt dataref",
         [](auto t) { return Replace(t, "Ulvaron/dgs/vdgs_brightness", "Ulvaron/dgs/brightness"); },
         false, "not one of the DGS datarefs"},
        {"fixed translation without its dataref",
         [](auto t) { return Replace(t, " 0 0 no_ref\n", " 0 0\n"); }, false,
         "ANIM_trans without its dataref (a fixed transform names no_ref)"},
        {"fixed rotation without its dataref",
         [](auto t) { return Replace(t, " 0 0 none\n", " 0 0\n"); }, true,
         "ANIM_rotate without its dataref"},
        {"hard surface", [](auto t) { return Replace(t, "TRIS", "ATTR_hard concrete\nTRIS"); },
         false, "ATTR_hard is not allowed in an instanced object"},
        {"manipulator",
         [](auto t) {
             return Replace(t, "TRIS", "ATTR_manip_drag_xy hand 1 1 0 0 0 0 a b c\nTRIS");
         },
         false, "ATTR_manip_drag_xy is not allowed"},
        {"panel texture", [](auto t) { return Replace(t, "TRIS", "ATTR_cockpit\nTRIS"); }, false,
         "ATTR_cockpit is not allowed"},
        {"light with a dataref",
         [](auto t) { return Replace(t, "TRIS", "LIGHT_PARAM beacon 0 6 0 1\nTRIS"); }, false,
         "LIGHT_PARAM is not allowed"},
        {"unknown command", [](auto t) { return Replace(t, "TRIS", "ATTR_sparkle\nTRIS"); }, false,
         "unknown command ATTR_sparkle"},
        {"wrong argument count",
         [](auto t) { return Replace(t, "ANIM_hide -9999 0.5", "ANIM_hide -9999"); }, false,
         "ANIM_hide with 2 arguments"},
        {"bad number", [](auto t) { return Replace(t, "VT 0.5 2 0", "VT 0.5 two 0"); }, false,
         "bad number 'two'"},
        {"luminance in XP11",
         [](auto t) { return Replace(t, "POINT_COUNTS", "GLOBAL_luminance 3000\nPOINT_COUNTS"); },
         true, "GLOBAL_luminance is X-Plane 12 only"},
        {"light level nits in XP11",
         [](auto t) { return Replace(t, "vdgs_brightness\n", "vdgs_brightness 3000\n"); }, true,
         "ATTR_light_level with a luminance is X-Plane 12 only"},
        {"missing texture",
         [](auto t) { return Replace(t, "TEXTURE_LIT lit.png", "TEXTURE_LIT gone.png"); }, false,
         "texture gone.png does not exist"},
        {"texture not a power of two",
         [](auto t) { return Replace(t, "TEXTURE day.png", "TEXTURE odd.png"); }, false,
         "texture odd.png is 3 x 4, not a power of two"},
        {"CR LF header", [](auto t) { return Replace(t, "I\n800", "I\r\n800"); }, false, "CR LF"},
        {"header", [](auto t) { return Replace(t, "800\n", "850\n"); }, false,
         "the header must be I, 800, OBJ"},
        {"table after commands", [](auto t) { return t + "IDX 0\n"; }, false,
         "IDX after the first command"},
    };
    for (const Breakage& c : cases) {
        std::string problems = JoinProblems(Check(c.apply(kGoodObject), c.xp11));
        // A search, not an equality, since one edit can bring more than one problem: taking out
        // ANIM_begin leaves ANIM_hide outside a group and also ANIM_end without its start.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << ", got:\n" << problems;
    }
}

// A texture whose columns 4 to 11 are opaque and the rest transparent: a face sampling all of
// them draws a seam at its edges under filtering; one kept 2 texels inside does not; a face on
// the transparent texels alone is a cut-out, drawn as it means to be.
TEST_F(BrokenObjects, OpaqueTextureAreasNeedTwoTexelsOfMargin) {
    // Channel 3 is alpha. The opaque band runs over the full height, so only the left and right
    // edges of a face can come too close to a transparent texel.
    obj8::Image strip(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 4; x < 12; ++x) strip.At(x, y)[3] = 255;
    std::string error;
    ASSERT_TRUE(obj8::WritePng((dir_ / "strip.png").string(), strip, error)) << error;
    // Coordinates times 16 give texels: 0.25 to 0.75 covers columns 4 to 11, and 0.125 to 0.875
    // covers rows 2 to 13. Two texels left of column 4 is column 2, which is transparent; 0.375 to
    // 0.625 covers 6 to 9 and with its margin reaches just 4 to 11. At 0 to 0.25 the columns 0 to
    // 3 are transparent throughout.
    struct Case {
        const char* s0;
        const char* s1;
        const char* expected;  // "" for none
    } cases[] = {
        {"0.25", "0.75",
         "the texels 4..11 x 2..13 of a face have a transparent one within 2, at 2, 0 (a seam "
         "where the texture is filtered)"},
        {"0.375", "0.625", ""},
        {"0.3125", "0.625", "the texels 5..9 x 2..13"},
        {"0.25", "0.5", "the texels 4..7 x 2..13"},
        {"0", "0.25", ""},
    };
    for (const Case& c : cases) {
        std::string text = Replace(kGoodObject, "TEXTURE day.png", "TEXTURE strip.png");
        // The first two vertices are the left edge and take s0, the last two the right edge and
        // take s1.
        text = Replace(text, "VT -0.5 2 0 0 0 1 0 0\nVT -0.5 2.5 0 0 0 1 0 1\n",
                       std::string("VT -0.5 2 0 0 0 1 ") + c.s0 + " 0.125\nVT -0.5 2.5 0 0 0 1 " +
                           c.s0 + " 0.875\n");
        text = Replace(text, "VT 0.5 2.5 0 0 0 1 1 1\nVT 0.5 2 0 0 0 1 1 0\n",
                       std::string("VT 0.5 2.5 0 0 0 1 ") + c.s1 + " 0.875\nVT 0.5 2 0 0 0 1 " +
                           c.s1 + " 0.125\n");
        std::string problems = JoinProblems(Check(text, false));
        // A case that expects none is compared with the whole report, so a problem of another kind
        // fails it too.
        if (*c.expected)
            EXPECT_NE(problems.find(c.expected), std::string::npos) << c.s0 << ".." << c.s1 << ":\n"
                                                                    << problems;
        else
            EXPECT_EQ(problems, "") << c.s0 << ".." << c.s1;
    }
}

}  // namespace
