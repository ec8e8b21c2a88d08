// Pictures of recorded drawing calls: their size, where each kind of call paints and in which
// colour, clipping to the area, the bitmap font, and the PNG file.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bitmap_font.h"
#include "png_io.h"
#include "sim_host.h"
#include "test_support.h"
#include "window_png.h"

namespace window_png {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// Rgb; moved elsewhere, failed colour comparisons would no longer use it. The int casts print the
// channels as numbers whatever type they are stored in.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace window_png

namespace {

using sim::DrawCall;
using window_png::Rgb;
namespace wp = window_png;
using Points = std::vector<std::pair<int, int>>;

// The corners are stored exactly as given, without sorting, so tests can hand the renderer
// reversed bounds. Screen y grows upwards, so an upright shape has top greater than bottom.
DrawCall Shape(DrawCall::Kind kind, int left, int top, int right, int bottom, int style = 0) {
    DrawCall c;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.right = right;
    c.bottom = bottom;
    c.style = style;
    return c;
}

// y is the baseline of the text, not its top or bottom: the glyph cells reach from y - 2 up to y +
// 7. Colour channels are fractions where 1 is full brightness, and the default is black.
DrawCall Text(int x, int y, const std::string& text, float r = 0, float g = 0, float b = 0) {
    DrawCall c;
    c.kind = DrawCall::kString;
    c.x = x;
    c.y = y;
    c.text = text;
    c.color[0] = r;
    c.color[1] = g;
    c.color[2] = b;
    return c;
}

// Style is 0 for both orientations, so the proportions of the bounds are what tells a vertical bar
// from a horizontal one: 20 wide and 100 high is vertical, 100 wide and 20 high is horizontal.
DrawCall Track(int left, int top, int right, int bottom, int min, int max, int value, int lit = 0) {
    DrawCall c = Shape(DrawCall::kTrack, left, top, right, bottom, 0);
    c.min = min;
    c.max = max;
    c.value = value;
    c.lit = lit;
    return c;
}

// Style 1 makes the button a radio button, where style 0 is a push button; value carries its on or
// off state.
DrawCall Radio(int left, int top, int right, int bottom, int value) {
    DrawCall c = Shape(DrawCall::kButton, left, top, right, bottom, 1);
    c.value = value;
    return c;
}

// The control window with a stand picked, as the toolkit and the list box draw it: main
// window, title, captions, radio buttons, a push button, the status line and the stand list.
std::vector<DrawCall> ControlWindow(int L, int T) {
    // (L, T) is the top left corner and the rest is an offset from it. With (50, 668), as the
    // tests below use it, the window covers x 50 to 300 and y 218 to 668, so the area (40, 678,
    // 310, 208) leaves a margin of 10 pixels on each side.
    std::vector<DrawCall> v;
    v.push_back(Shape(DrawCall::kWindow, L, T, L + 250, T - 450, sim::kMainWindowStyle));
    v.push_back(Text(L + 8, T - 13, "Ulvaron v3.0.0"));
    v.push_back(Text(L + 5, T - 33, "Marshaller"));
    v.push_back(Radio(L + 65, T - 20, L + 85, T - 40, 1));
    v.push_back(Text(L + 5, T - 53, "VDGS"));
    v.push_back(Radio(L + 65, T - 40, L + 85, T - 60, 0));
    v.push_back(Shape(DrawCall::kButton, L + 125, T - 40, L + 205, T - 60, 0));
    v.push_back(Text(L + 127, T - 53, "Move closer"));
    v.push_back(Text(L + 5, T - 73, "A1 @ XUDF"));
    // Bounds of the list with its scroll bar. The bar takes the rightmost 20 pixels, and rows are
    // 12 pixels high, counted down from t.
    int l = L + 5, t = T - 90, r = L + 245, b = T - 440;
    // Bottom and top are passed in swapped places here and for the track below, so these pictures
    // also depend on the renderer sorting the corners.
    v.push_back(Shape(DrawCall::kWindow, l, b, r - 20, t, 5));
    v.push_back(Track(r - 20, b, r, t, 0, 3, 3));
    // The baseline sits 2 pixels above the bottom of the row. The text cell then spans t - 12 to t
    // - 3, inside the first row.
    v.push_back(Text(l, t - 12 + 2, "Automatic"));
    // Darkens the second row before its text is added. The order matters: a box placed after the
    // text would halve the colour of the letters too.
    v.push_back(Shape(DrawCall::kDarkBox, l, t - 12, r - 20, t - 24));
    v.push_back(Text(l, t - 24 + 2, "V A1"));
    v.push_back(Text(l, t - 36 + 2, "M B2"));
    return v;
}

// A rendered area, read by global screen coordinates (y up): pixel (x, y) is column
// x - left and row top - 1 - y of the picture.
struct Picture {
    // The area has to be one that RenderWindow accepts. For a rejected area it returns no pixels,
    // and At would then read past the end of an empty vector.
    Picture(const std::vector<DrawCall>& calls, int left, int top, int right, int bottom)
        : left(left),
          top(top),
          width(right - left),
          height(top - bottom),
          pixels(RenderWindow(calls, left, top, right, bottom)) {}

