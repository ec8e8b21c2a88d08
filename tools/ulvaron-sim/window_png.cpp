#include "window_png.h"

#include "png_io.h"

#include <algorithm>
#include <cmath>

#include "bitmap_font.h"

using namespace window_png;

namespace {

// Screen rectangle [l, r) x [b, t); 64-bit so that wild coordinates cannot overflow.
struct Rect {
    long long l, b, r, t;
    long long width() const { return r - l; }
    long long height() const { return t - b; }
    Rect Inset(long long d) const { return {l + d, b + d, r - d, t - d}; }
    Rect Intersect(const Rect& o) const {
        return {std::max(l, o.l), std::max(b, o.b), std::min(r, o.r), std::min(t, o.t)};
    }
};

// A call's bounds with its corners in either order.
Rect BoundsOf(const sim::DrawCall& c) {
    return {std::min(c.left, c.right), std::min(c.bottom, c.top), std::max(c.left, c.right),
            std::max(c.bottom, c.top)};
}

// RGBA pixels of a screen area; every drawing operation is clipped to the area and to the
// current clip rectangle.
class Canvas {
  public:
    Canvas(int left, int top, int width, int height)
        : area_{left, static_cast<long long>(top) - height, static_cast<long long>(left) + width,
                top},
          clip_(area_),
          width_(width),
          pixels_(static_cast<size_t>(width) * height * 4) {
        Fill(area_, kBackground);
    }

    // Limits what follows to `r` (within the area), until the next call.
    void Clip(const Rect& r) { clip_ = r.Intersect(area_); }
    void Unclip() { clip_ = area_; }

    void Fill(const Rect& rect, Rgb c) {
        Each(rect, [&](unsigned char* p) { Set(p, c); });
    }
    void Pixel(long long x, long long y, Rgb c) { Fill({x, y, x + 1, y + 1}, c); }
    // A 1-pixel frame along the inside of `rect`.
    void Frame(const Rect& rect, Rgb c) {
        Fill({rect.l, rect.b, rect.r, rect.b + 1}, c);
        Fill({rect.l, rect.t - 1, rect.r, rect.t}, c);
        Fill({rect.l, rect.b, rect.l + 1, rect.t}, c);
        Fill({rect.r - 1, rect.b, rect.r, rect.t}, c);
    }
    // Halves the brightness, as black at 50 % alpha over it.
    void Darken(const Rect& rect) {
        Each(rect, [](unsigned char* p) {
            for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(p[i] / 2);
        });
    }
    // The pixels whose centres lie within `radius` of (cx, cy).
    void Disc(double cx, double cy, double radius, Rgb c) {
        Rect box{static_cast<long long>(std::floor(cx - radius)),
                 static_cast<long long>(std::floor(cy - radius)),
                 static_cast<long long>(std::ceil(cx + radius)),
                 static_cast<long long>(std::ceil(cy + radius))};
        Rect visible = box.Intersect(clip_);
        for (long long y = visible.b; y < visible.t; ++y)
            for (long long x = visible.l; x < visible.r; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius) Set(At(x, y), c);
            }
    }

    const Rect& clip() const { return clip_; }
    std::vector<unsigned char> Take() { return std::move(pixels_); }

  private:
    template <typename F>
    void Each(const Rect& rect, F f) {
        Rect visible = rect.Intersect(clip_);
        for (long long y = visible.b; y < visible.t; ++y)
            for (long long x = visible.l; x < visible.r; ++x) f(At(x, y));
    }
    // Screen pixel (x, y) inside the area: column x - left, row top - 1 - y (top row first).
    unsigned char* At(long long x, long long y) {
        size_t col = static_cast<size_t>(x - area_.l), row = static_cast<size_t>(area_.t - 1 - y);
        return &pixels_[(row * width_ + col) * 4];
    }
    static void Set(unsigned char* p, Rgb c) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }

    Rect area_, clip_;
    size_t width_;
    std::vector<unsigned char> pixels_;
};

Rgb Brighter(Rgb c, int amount) {
    auto up = [amount](unsigned char v) {
        return static_cast<unsigned char>(std::min(255, v + amount));
    };
    return {up(c.r), up(c.g), up(c.b)};
}

// A raised face: light top and left edges, dark bottom and right ones, and the corner pixels
// left out so that it reads as slightly rounded.
void RaisedBox(Canvas& cv, const Rect& r, Rgb face, Rgb light, Rgb shadow) {
    if (r.width() <= 0 || r.height() <= 0) return;
    cv.Fill(r, face);
    cv.Fill({r.l, r.t - 1, r.r, r.t}, light);
    cv.Fill({r.l, r.b, r.l + 1, r.t}, light);
    cv.Fill({r.l, r.b, r.r, r.b + 1}, shadow);
    cv.Fill({r.r - 1, r.b, r.r, r.t}, shadow);
    if (r.width() < 4 || r.height() < 4) return;
    cv.Fill({r.l + 1, r.t - 2, r.r - 1, r.t - 1}, Brighter(face, 24));
}

