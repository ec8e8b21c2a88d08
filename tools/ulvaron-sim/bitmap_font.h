// A small hand-made bitmap font for pictures of the simulator's windows: 5x7 glyphs for the
// printable ASCII bytes 32..126 in a 7x10 cell, the metrics of the simulator's basic font.
#pragma once

#include <cstdint>

namespace bitmap_font {

constexpr int kAdvance = 7;      // cell width: the pen moves this far per byte
constexpr int kCellHeight = 10;  // cell rows: 2 below the baseline, the baseline, 7 above
constexpr int kGlyphWidth = 5;
constexpr int kGlyphRows = 7;

// One glyph: 7 rows, top first, of 5 bits each; bit 4 is the leftmost column. A glyph that
// descends has its bottom two rows below the baseline (g, p, ...), the others end on it.
struct Glyph {
    std::uint8_t rows[kGlyphRows];
    bool descends;
};

// The glyph of a byte; bytes outside 32..126 get a small box.
const Glyph& GlyphOf(unsigned char c);

// Whether the pixel at `col` (0..6, from the cell's left) and `row` (0..9, from the cell's
// top) of c's cell is set. Row 7 is the baseline; the glyph's columns are 1..5, so every
// glyph has a blank column at each side. False outside the cell.
bool CellPixel(unsigned char c, int col, int row);

}  // namespace bitmap_font