    // Coordinates are not checked: x must lie in left to left + width - 1 and y in top - height to
    // top - 1. For an area with left 0, top 220 and width 140, the pixel (20, 199) is row 20,
    // column 20, so its bytes start at (20 * 140 + 20) * 4 = 11280. Alpha is left out.
    Rgb At(int x, int y) const {
        size_t i = (static_cast<size_t>(top - 1 - y) * width + (x - left)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Tells painted from untouched by colour alone, so a shape drawn in the background colour
    // would count as not painted.
    bool Painted(int x, int y) const { return At(x, y) != wp::kBackground; }

    int left, top, width, height;
    // Four bytes a pixel in the order red, green, blue, alpha, with the top row of the screen
    // first.
    std::vector<unsigned char> pixels;
};

// --- The area --------------------------------------------------------------------------

struct AreaCase {
    // Left and bottom belong to the area, right and top lie just past it. Since y grows upwards, a
    // usable area has top greater than bottom.
    int left, top, right, bottom;
};
void PrintTo(const AreaCase& a, std::ostream* os) {
    *os << "(" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom << ")";
}

class WindowPngArea : public ::testing::TestWithParam<AreaCase> {};

// Renders no calls at all, so the background must fill the whole buffer with alpha 255. The size
// is asserted first because the loop reads four bytes at a time and relies on complete pixels.
TEST_P(WindowPngArea, PictureHasTheRequestedSizeAndIsOpaque) {
    const AreaCase& a = GetParam();
    std::vector<unsigned char> px = RenderWindow({}, a.left, a.top, a.right, a.bottom);
    size_t w = a.right - a.left, h = a.top - a.bottom;
    ASSERT_EQ(px.size(), w * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        ASSERT_EQ((Rgb{px[i], px[i + 1], px[i + 2]}), wp::kBackground);
        ASSERT_EQ(px[i + 3], 255);
    }
}

// The areas are an ordinary one, one with negative coordinates around the origin, a single pixel,
// and a row exactly kMaxPictureSide wide, which shows that the limit itself is still allowed.
INSTANTIATE_TEST_SUITE_P(Areas, WindowPngArea,
                         ::testing::Values(AreaCase{0, 20, 30, 0}, AreaCase{-50, 10, 50, -30},
                                           AreaCase{5, 6, 6, 5},
                                           AreaCase{0, 1, wp::kMaxPictureSide, 0}));

TEST(WindowPngBadArea, EmptyInvertedOrOversizedAreaGivesNoPictureAndNoFile) {
    // File names are appended directly to path(), here and in the file tests below, so it has to
    // end with a separator.
    TempDir dir;
    // In order: no width, no height, left beyond right, bottom above top, one pixel over the size
    // limit, and a span that does not fit an int. For the last, INT_MAX - INT_MIN would be
    // 4294967295, so a plain int subtraction cannot be used to check it.
    const AreaCase bad[] = {{0, 10, 0, 0},
                            {0, 10, 10, 10},
                            {10, 10, 0, 0},
                            {0, 0, 10, 10},
                            {0, 1, wp::kMaxPictureSide + 1, 0},
                            {INT_MIN, INT_MAX, INT_MAX, INT_MIN}};
    for (const AreaCase& a : bad) {
        SCOPED_TRACE(::testing::Message()
                     << a.left << " " << a.top << " " << a.right << " " << a.bottom);
        EXPECT_TRUE(RenderWindow({}, a.left, a.top, a.right, a.bottom).empty());
        std::string error;
        // Writing must refuse the same areas as rendering, give a reason, and do so before a file
        // is created, so that no empty or partial picture is left behind.
        EXPECT_FALSE(
            WriteWindowPng({}, a.left, a.top, a.right, a.bottom, dir.path() + "bad.png", error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "bad.png"));
    }
}

// --- The main window -------------------------------------------------------------------

// A main window from x 20 to 120 and y 60 to 200, in an area with a margin around it.
class WindowPngMainWindow : public ::testing::Test {
  protected:
    // The area given to pic leaves 20 pixels on all four sides, which gives the tests room to look
    // for paint outside the window.
    static constexpr int l = 20, t = 200, r = 120, b = 60;
    Picture pic{{Shape(DrawCall::kWindow, l, t, r, b, sim::kMainWindowStyle)}, 0, 220, 140, 40};
};

// The title bar takes the rows t - kTitleBarHeight to t - 1, its top row being border, hence the
// first probe at t - 2. The body probes at l + 1 and r - 2 are the first columns inside the
// one-pixel border.
TEST_F(WindowPngMainWindow, TitleBarAndBodyAreWhereTheBoundsSay) {
    const int x = l + 30;  // away from the close box
    EXPECT_EQ(pic.At(x, t - 2), wp::kTitleBar);
    EXPECT_EQ(pic.At(x, t - wp::kTitleBarHeight), wp::kTitleBar);
    EXPECT_EQ(pic.At(x, t - wp::kTitleBarHeight - 2), wp::kWindowBody);
    EXPECT_EQ(pic.At(x, (t + b) / 2), wp::kWindowBody);
    EXPECT_EQ(pic.At(x, b + 1), wp::kWindowBody);
    EXPECT_EQ(pic.At(l + 1, (t + b) / 2), wp::kWindowBody);
    EXPECT_EQ(pic.At(r - 2, (t + b) / 2), wp::kWindowBody);
}

// Bounds are half open: the window owns column l and row b, but its last column is r - 1 and its
// top row t - 1. With r = 120 the border is at x 119, and x 120 must stay background.
TEST_F(WindowPngMainWindow, LighterBorderOnItsEdgesAndNothingOutside) {
    for (auto [x, y] :
         Points{{l, b}, {r - 1, b}, {l, t - 1}, {r - 1, t - 1}, {l, 100}, {70, t - 1}})
        EXPECT_EQ(pic.At(x, y), wp::kWindowBorder) << x << ", " << y;
    // Checks the rows and columns directly next to the window along the full picture, so a shape
    // one pixel too large is caught on whichever side it grows.
    for (int x = 0; x < 140; ++x) {
        EXPECT_FALSE(pic.Painted(x, t)) << x;
        EXPECT_FALSE(pic.Painted(x, b - 1)) << x;
    }
    for (int y = 40; y < 220; ++y) {
        EXPECT_FALSE(pic.Painted(l - 1, y)) << y;
        EXPECT_FALSE(pic.Painted(r, y)) << y;
    }
}

TEST_F(WindowPngMainWindow, CloseBoxAtTheTopRight) {
    int marks_right = 0, marks_left = 0;
    // Counts the close mark's pixels over the title bar, split at 20 columns from the right edge.
    // The left count has to be zero, since a mark drawn at both ends would satisfy the right count
    // alone.
    for (int y = t - wp::kTitleBarHeight; y < t; ++y)
        for (int x = l; x < r; ++x)
            if (pic.At(x, y) == wp::kCloseMark) ++(x >= r - 20 ? marks_right : marks_left);
    EXPECT_GT(marks_right, 0);
    EXPECT_EQ(marks_left, 0);
}

// The first call swaps top and bottom, the second left and right, so the sorting of each axis is
// tested on its own. Comparing whole buffers also covers the title bar and close box, which must
// not end up at the wrong end.
TEST_F(WindowPngMainWindow, CornersInEitherOrderDrawTheSame) {
    for (DrawCall c : {Shape(DrawCall::kWindow, l, b, r, t, sim::kMainWindowStyle),
                       Shape(DrawCall::kWindow, r, t, l, b, sim::kMainWindowStyle)})
        EXPECT_EQ(Picture({c}, 0, 220, 140, 40).pixels, pic.pixels);
}

// --- Every shape ------------------------------------------------------------------------

struct ShapeCase {
    // Becomes part of the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P, so
    // it must be unique in the list and made of letters, digits or underscores.
    const char* name;
    DrawCall call;
    Rgb centre;  // expected at the middle of the bounds
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class WindowPngShapes : public ::testing::TestWithParam<ShapeCase> {};

// Bounds (30, 90, 70, 50), or a 20-pixel bar for tracks, in the area (0, 120, 100, 0).
TEST_P(WindowPngShapes, PaintsItsCentreAndNothingOutsideItsBounds) {
    // The scan for stray paint uses the call's own corners as limits, so the cases must give them
    // in order, left below right and bottom below top. Reversed corners would make the test take
    // every pixel for an outside one.
    const DrawCall& c = GetParam().call;
    Picture pic({c}, 0, 120, 100, 0);
    EXPECT_EQ(pic.At((c.left + c.right) / 2, (c.top + c.bottom) / 2), GetParam().centre);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 100; ++x)
            if (x < c.left || x >= c.right || y < c.bottom || y >= c.top) {
                ASSERT_FALSE(pic.Painted(x, y)) << x << ", " << y;
            }
}

// Both tracks have their thumb at an end, the vertical one at its maximum and the horizontal one
// at its minimum. The middle then shows the trough; a value near halfway would put the thumb on
// the tested pixel.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowPngShapes,
    ::testing::Values(
        ShapeCase{"MainWindow", Shape(DrawCall::kWindow, 30, 90, 70, 50, sim::kMainWindowStyle),
                  wp::kWindowBody},
        ShapeCase{"ListView", Shape(DrawCall::kWindow, 30, 90, 70, 50, 5), wp::kListPanel},
        ShapeCase{"OtherWindowStyle", Shape(DrawCall::kWindow, 30, 90, 70, 50, 3), wp::kPanel},
        ShapeCase{"VerticalTrack", Track(40, 110, 60, 10, 0, 10, 10), wp::kTrough},
        ShapeCase{"HorizontalTrack", Track(0, 60, 100, 40, 0, 10, 0), wp::kTrough},
        ShapeCase{"PushButton", Shape(DrawCall::kButton, 30, 60, 70, 40, 0), wp::kButtonFace},
        ShapeCase{"RadioOff", Radio(30, 90, 70, 50, 0), wp::kRadioInside},
        ShapeCase{"RadioOn", Radio(30, 90, 70, 50, 1), wp::kRadioDot}),
    [](const auto& info) { return std::string(info.param.name); });

// Shapes smaller than their pieces (title bar, close box, arrow buttons, thumb, circle) are
// cut at their bounds.
TEST(WindowPngShapesTiny, PiecesLargerThanTheShapeAreCutAtItsBounds) {
    // For example, the upright tracks are 6 wide and 12 high, shorter than a single 16-pixel arrow
    // button, and the radio button is 8 pixels across for a circle of 12. The tracks use both ends
    // of their range so that the thumb is pushed against either edge.
    const DrawCall tiny[] = {Shape(DrawCall::kWindow, 45, 54, 57, 46, sim::kMainWindowStyle),
                             Track(47, 56, 53, 44, 0, 4, 4),
                             Track(47, 56, 53, 44, 0, 4, 0),
                             Track(44, 53, 56, 47, 0, 4, 4),
                             Radio(46, 54, 54, 46, 1),
                             Shape(DrawCall::kButton, 48, 52, 51, 49, 0)};
    for (const DrawCall& c : tiny) {
        Picture pic({c}, 0, 100, 100, 0);
        int inside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                bool in = x >= c.left && x < c.right && y >= c.bottom && y < c.top;
                inside += in && pic.Painted(x, y);
                if (!in) {
                    ASSERT_FALSE(pic.Painted(x, y))
                        << "kind " << c.kind << " at " << x << ", " << y;
                }
            }
        // Without this, a renderer that dropped small shapes altogether would pass, as it would
        // paint nothing outside them.
        EXPECT_GT(inside, 0) << "kind " << c.kind;
    }
}

// The points are two opposite corners, the left edge and the top edge. The list is then probed one
// pixel further in, at (31, 51) and (68, 88), to show that its border is one pixel thick.
TEST(WindowPngPanels, ListViewAndOtherStylesHaveTheirBorders) {
    Picture list({Shape(DrawCall::kWindow, 30, 90, 70, 50, 5)}, 0, 120, 100, 0);
    Picture other({Shape(DrawCall::kWindow, 30, 90, 70, 50, 2)}, 0, 120, 100, 0);
    for (auto [x, y] : Points{{30, 50}, {69, 89}, {30, 70}, {50, 89}}) {
        EXPECT_EQ(list.At(x, y), wp::kListBorder) << x << ", " << y;
        EXPECT_EQ(other.At(x, y), wp::kPanelBorder) << x << ", " << y;
    }
    EXPECT_EQ(list.At(31, 51), wp::kListPanel);
    EXPECT_EQ(list.At(68, 88), wp::kListPanel);
}

// The two windows overlap in x 40 to 59, and (50, 50) lies in that strip. Drawing them in both
// orders shows that the place in the list decides, not the kind or style of the window.
TEST(WindowPngOrder, LaterCallsPaintOverEarlierOnes) {
    DrawCall list = Shape(DrawCall::kWindow, 10, 90, 60, 10, 5);
    DrawCall main = Shape(DrawCall::kWindow, 40, 90, 100, 10, sim::kMainWindowStyle);
    EXPECT_EQ(Picture({list, main}, 0, 100, 110, 0).At(50, 50), wp::kWindowBody);
    EXPECT_EQ(Picture({main, list}, 0, 100, 110, 0).At(50, 50), wp::kListPanel);
    // Text after a dark box keeps its colour: the list's current row.
    Picture row(
        {list, Shape(DrawCall::kDarkBox, 10, 62, 60, 50), Text(10, 52, "I", 0.2f, 0.4f, 0.6f)}, 0,
        100, 110, 0);
    // The pixel is in the stem of the I, on the baseline. 0.2, 0.4 and 0.6 of 255 are 51, 102 and
    // 153; a box applied after the text would leave about half of that.
    EXPECT_EQ(row.At(13, 52), (Rgb{51, 102, 153}));
}

// --- The dark box ----------------------------------------------------------------------

// A list panel covering the area, with a dark box over one 12-pixel row.
class WindowPngDarkBox : public ::testing::Test {
  protected:
    // The text lies inside the row that gets darkened: its cells cover x 4 to 17 and y 50 to 59.
    // The comparison therefore covers glyph pixels as well as plain panel.
    std::vector<DrawCall> base{Shape(DrawCall::kWindow, 0, 100, 100, 0, 5),
                               Text(4, 52, "Wg", 1, 0.5f, 0)};
    // Adds the box to a copy of base, so one box never darkens the picture of the next.
    Picture Render(const DrawCall& box) {
        std::vector<DrawCall> calls = base;
        calls.push_back(box);
        return Picture(calls, 0, 100, 100, 0);
    }
};

TEST_F(WindowPngDarkBox, HalvesTheBrightnessOfExactlyItsPixels) {
    Picture plain(base, 0, 100, 100, 0);
    // The same box twice, the second time with both pairs of corners reversed; both must darken
    // the same pixels.
    for (const DrawCall& box :
         {Shape(DrawCall::kDarkBox, 2, 62, 60, 50), Shape(DrawCall::kDarkBox, 60, 50, 2, 62)}) {
        Picture dark = Render(box);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                Rgb p = plain.At(x, y), d = dark.At(x, y);
                bool inside = x >= 2 && x < 60 && y >= 50 && y < 62;
                if (!inside) {
                    ASSERT_EQ(d, p) << x << ", " << y;
                    continue;
                }
                // The tolerance of 1 accepts either rounding of an odd channel: 255 may become 127
                // or 128. Pixels outside the box get no such allowance and must be unchanged.
                ASSERT_NEAR(d.r, p.r / 2.0, 1.0) << x << ", " << y;
                ASSERT_NEAR(d.g, p.g / 2.0, 1.0) << x << ", " << y;
                ASSERT_NEAR(d.b, p.b / 2.0, 1.0) << x << ", " << y;
            }
    }
}

// --- Strings ---------------------------------------------------------------------------

struct ColourCase {
    float in[3];
    // Channels are scaled by 255, rounded to the nearest and limited to 0 to 255. So 0.5 gives
    // 127.5 and then 128, 0.25 gives 63.75 and then 64, while 2 ends at 255 and -1 at 0.
    Rgb out;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.in[0] << " " << c.in[1] << " " << c.in[2];
}

class WindowPngString : public ::testing::TestWithParam<ColourCase> {};

// Each byte's cell is 7 pixels wide from x + 7i and spans y - 2 to y + 8; cell row 0 is the
// screen row y + 7. Glyph pixels are exactly the font's, in the string's colour.
TEST_P(WindowPngString, GlyphPixelsFillTheirCellsInTheStringColour) {
    const ColourCase& cc = GetParam();
    // The last byte is not printable and stands for the bytes drawn as a box. The seven cells take
    // 49 pixels, x 20 to 68, leaving background on both sides in the picture.
    const std::string text = "Hg@_(V\x01";
    const int x0 = 20, y0 = 30;
    Picture pic({Text(x0, y0, text, cc.in[0], cc.in[1], cc.in[2])}, 0, 60, 90, 0);
    int glyph_pixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x) {
            // Must be known before the font is asked: outside the cells (x - x0) / 7 could index
            // before the start or past the end of the text. The && below keeps that lookup from
            // running there.
            bool in_cell =
                x >= x0 && x < x0 + 7 * static_cast<int>(text.size()) && y >= y0 - 2 && y < y0 + 8;
            // Works back from a screen pixel to a font cell. At (35, 30), x is 15 pixels into the
            // text, which gives byte 2, the @, in column 1, and row 30 + 7 - 30 = 7, the baseline
            // row.
            bool set =
                in_cell && bitmap_font::CellPixel(static_cast<unsigned char>(text[(x - x0) / 7]),
                                                  (x - x0) % 7, y0 + 7 - y);
            glyph_pixels += set;
            ASSERT_EQ(pic.At(x, y), set ? cc.out : wp::kBackground) << x << ", " << y;
        }
    // Guards against a blank font, with which the comparison above would hold for an empty
    // picture.
    EXPECT_GT(glyph_pixels, 60);
}

