"""Builds an OBJ8 text object: a vertex and index table, and a command list that draws parts of it.

A part is one TRIS range; a `# part NAME` comment before its TRIS names it, so that our checker and
renderer can tell which parts show for given DGS values.
"""

PREFIX = "Ulvaron/dgs/"
DATAREFS = ["status", "lr", "track", "azimuth", "distance", "icao_0", "icao_1", "icao_2", "icao_3",
            "vdgs_brightness", "slow"]


def dref(name):
    assert name in DATAREFS, name
    return PREFIX + name


def _num(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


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
        tail = f" {_num(v1)} {_num(v2)}" + (f" {dref(name)}" if name else "")
        self.commands.append("ANIM_trans " + " ".join(_num(c) for c in a + b) + tail)

    def rotate(self, axis, r1, r2, v1, v2, name=None):
        tail = f" {_num(v1)} {_num(v2)}" + (f" {dref(name)}" if name else "")
        self.commands.append("ANIM_rotate " + " ".join(_num(c) for c in axis) + f" {_num(r1)} {_num(r2)}" + tail)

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