// An arrow of 4 rows (1, 3, 5, 7 pixels) pointing up, down, left or right, centred in `r`.
enum class Dir {
    kUp,
    kDown,
    kLeft,
    kRight
};
void Arrow(Canvas& cv, const Rect& r, Dir dir, Rgb c) {
    long long cx = r.l + (r.width() - 1) / 2, cy = r.b + (r.height() - 1) / 2;
    for (int i = 0; i < 4; ++i) {
        switch (dir) {
            case Dir::kUp: cv.Fill({cx - i, cy + 2 - i, cx + i + 1, cy + 3 - i}, c); break;
            case Dir::kDown: cv.Fill({cx - i, cy - 1 + i, cx + i + 1, cy + i}, c); break;
            case Dir::kLeft: cv.Fill({cx - 1 + i, cy - i, cx + i, cy + i + 1}, c); break;
            case Dir::kRight: cv.Fill({cx + 2 - i, cy - i, cx + 3 - i, cy + i + 1}, c); break;
        }
    }
}

void MainWindow(Canvas& cv, const Rect& r) {
    cv.Fill(r, kWindowBorder);
    cv.Fill(r.Inset(1), kWindowBody);
    // The title bar inside the border, down to kTitleBarHeight rows from the top edge, with a
    // border-coloured line under it.
    Rect bar{r.l + 1, r.t - kTitleBarHeight, r.r - 1, r.t - 1};
    cv.Fill(bar, kTitleBar);
    cv.Fill({r.l + 1, r.t - kTitleBarHeight - 1, r.r - 1, r.t - kTitleBarHeight}, kWindowBorder);
    // The close box: 11 pixels square in the top-right corner inside the border, where the
    // toolkit takes a press as a click on it.
    Rect box{r.r - 13, r.t - 13, r.r - 2, r.t - 2};
    cv.Fill(box, kCloseBox);
    cv.Frame(box, kWindowBorder);
    for (int i = 0; i < 7; ++i) {
        cv.Pixel(box.l + 2 + i, box.t - 3 - i, kCloseMark);
        cv.Pixel(box.l + 2 + i, box.b + 2 + i, kCloseMark);
    }
}

void DrawWindow(Canvas& cv, const sim::DrawCall& c, const Rect& r) {
    if (c.style == sim::kMainWindowStyle) {
        MainWindow(cv, r);
    } else if (c.style == 5) {  // list view
        cv.Fill(r, kListBorder);
        cv.Fill(r.Inset(1), kListPanel);
    } else {
        cv.Fill(r, kPanelBorder);
        cv.Fill(r.Inset(1), kPanel);
    }
}

// Where the thumb goes along the free length: 0 at value == min, 1 at value == max (also
// when the range is empty, as an empty list shows its top).
double ThumbFraction(const sim::DrawCall& c) {
    if (c.max == c.min) return 1.0;
    double f = (static_cast<double>(c.value) - c.min) / (static_cast<double>(c.max) - c.min);
    return std::clamp(f, 0.0, 1.0);
}

void DrawTrack(Canvas& cv, const sim::DrawCall& c, const Rect& r) {
    bool vertical = r.height() > r.width();
    long long length = vertical ? r.height() : r.width();
    cv.Fill(r, kTrackEdge);
    cv.Fill(r.Inset(1), kTrough);

    // Buttons at both ends for a scroll bar, each at most half of the bar.
    long long button = c.style == 0 ? std::min<long long>(kArrowButtonSize, length / 2) : 0;
    if (button > 0) {
        Rect high =
            vertical ? Rect{r.l, r.t - button, r.r, r.t} : Rect{r.r - button, r.b, r.r, r.t};
        Rect low = vertical ? Rect{r.l, r.b, r.r, r.b + button} : Rect{r.l, r.b, r.l + button, r.t};
        for (const Rect& b : {high, low}) {
            cv.Fill(b, kTrackEdge);
            RaisedBox(cv, b.Inset(1), kArrowButton, Brighter(kArrowButton, 40), kTrough);
        }
        Arrow(cv, high.Inset(1), vertical ? Dir::kUp : Dir::kRight, kArrow);
        Arrow(cv, low.Inset(1), vertical ? Dir::kDown : Dir::kLeft, kArrow);
    }

    long long free = length - 2 * button;
    if (free <= 0) return;
    long long thumb = std::min<long long>(kThumbLength, free);
    long long start = button + std::llround(ThumbFraction(c) * static_cast<double>(free - thumb));
    Rect t = vertical ? Rect{r.l, r.b + start, r.r, r.b + start + thumb}
                      : Rect{r.l + start, r.b, r.l + start + thumb, r.t};
    Rgb face = c.lit ? kThumbLit : kThumb;
    cv.Fill(t, kTrackEdge);
    RaisedBox(cv, t.Inset(1), face, Brighter(face, 40), kTrough);
    // Three grip lines across the thumb's middle.
    Rect in = t.Inset(4);
    if (in.width() <= 0 || in.height() <= 0) return;
    long long mid = vertical ? t.b + thumb / 2 : t.l + thumb / 2;
    for (long long d = -2; d <= 2; d += 2) {
        if (vertical)
            cv.Fill({in.l, mid + d, in.r, mid + d + 1}, kArrow);
        else
            cv.Fill({mid + d, in.b, mid + d + 1, in.t}, kArrow);
    }
}