INSTANTIATE_TEST_SUITE_P(Colours, WindowPngString,
                         ::testing::Values(ColourCase{{1, 0.5f, 0.25f}, {255, 128, 64}},
                                           ColourCase{{0, 0, 0}, {0, 0, 0}},
                                           ColourCase{{2, -1, 1}, {255, 0, 255}}));

// Where glyphs sit against the baseline, independent of the font table.
TEST(WindowPngGlyphPlace, CapitalsStandOnTheBaselineAndDescendersHangBelow) {
    // The expected places are written out here rather than read from CellPixel, so a glyph shifted
    // in the font table is noticed, which the test above could not do.
    const int x0 = 10, y0 = 20;
    Picture pic({Text(x0, y0, "Hgp", 1, 1, 1)}, 0, 40, 40, 0);
    auto white = [&](int x, int y) { return pic.At(x, y) == Rgb{255, 255, 255}; };
    // H: its left stem is column x + 1 from the baseline y up to y + 6.
    for (int y = y0; y <= y0 + 6; ++y) EXPECT_TRUE(white(x0 + 1, y)) << y;
    EXPECT_FALSE(white(x0 + 1, y0 - 1));
    EXPECT_FALSE(white(x0 + 1, y0 + 7));
    for (int y = y0 - 2; y < y0 + 8; ++y) {
        EXPECT_FALSE(white(x0, y)) << y;      // blank first column of the cell
        EXPECT_FALSE(white(x0 + 6, y)) << y;  // blank last column
    }
    // g and p, the next cells, reach down to y - 2.
    for (int cell : {1, 2}) {
        bool low = false;
        for (int x = x0 + 7 * cell; x < x0 + 7 * cell + 7; ++x) low |= white(x, y0 - 2);
        EXPECT_TRUE(low) << cell;
    }
}

