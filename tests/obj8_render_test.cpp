// The renderer draws what the objects show: lit display messages where the face is, wands where
// the arms hold them; and it writes pictures the harness can use.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "obj8_render.h"
#include "test_support.h"

namespace {

// ULVARON_RESOURCES_DIR is a macro set outside this source and used without a final slash, so the
// tests draw the project's own object files wherever they are run from.
std::string Resource(const char* name) { return std::string(ULVARON_RESOURCES_DIR) + "/" + name; }

using Values = std::array<float, obj8::kDgsValueCount>;

// Draws one object at w by h pixels. A failed draw is recorded with its error text but does not
// end the test, so the pixel checks then run on whatever the image holds. Callers pass short
// braced lists for the values: entries left out become zero, so a list of ten leaves index 10 at
// 0.
obj8::Image Render(const char* file, Values values, obj8::View view, int w, int h, float yaw = 0) {
    obj8::Image image;
    std::string error;
    obj8::RenderOptions options;
    options.yaw_degrees = yaw;
    EXPECT_TRUE(
        obj8::RenderObject(Resource(file), values.data(), view, w, h, image, error, options))
        << error;
    return image;
}

// Counts the pixels of a region (fractions of the picture, y from the top) that match.
template <class Match>
int Count(const obj8::Image& img, float fx0, float fy0, float fx1, float fy1, Match match) {
    // The bounds are cut to whole pixels and the upper ones are excluded. On a 200 by 320 picture,
    // x 0.2 to 0.8 and y 0.35 to 0.5 give columns 40 to 159 and rows 112 to 159, 5760 pixels in
    // all.
    int n = 0;
    for (int y = static_cast<int>(fy0 * img.height); y < static_cast<int>(fy1 * img.height); ++y)
        for (int x = static_cast<int>(fx0 * img.width); x < static_cast<int>(fx1 * img.width);
             ++x) {
            const unsigned char* p = img.At(x, y);
            n += match(p[0], p[1], p[2]);
        }
    return n;
}

// Red and Amber cannot both hold for one pixel: green must be under 110 for the first and over 120
// for the second. A test can therefore assert that one is absent while the other is shown.
bool Red(int r, int g, int b) { return r > 180 && g < 110 && b < 110; }
bool Amber(int r, int g, int b) { return r > 180 && g > 120 && b < 90; }
bool Dark(int r, int g, int b) { return r < 40 && g < 40 && b < 40; }
// Overlaps Red, since a pixel of 200, 50, 50 meets both. The tests count Orange in the marshaller
// pictures and Red in those of the display, not both in one picture.
bool Orange(int r, int g, int b) { return r > 120 && g > 30 && g < 110 && b < 60; }

TEST(Obj8Render, TheFaceLightsOnlyWhatTheValuesShow) {
    // The face view spans the cabinet; its display glass fills the middle of the picture.
    obj8::Image dark = Render("SafedockT2-6m-pole.obj", {}, obj8::View::kVdgsFace, 200, 320);
    obj8::Image stop = Render("SafedockT2-6m-pole.obj", {2, 3, 0, 0, 0, 0, 0, 0, 0, 1},
                              obj8::View::kVdgsFace, 200, 320);
    // The entries from index 5 on are character codes: 65, 51, 50, 48 spell A320.
    obj8::Image type = Render("SafedockT2-6m-pole_XP11.obj", {1, 0, 1, 0, 0, 65, 51, 50, 48, 1},
                              obj8::View::kVdgsFace, 200, 320);
    auto panel = [](const obj8::Image& img, auto match) {
        return Count(img, 0.2f, 0.1f, 0.8f, 0.9f, match);
    };
    EXPECT_EQ(panel(dark, Red) + panel(dark, Amber), 0);
    // The panel holds 120 by 256 = 30720 pixels and the bound is 90 % of that, 27648. Without this
    // check the zero counts above would also pass on a picture with no glass in it.
    EXPECT_GT(panel(dark, Dark), 0.9 * 0.6 * 0.8 * 200 * 320)
        << "the glass is drawn, facing the aircraft";
    EXPECT_GT(Count(stop, 0.2f, 0.35f, 0.8f, 0.5f, Red), 200) << "STOP across the middle";
    EXPECT_EQ(panel(stop, Amber), 0);
    EXPECT_GT(Count(type, 0.15f, 0.1f, 0.85f, 0.22f, Amber), 200) << "the type along the top";
    EXPECT_EQ(panel(type, Red), 0);
}

TEST(Obj8Render, SlowTakesTheTypeRowWhileGuiding) {
    const Values a320 = {1, 0, 2, 0, 8, 65, 51, 50, 48, 1, 0};
    // The two sets of values differ in index 10 alone, so a pixel that differs between the
    // pictures comes from that flag.
    Values slow = a320;
    slow[10] = 1;
    obj8::Image type = Render("SafedockT2-6m-pole.obj", a320, obj8::View::kVdgsFace, 200, 320);
    obj8::Image warned = Render("SafedockT2-6m-pole.obj", slow, obj8::View::kVdgsFace, 200, 320);
    // Counts over rows 25 to 63 at full width, 7800 pixels, comparing the three colour bytes. The
    // amber count alone would also pass with the type still shown, as both texts are amber.
    int differing = 0;
    for (int y = static_cast<int>(0.08f * 320); y < static_cast<int>(0.2f * 320); ++y)
        for (int x = 0; x < 200; ++x)
            differing += std::memcmp(type.At(x, y), warned.At(x, y), 3) != 0;
    EXPECT_GT(Count(warned, 0.15f, 0.08f, 0.85f, 0.2f, Amber), 200) << "SLOW along the top";
    EXPECT_GT(differing, 200) << "in place of the type";
    EXPECT_EQ(Count(warned, 0.2f, 0.1f, 0.8f, 0.9f, Red), 0);
}

TEST(Obj8Render, TurningTheViewShowsTheFaceObliquelyAndNotFromTheSide) {
    const Values stop = {2, 3, 0, 0, 0, 0, 0, 0, 0, 1};
    auto red = [](const obj8::Image& img) { return Count(img, 0, 0, 1, 1, Red); };
    int front = red(Render("SafedockT2-6m-pole.obj", stop, obj8::View::kVdgsFace, 200, 320));
    // Turned by 35 degrees, a flat face narrows to about cos 35 = 0.82 of its width, which lies
    // between the bounds of a half and the whole.
    int oblique = red(Render("SafedockT2-6m-pole.obj", stop, obj8::View::kVdgsFace, 200, 320, 35));
    int side = red(Render("SafedockT2-6m-pole.obj", stop, obj8::View::kVdgsFace, 200, 320, 90));
    EXPECT_GT(oblique, front / 2);
    EXPECT_LT(oblique, front);
    EXPECT_EQ(side, 0) << "the display sits in its recess under the hood";
}

TEST(Obj8Render, DimBrightnessDimsTheDisplay) {
    Values values = {2, 3, 0, 0, 0, 0, 0, 0, 0, 1};
    obj8::Image bright =
        Render("SafedockT2-6m-pole_XP11.obj", values, obj8::View::kVdgsFace, 200, 320);
    // Index 9 drops from 1 to a fortieth with the message unchanged. Red asks for more than 180 in
    // the red channel, so the dimmed text must fall out of the count.
    values[9] = 0.025f;
    obj8::Image dim =
        Render("SafedockT2-6m-pole_XP11.obj", values, obj8::View::kVdgsFace, 200, 320);
    EXPECT_GT(Count(bright, 0.2f, 0.35f, 0.8f, 0.5f, Red), 200);
    EXPECT_EQ(Count(dim, 0.2f, 0.35f, 0.8f, 0.5f, Red), 0);
}

TEST(Obj8Render, TheWandsAreWhereTheSignalHoldsThem) {
    // The marshaller view spans 2.78 m from just below the ground; the helmet tops out at 1.82 m.
    obj8::Image idle = Render("Marshaller.obj", {}, obj8::View::kMarshaller, 260, 278);
    obj8::Image identify = Render("Marshaller.obj", {1, 0, 1}, obj8::View::kMarshaller, 260, 278);
    // At 278 pixels for 2.78 m one pixel is 1 cm. The strip covers rows 0 to 82, so its lower edge
    // is about 1.95 m above the bottom of the picture, over the helmet.
    auto above_head = [](const obj8::Image& img) {
        return Count(img, 0.0f, 0.0f, 1.0f, 0.3f, Orange);
    };
    EXPECT_EQ(above_head(idle), 0);
    EXPECT_GT(above_head(identify), 40);
    auto beside_knees = [](const obj8::Image& img) {
        return Count(img, 0.0f, 0.55f, 1.0f, 0.85f, Orange);
    };
    EXPECT_GT(beside_knees(idle), 20) << "hanging wands";
    // Too fast: the wands held out low to both sides, none raised.
    obj8::Image slow = Render("Marshaller.obj", {1, 0, 2, 0, 20, 0, 0, 0, 0, 0, 1},
                              obj8::View::kMarshaller, 260, 278);
    EXPECT_EQ(above_head(slow), 0);
    // Columns 0 to 77 here and 182 to 259 below leave out the middle of the picture, so each side
    // must show a wand of its own.
    EXPECT_GT(Count(slow, 0.0f, 0.4f, 0.3f, 0.85f, Orange), 20) << "the wand on the left";
    EXPECT_GT(Count(slow, 0.7f, 0.4f, 1.0f, 0.85f, Orange), 20) << "the wand on the right";
}

TEST(Obj8Render, WritesThePngAndReportsAMissingObject) {
    std::filesystem::create_directories(ULVARON_TEST_TMP_DIR);
    std::string png = std::string(ULVARON_TEST_TMP_DIR) + "/obj8_front.png";
    std::string error;
    float values[obj8::kDgsValueCount] = {1, 1, 2, 2, 8, 65, 51, 50, 48, 1};
    ASSERT_TRUE(obj8::RenderObjectPng(Resource("SafedockT2-6m-pole.obj"), values,
                                      obj8::View::kFront, 120, 240, png, error))
        << error;
    obj8::Image back;
    ASSERT_TRUE(obj8::ReadPng(png, back, error)) << error;
    EXPECT_EQ(back.width, 120);
    EXPECT_EQ(back.height, 240);
    // The string is the one passed to the calls that succeeded, so the failing call has to fill it
    // itself for the file name to be found.
    EXPECT_FALSE(obj8::RenderObjectPng(Resource("Nothing.obj"), values, obj8::View::kFront, 120,
                                       240, png, error));
    EXPECT_NE(error.find("Nothing.obj"), std::string::npos) << error;
}

TEST(Obj8Render, DrawsWhatABrokenIndexTableAllows) {
    // One good triangle, one naming a vertex that does not exist, and a batch running past
    // the table: the fitted view is drawn from the good one.
    TempDir dir;
    // Vertices 0 to 2 exist. The table reads 0 1 2, then 0 1 7, and TRIS 0 12 asks for twelve
    // indices where there are six. Drawing it needs a check of each index against the vertex count
    // and of the batch against the table's length.
    const std::string obj = dir.Write("broken.obj",
                                      "I\n800\nOBJ\n\nPOINT_COUNTS 3 0 0 6\n"
                                      "VT 0 0 0 0 0 1 0 0\nVT 1 0 0 0 0 1 1 0\nVT 0 1 0 0 0 1 0 1\n"
                                      "IDX 0\nIDX 1\nIDX 2\nIDX 0\nIDX 1\nIDX 7\nTRIS 0 12\n");
    obj8::Image image;
    std::string error;
    const float values[obj8::kDgsValueCount] = {};
    ASSERT_TRUE(obj8::RenderObject(obj, values, obj8::View::kFront, 60, 60, image, error)) << error;
    EXPECT_EQ(image.width, 60);
}

}  // namespace
