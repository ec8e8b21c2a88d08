"""An RGBA drawing surface in texture pixels (origin top left) with the few shapes our art needs."""
from png_writer import write_png

# Texels of an area's own colour round it: bilinear filtering and the first mipmaps then never
# reach a neighbour's texels, or a transparent one, at the edge of a face.
MARGIN = 4


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        assert width & (width - 1) == 0 and height & (height - 1) == 0, "textures need power-of-two sides"
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(fill) * width) for _ in range(height)]
        self._skyline = [0] * width  # the lowest free row in each column
        self._edges = [0]  # columns where an allocated area begins or ends

    def allocate(self, w, h):
        """The top left corner of a free w x h area with MARGIN texels round it: the highest place
        left in the texture, the leftmost of equals (areas keep the order they are asked in)."""
        cell_w, cell_h = w + 2 * MARGIN, h + 2 * MARGIN
        top, x = min((max(self._skyline[x:x + cell_w]), x) for x in set(self._edges)
                     if x + cell_w <= self.width)
        assert top + cell_h <= self.height, "the texture is full"
        self._skyline[x:x + cell_w] = [top + cell_h] * cell_w
        self._edges.append(x + cell_w)
        return x + MARGIN, top + MARGIN

    def pad(self, x0, y0, w, h):
        """Repeats the edge texels of an area MARGIN texels outward."""
        for y in range(y0 - MARGIN, y0 + h + MARGIN):
            src = self.rows[min(max(y, y0), y0 + h - 1)]
            row = self.rows[y]
            row[4 * (x0 - MARGIN):4 * (x0 + w + MARGIN)] = (
                bytes(src[4 * x0:4 * x0 + 4]) * MARGIN + bytes(src[4 * x0:4 * (x0 + w)])
                + bytes(src[4 * (x0 + w - 1):4 * (x0 + w)]) * MARGIN)

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][4 * x:4 * x + 4] = bytes(rgba)

    def rect(self, x0, y0, w, h, rgba):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.put(x, y, rgba)

    def disc(self, cx, cy, radius, rgba):
        """A round LED dot; centre in (fractional) pixels."""
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.put(x, y, rgba)

    def save(self, path):
        write_png(path, self.width, self.height, self.rows)


def uv_rect(canvas, x0, y0, w, h):
    """The texture coordinates (s0, t0, s1, t1) of a pixel rectangle; t runs up from the bottom."""
    return (x0 / canvas.width, 1 - (y0 + h) / canvas.height, (x0 + w) / canvas.width, 1 - y0 / canvas.height)


def uv_point(canvas, x, y):
    """The coordinates of a pixel centre, for faces of one flat colour."""
    s, t = (x + 0.5) / canvas.width, 1 - (y + 0.5) / canvas.height
    return (s, t, s, t)