TEST(WindowPngGlyphPlace, TextCutAtTheAreaEdgesStillPlacesItsGlyphs) {
    // The same string seen whole and through a window cutting it at both sides and below.
    std::vector<DrawCall> calls{Text(-40, 3, "Beacon off or not on ground", 1, 1, 0)};
    // The whole picture holds all 27 cells, x -40 to 148. The part starts 20 pixels into the text,
    // at the last column of the third cell, and ends after two columns of the fifteenth, so glyphs
    // must be cut by column rather than dropped when partly out of view.
    Picture whole(calls, -50, 20, 200, -10);
    Picture part(calls, -20, 12, 60, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = -20; x < 60; ++x) ASSERT_EQ(part.At(x, y), whole.At(x, y)) << x << ", " << y;
    // Nothing past the end of the screen's coordinates.
    Picture far(
        {Text(INT_MAX - 10, INT_MAX - 4, "Far", 1, 1, 1), Text(INT_MIN, INT_MIN, "Far", 1, 1, 1)},
        0, 10, 10, 0);
    // Both strings have cells beyond the range of int: the third glyph of the first would start at
    // INT_MAX + 4, and the lowest row of the second lies at INT_MIN - 2. Neither may appear in
    // this area near the origin.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_FALSE(far.Painted(x, y));
}

