"""Builds an OBJ8 text object: a vertex and index table, and a command list that draws parts of it.

A part is one TRIS range; a `# part NAME` comment before its TRIS names it, so that our checker and
renderer can tell which parts show for given DGS values.
"""

import math

PREFIX = "Ulvaron/dgs/"
DATAREFS = ["status", "lr", "track", "azimuth", "distance", "icao_0", "icao_1", "icao_2", "icao_3",
            "vdgs_brightness", "slow"]


def dref(name):
    assert name in DATAREFS, name
    return PREFIX + name


def _num(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Region:
    """A texture rectangle (s0, t0, s1, t1) stretched over the angles a0..a1 and heights y0..y1
    of a loft: left to right as seen from outside, top of the rectangle at the top."""

    def __init__(self, uv, a0=0, a1=1, y0=0, y1=1):
        self.uv, self.a0, self.a1, self.y0, self.y1 = uv, a0, a1, y0, y1

    def st(self, a, y):
        s0, t0, s1, t1 = self.uv
        u, v = (a - self.a0) / (self.a1 - self.a0), (y - self.y0) / (self.y1 - self.y0)
        return (s0 + (s1 - s0) * u, t0 + (t1 - t0) * v)


def _tail(v1, v2, name):
    """The value range and dataref of a transform; a fixed one names no_ref, as loaders expect."""
    return f" {_num(v1)} {_num(v2)} " + (dref(name) if name else "no_ref")


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Obj8:
    def __init__(self):
        self.vertices = []   # (x, y, z, nx, ny, nz, s, t)
        self.indices = []
        self.commands = []
        self._open_range = None

    # --- geometry -------------------------------------------------------------------------
    def quad(self, centre, right, up, half_w, half_h, uv):
        """A one-sided rectangle facing right x up, wound clockwise as seen from that side."""
        n = _cross(right, up)
        s0, t0, s1, t1 = uv
        base = len(self.vertices)
        for (sx, sy, s, t) in ((-1, -1, s0, t0), (-1, 1, s0, t1), (1, 1, s1, t1), (1, -1, s1, t0)):
            p = tuple(centre[i] + sx * half_w * right[i] + sy * half_h * up[i] for i in range(3))
            self.vertices.append(p + n + (s, t))
        self.indices += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, x0, x1, y0, y1, z0, z1, uv_of_face):
        """An axis-aligned box; uv_of_face(face) gives each face's texture rectangle (or None to omit)."""
        cx, cy, cz = (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2
        hx, hy, hz = (x1 - x0) / 2, (y1 - y0) / 2, (z1 - z0) / 2
        faces = {
            "front": ((cx, cy, z1), (1, 0, 0), (0, 1, 0), hx, hy),
            "back": ((cx, cy, z0), (-1, 0, 0), (0, 1, 0), hx, hy),
            "right": ((x1, cy, cz), (0, 0, -1), (0, 1, 0), hz, hy),
            "left": ((x0, cy, cz), (0, 0, 1), (0, 1, 0), hz, hy),
            "top": ((cx, y1, cz), (1, 0, 0), (0, 0, -1), hx, hz),
            "bottom": ((cx, y0, cz), (1, 0, 0), (0, 0, 1), hx, hz),
        }
        for face, (centre, right, up, hw, hh) in faces.items():
            uv = uv_of_face(face)
            if uv is not None:
                self.quad(centre, right, up, hw, hh, uv)

    def loft(self, rings, sides, skin, start=-90):
        """A rounded solid about a vertical axis: `rings` are (y, cx, cz, rx, rz) ellipses from the
        bottom up (radius 0 closes an end), `sides` facets round each. Angles run from the front
        (+Z, 0 degrees) toward +X; skin(angle, y) gives the Region a facet takes its texture from.
        Facets keep their own vertices, so that regions never share one, and normals are those of
        the smooth surface, so that the facets shade round."""
        step = 360 / sides
        angles = [start + k * step for k in range(sides + 1)]

        def point(j, a):
            y, cx, cz, rx, rz = rings[j]
            r = math.radians(a)
            return (cx + rx * math.sin(r), y, cz + rz * math.cos(r))

        def normal(j, a):
            r = math.radians(a)
            _, _, _, rx, rz = rings[j]
            around = (math.cos(r) * max(rx, 1e-4), 0, -math.sin(r) * max(rz, 1e-4))
            lo, hi = point(max(j - 1, 0), a), point(min(j + 1, len(rings) - 1), a)
            up = tuple(h - l for h, l in zip(hi, lo))
            n = _cross(around, up)
            length = math.sqrt(sum(c * c for c in n))
            return tuple(c / length for c in n)

        for j in range(len(rings) - 1):
            y0, y1 = rings[j][0], rings[j + 1][0]
            for a0, a1 in zip(angles, angles[1:]):
                region = skin((a0 + a1) / 2, (y0 + y1) / 2)
                corners = [(j, a0), (j + 1, a0), (j + 1, a1), (j, a1)]  # clockwise from outside
                base = len(self.vertices)
                for (jj, a) in corners:
                    self.vertices.append(point(jj, a) + normal(jj, a) + region.st(a, rings[jj][0]))
                for tri in ((0, 1, 2), (0, 2, 3)):
                    if len({point(*corners[k]) for k in tri}) == 3:  # skip the sliver at a closed end
                        self.indices += [base + k for k in tri]

    def begin_range(self):
        self._open_range = len(self.indices)

    def end_range(self):
        """The (offset, count) of the indices added since begin_range."""
        start, self._open_range = self._open_range, None
        return (start, len(self.indices) - start)

    # --- commands -------------------------------------------------------------------------
    def line(self, text):
        self.commands.append(text)

    def tris(self, name, rng):
        self.commands.append(f"# part {name}")
        self.commands.append(f"TRIS {rng[0]} {rng[1]}")

    def anim_begin(self, why=None):
        if why:
            self.commands.append(f"# {why}")
        self.commands.append("ANIM_begin")

    def anim_end(self):
        self.commands.append("ANIM_end")

    def hide(self, lo, hi, name):
        self.commands.append(f"ANIM_hide {_num(lo)} {_num(hi)} {dref(name)}")

    def show(self, lo, hi, name):
        self.commands.append(f"ANIM_show {_num(lo)} {_num(hi)} {dref(name)}")

    def only_when(self, name, lo, hi):
        """Hides the rest of the group unless lo <= value <= hi (integer values, half-step margins)."""
        self.hide(-9999, lo - 0.5, name)
        self.hide(hi + 0.5, 9999, name)

    def translate(self, a, b, v1, v2, name=None):
        self.commands.append("ANIM_trans " + " ".join(_num(c) for c in a + b) + _tail(v1, v2, name))

    def rotate(self, axis, r1, r2, v1, v2, name=None):
        self.commands.append("ANIM_rotate " + " ".join(_num(c) for c in axis) + f" {_num(r1)} {_num(r2)}"
                             + _tail(v1, v2, name))

    def rotate_keys(self, axis, keys, name):
        """A rotation by keyframes: `keys` are (value, degrees) pairs in rising value order."""
        self.commands.append("ANIM_rotate_begin " + " ".join(_num(c) for c in axis) + f" {dref(name)}")
        self.commands += [f"ANIM_rotate_key {_num(v)} {_num(r)}" for v, r in keys]
        self.commands.append("ANIM_rotate_end")

    # --- output ---------------------------------------------------------------------------
    def write(self, path, header_comment, header_lines):
        out = ["I", "800", "OBJ", ""]
        out += [f"# {line}" for line in header_comment]
        out += header_lines
        out.append(f"POINT_COUNTS {len(self.vertices)} 0 0 {len(self.indices)}")
        out.append("")
        for v in self.vertices:
            out.append("VT " + " ".join(_num(c) for c in v))
        out.append("")
        whole = len(self.indices) - len(self.indices) % 10
        for i in range(0, whole, 10):
            out.append("IDX10 " + " ".join(str(j) for j in self.indices[i:i + 10]))
        for j in self.indices[whole:]:
            out.append(f"IDX {j}")
        out.append("")
        out += self.commands
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(out) + "\n")