void DrawButton(Canvas& cv, const sim::DrawCall& c, const Rect& r) {
    if (c.style == 1) {  // radio button
        double cx = (r.l + r.r) / 2.0, cy = (r.b + r.t) / 2.0;
        cv.Disc(cx, cy, kRadioDiameter / 2.0, kRadioRing);
        cv.Disc(cx, cy, kRadioDiameter / 2.0 - 1, kRadioInside);
        if (c.value == 1) cv.Disc(cx, cy, kRadioDotDiameter / 2.0, kRadioDot);
        return;
    }
    // A push button: a light outline with its corners cut, around a face lit at its top
    // and shaded at its bottom.
    cv.Fill({r.l + 1, r.b, r.r - 1, r.t}, kButtonLight);
    cv.Fill({r.l, r.b + 1, r.r, r.t - 1}, kButtonLight);
    Rect face = r.Inset(1);
    cv.Fill(face, kButtonFace);
    if (face.height() < 3) return;
    cv.Fill({face.l, face.t - 1, face.r, face.t}, Brighter(kButtonFace, 28));
    cv.Fill({face.l, face.b, face.r, face.b + 1}, kButtonShadow);
}

unsigned char Channel(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<unsigned char>(std::lround(v * 255.0f));
}

void DrawString(Canvas& cv, const sim::DrawCall& c) {
    Rgb colour{Channel(c.color[0]), Channel(c.color[1]), Channel(c.color[2])};
    // Cell row 0 is screen row y + 7, row 9 is y - 2.
    long long top_row = static_cast<long long>(c.y) + 7;
    for (size_t i = 0; i < c.text.size(); ++i) {
        long long cell_left = c.x + static_cast<long long>(i) * bitmap_font::kAdvance;
        const Rect& clip = cv.clip();
        if (cell_left >= clip.r) break;
        if (cell_left + bitmap_font::kAdvance <= clip.l) continue;
        auto byte = static_cast<unsigned char>(c.text[i]);
        for (int row = 0; row < bitmap_font::kCellHeight; ++row)
            for (int col = 0; col < bitmap_font::kAdvance; ++col)
                if (bitmap_font::CellPixel(byte, col, row))
                    cv.Pixel(cell_left + col, top_row - row, colour);
    }
}

bool ValidArea(int left, int top, int right, int bottom) {
    long long w = static_cast<long long>(right) - left, h = static_cast<long long>(top) - bottom;
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide;
}

}  // namespace

std::vector<unsigned char> RenderWindow(const std::vector<sim::DrawCall>& calls, int left, int top,
                                        int right, int bottom) {
    if (!ValidArea(left, top, right, bottom)) return {};
    Canvas cv(left, top, right - left, top - bottom);
    for (const sim::DrawCall& c : calls) {
        Rect r = BoundsOf(c);
        // Shapes stay within their bounds; a string is limited by the area only.
        if (c.kind == sim::DrawCall::kString)
            cv.Unclip();
        else
            cv.Clip(r);
        switch (c.kind) {
            case sim::DrawCall::kWindow: DrawWindow(cv, c, r); break;
            case sim::DrawCall::kTrack: DrawTrack(cv, c, r); break;
            case sim::DrawCall::kDarkBox: cv.Darken(r); break;
            case sim::DrawCall::kString: DrawString(cv, c); break;
            case sim::DrawCall::kButton: DrawButton(cv, c, r); break;
        }
    }
    return cv.Take();
}

bool WriteWindowPng(const std::vector<sim::DrawCall>& calls, int left, int top, int right,
                    int bottom, const std::string& path, std::string& error) {
    if (!ValidArea(left, top, right, bottom)) {
        error = "can't render the area (" + std::to_string(left) + ", " + std::to_string(top) +
                ", " + std::to_string(right) + ", " + std::to_string(bottom) +
                "): empty or larger than " + std::to_string(kMaxPictureSide) + " pixels a side";
        return false;
    }
    obj8::Image image;
    image.width = right - left;
    image.height = top - bottom;
    image.rgba = RenderWindow(calls, left, top, right, bottom);
    if (!obj8::WritePng(path, image, error)) {
        error = "can't write " + error;
        return false;
    }
    return true;
}