// --- Radio buttons ---------------------------------------------------------------------

struct RadioCase {
    int value;
    Rgb centre;
};
void PrintTo(const RadioCase& c, std::ostream* os) { *os << "value " << c.value; }

class WindowPngRadio : public ::testing::TestWithParam<RadioCase> {};

// With an even diameter the centre falls between pixels, so the four around the corner point (50,
// 50) are all tested as the middle.
TEST_P(WindowPngRadio, TwelvePixelCircleFilledOnlyWhenOn) {
    // 20 x 20 bounds around the point (50, 50).
    Picture pic({Radio(40, 60, 60, 40, GetParam().value)}, 0, 100, 100, 0);
    for (auto [x, y] : Points{{49, 49}, {50, 49}, {49, 50}, {50, 50}})
        EXPECT_EQ(pic.At(x, y), GetParam().centre);
    // Painted from 44 to 55 through the middle, across and down.
    std::vector<int> across, down;
    // Positions are collected in rising order. Twelve of them running from 44 to 55 leave no room
    // for a gap, so the size and the two ends together prove an unbroken line. The sizes are
    // asserted first because front and back need a vector that is not empty.
    for (int i = 0; i < 100; ++i) {
        if (pic.Painted(i, 50)) across.push_back(i);
        if (pic.Painted(50, i)) down.push_back(i);
    }
    ASSERT_EQ(across.size(), size_t(wp::kRadioDiameter));
    ASSERT_EQ(down.size(), size_t(wp::kRadioDiameter));
    EXPECT_EQ(across.front(), 44);
    EXPECT_EQ(across.back(), 55);
    EXPECT_EQ(down.front(), 44);
    EXPECT_EQ(down.back(), 55);
}

// A value of 2 is drawn like 0: the dot stands for the value 1, not for any value other than zero.
INSTANTIATE_TEST_SUITE_P(States, WindowPngRadio,
                         ::testing::Values(RadioCase{1, wp::kRadioDot},
                                           RadioCase{0, wp::kRadioInside},
                                           RadioCase{2, wp::kRadioInside}));

// --- Scroll bars -----------------------------------------------------------------------

enum class End {
    kLow,
    kMiddle,
    kHigh
};  // bottom or left, middle, top or right

// lit changes the colour of the thumb, not its place, so end depends on min, max and value alone.
struct TrackCase {
    const char* name;
    int min, max, value, lit;
    End end;
};
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

// A vertical bar 20 wide and 200 high and a horizontal one 200 wide and 20 high.
class WindowPngTrack : public ::testing::TestWithParam<TrackCase> {
  protected:
    // Both bars are 200 pixels long. ThumbSpan and ExpectAt rely on that by counting positions
    // from 0 to 199 along either bar; another length needs changes in both.
    static constexpr int l = 100, t = 300, r = 120, b = 100;    // vertical
    static constexpr int hl = 100, ht = 30, hr = 300, hb = 10;  // horizontal

    // The first and last coordinate along the bar where the thumb's face shows, on a line
    // through the bar 2 pixels in from its side.
    static std::pair<int, int> ThumbSpan(const Picture& pic, bool vertical, Rgb face) {
        // Starting with first above last marks "nothing found": if the colour does not occur,
        // first stays INT_MAX. ExpectAt rejects such a span, and the test uses it to show that the
        // other thumb colour is absent.
        int first = INT_MAX, last = INT_MIN;
        for (int i = 0; i < 200; ++i) {
            Rgb p = vertical ? pic.At(l + 2, b + i) : pic.At(hl + i, hb + 2);
            if (p == face) first = std::min(first, i), last = std::max(last, i);
        }
        return {first, last};
    }
    // Positions count from the bottom or left end. At the low end the thumb must start after the
    // 16-pixel button; at the high end it must stop before position 184. The checks bound the
    // visible face rather than fixing its exact length, as the thumb may have edges in another
    // colour.
    static void ExpectAt(std::pair<int, int> span, End end) {
        ASSERT_LE(span.first, span.second) << "no thumb";
        const int button = wp::kArrowButtonSize, thumb = wp::kThumbLength;
        switch (end) {
            case End::kLow:
                EXPECT_GE(span.first, button);
                EXPECT_LT(span.second, button + thumb);
                break;
            case End::kHigh:
                EXPECT_GE(span.first, 200 - button - thumb);
                EXPECT_LT(span.second, 200 - button);
                break;
            case End::kMiddle: EXPECT_NEAR((span.first + span.second) / 2.0, 100, 3); break;
        }
    }
};

TEST_P(WindowPngTrack, ThumbFollowsTheValueWithMaxAtTheTop) {
    const TrackCase& c = GetParam();
    Rgb face = c.lit ? wp::kThumbLit : wp::kThumb;
    Rgb other = c.lit ? wp::kThumb : wp::kThumbLit;

    Picture vertical({Track(l, t, r, b, c.min, c.max, c.value, c.lit)}, 90, 310, 130, 90);
    ExpectAt(ThumbSpan(vertical, true, face), c.end);
    // The thumb must not show any of the other colour on this line, so a lit bar cannot pass by
    // drawing both.
    EXPECT_EQ(ThumbSpan(vertical, true, other).first, INT_MAX);

    Picture horizontal({Track(hl, ht, hr, hb, c.min, c.max, c.value, c.lit)}, 90, 40, 310, 0);
    ExpectAt(ThumbSpan(horizontal, false, face), c.end);
}

// Halfway in the negative range is (-1 + 6) / (4 + 6) = 0.5. Values outside the range stop at the
// nearer end: 25 in 0 to 10 is at the top, -7 in 2 to 10 at the bottom. An empty range has no
// proportion to compute, as max - min is 0, and puts the thumb at the high end.
INSTANTIATE_TEST_SUITE_P(Values, WindowPngTrack,
                         ::testing::Values(TrackCase{"ValueMax", 0, 10, 10, 0, End::kHigh},
                                           TrackCase{"ValueMin", 0, 10, 0, 0, End::kLow},
                                           TrackCase{"Halfway", 0, 10, 5, 0, End::kMiddle},
                                           TrackCase{"LitAtMax", 0, 3, 3, 1, End::kHigh},
                                           TrackCase{"LitAtMin", 0, 3, 0, 1, End::kLow},
                                           TrackCase{"NegativeRangeHalfway", -6, 4, -1, 0,
                                                     End::kMiddle},
                                           TrackCase{"EmptyRange", 0, 0, 0, 0, End::kHigh},
                                           TrackCase{"AboveMax", 0, 10, 25, 0, End::kHigh},
                                           TrackCase{"BelowMin", 2, 10, -7, 0, End::kLow}),
                         [](const auto& info) { return std::string(info.param.name); });

// The arrow in each 16-pixel end button points away from the middle of the bar.
TEST(WindowPngTrackButtons, ArrowsPointUpAtTheTopAndDownAtTheBottom) {
    Picture pic({Track(100, 300, 120, 100, 0, 10, 5)}, 90, 310, 130, 90);
    // Width in pixels of the arrow's colour on each row of the button from y0 to y1.
    auto widths = [&](int y0, int y1) {
        // Rows without the arrow's colour are skipped, so the first entry is the arrow's lowest
        // row and the last its highest, wherever it sits in the button.
        std::vector<int> w;
        for (int y = y0; y < y1; ++y) {
            int n = 0;
            for (int x = 100; x < 120; ++x) n += pic.At(x, y) == wp::kArrow;
            if (n) w.push_back(n);
        }
        return w;  // bottom row first
    };
    std::vector<int> top = widths(300 - wp::kArrowButtonSize, 300),
                     bottom = widths(100, 100 + wp::kArrowButtonSize);
    // At least two rows are needed for a direction: with one, front and back would be the same
    // element.
    ASSERT_GE(top.size(), 2u);
    ASSERT_GE(bottom.size(), 2u);
    EXPECT_GT(top.front(), top.back());        // widest at its bottom: pointing up
    EXPECT_LT(bottom.front(), bottom.back());  // widest at its top: pointing down
}

// --- Clipping --------------------------------------------------------------------------

// Any part of the screen renders as the same part of a picture of the whole.
TEST(WindowPngClip, PartOfTheScreenIsTheSameAsThatPartOfTheWhole) {
    // The views after the first cut through the window at different places: its top left, the
    // upper part of the list, the bottom right corner with the end of the scroll bar, and the
    // single pixel (100, 574), inside the text of the first list row.
    std::vector<DrawCall> calls = ControlWindow(50, 668);
    Picture whole(calls, 40, 678, 310, 208);
    const AreaCase views[] = {{40, 678, 310, 208},
                              {45, 670, 160, 560},
                              {150, 600, 300, 500},
                              {290, 300, 305, 209},
                              {100, 575, 101, 574}};
    for (const AreaCase& a : views) {
        Picture part(calls, a.left, a.top, a.right, a.bottom);
        for (int y = a.bottom; y < a.top; ++y)
            for (int x = a.left; x < a.right; ++x)
                ASSERT_EQ(part.At(x, y), whole.At(x, y))
                    << x << ", " << y << " in " << a.left << " " << a.top;
    }
}

// The width and height of this window do not fit an int, so the renderer must clip without
// computing them as one. Its title bar and borders are far away, which leaves plain body in the
// area.
TEST(WindowPngClip, ShapesReachingTheEndsOfTheCoordinatesFillTheArea) {
    Picture pic(
        {Shape(DrawCall::kWindow, INT_MIN, INT_MAX, INT_MAX, INT_MIN, sim::kMainWindowStyle),
         Shape(DrawCall::kDarkBox, INT_MIN, INT_MAX, INT_MAX, 5)},
        0, 10, 10, 0);
    // Integer division rounds down, and the comparison below is exact, so unlike the dark box test
    // this one allows no other rounding. The box's bottom is 5, which darkens rows 5 to 9 and
    // leaves 0 to 4 alone.
    Rgb half{wp::kWindowBody.r / 2, wp::kWindowBody.g / 2, wp::kWindowBody.b / 2};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(pic.At(x, y), y >= 5 ? half : wp::kWindowBody) << x << ", " << y;
}

// --- The font --------------------------------------------------------------------------

TEST(WindowPngFont, EveryPrintableByteHasItsOwnGlyphWithBlankSides) {
    // Flattens a glyph into text, row after row from the top, so that glyphs can be compared and
    // kept in a set. Column col of row r is at r * kAdvance + col; the checks below write that
    // advance as 7.
    auto cell = [](unsigned char c) {
        std::string bits;
        for (int row = 0; row < bitmap_font::kCellHeight; ++row)
            for (int col = 0; col < bitmap_font::kAdvance; ++col)
                bits += bitmap_font::CellPixel(c, col, row) ? '#' : '.';
        return bits;
    };
    const std::string blank(bitmap_font::kCellHeight * bitmap_font::kAdvance, '.');
    EXPECT_EQ(cell(' '), blank);
    std::set<std::string> seen{blank, cell(0x01)};  // the box of unknown bytes counts as taken
    for (int c = 33; c <= 126; ++c) {
        std::string bits = cell(static_cast<unsigned char>(c));
        // insert reports false for a string already in the set. As the set starts with the blank
        // cell and the box, one check covers a missing glyph, an unknown one and a copy of an
        // earlier character.
        EXPECT_TRUE(seen.insert(bits).second) << "glyph of '" << char(c) << "' is blank or a copy";
        for (int row = 0; row < bitmap_font::kCellHeight; ++row) {
            EXPECT_EQ(bits[row * 7], '.') << char(c);
            EXPECT_EQ(bits[row * 7 + 6], '.') << char(c);
        }
    }
    // Samples from both sides of the printable range, including the bytes right next to it, 0x1f
    // and 0x7f; all must give the same box as 0x01.
    for (unsigned char c : {0x00, 0x1f, 0x7f, 0x80, 0xff}) EXPECT_EQ(cell(c), cell(0x01)) << int(c);
}

// Row 0 is the screen row y + 7, which makes row 7 the baseline itself and rows from 8 on the part
// that hangs below it.
TEST(WindowPngFont, OnlyDescendersUseTheRowsBelowTheBaseline) {
    auto below = [](unsigned char c) {
        for (int row = 8; row < bitmap_font::kCellHeight; ++row)
            for (int col = 0; col < bitmap_font::kAdvance; ++col)
                if (bitmap_font::CellPixel(c, col, row)) return true;
        return false;
    };
    for (char c : std::string("gpqy,;_")) EXPECT_TRUE(below(c)) << c;
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefhiklmnorstuvwxz()-:./'@#"))
        EXPECT_FALSE(below(c)) << c;
}

// --- The PNG file ----------------------------------------------------------------------

TEST(WindowPngFile, WritesAPngThatDecodesToTheSamePixels) {
    TempDir dir;
    std::vector<DrawCall> calls = ControlWindow(50, 668);
    const std::string path = dir.path() + "window.png";
    std::string error;
    ASSERT_TRUE(WriteWindowPng(calls, 40, 678, 310, 208, path, error)) << error;

    obj8::Image decoded;
    ASSERT_TRUE(obj8::ReadPng(path, decoded, error)) << error;
    // 310 - 40 columns and 678 - 208 rows.
    EXPECT_EQ(decoded.width, 270);
    EXPECT_EQ(decoded.height, 470);
    // Compared inside EXPECT_TRUE, so a mismatch among the 507600 bytes is reported as a plain
    // false without listing contents. Equality also shows that the file keeps the row order and
    // the alpha of the rendered buffer.
    EXPECT_TRUE(decoded.rgba == RenderWindow(calls, 40, 678, 310, 208));
}

TEST(WindowPngFile, FailsWithAnErrorInAFolderThatDoesNotExist) {
    TempDir dir;
    const std::string path = dir.path() + "missing/window.png";
    std::string error;
    // The picture itself is valid here, so the failure can come only from writing the file. The
    // message must name the path, and the missing folder must not be created along the way.
    EXPECT_FALSE(WriteWindowPng(ControlWindow(50, 668), 40, 678, 310, 208, path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "missing"));
}

}  // namespace
