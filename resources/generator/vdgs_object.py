"""The VDGS post: a 6 m pole with a docking display cabinet whose face looks along +Z, toward the
arriving aircraft. Every display element is a pre-built quad that show/hide animation switches.
"""
from canvas import Canvas, uv_rect, uv_point
from led_font import GLYPHS, TYPE_CHARACTERS, draw_text, draw_pattern
from obj8_writer import Obj8

AMBER = (255, 186, 40)
RED = (255, 46, 30)
GREEN = (70, 255, 110)

CABINET = (58, 63, 70, 255)
POLE = (150, 154, 158, 255)
PANEL = (14, 15, 18, 255)
HOOD = (40, 44, 50, 255)
CONCRETE = (168, 164, 156, 255)
LABEL_TEXT = (232, 232, 228, 255)

ARROW_RIGHT = [
    "......##........",
    "......###.......",
    "......####......",
    "......#####.....",
    "##############..",
    "###############.",
    "###############.",
    "##############..",
    "......#####.....",
    "......####......",
    "......###.......",
    "......##........",
]
CHEVRON_UP = [
    ".....##.....",
    "....####....",
    "...##..##...",
    "..##....##..",
    ".##......##.",
    "##........##",
]
AZIMUTH_MARKER = ["#####", "#####", ".###.", ".###.", "..#..", "..#..", "..#.."]


class Atlas:
    """The day (albedo) and lit textures of the post, with the same layout: each area is placed by
    the day canvas and padded with its own edge texels in both."""

    def __init__(self):
        self.day = Canvas(512, 512)
        self.lit = Canvas(512, 512, (0, 0, 0, 255))
        self.uv = {}

    def area(self, name, w, h, draw_day, draw_lit=None):
        x, y = self.day.allocate(w, h)
        draw_day(self.day, x, y)
        if draw_lit:
            draw_lit(self.lit, x, y)
        for canvas in (self.day, self.lit):
            canvas.pad(x, y, w, h)
        self.uv[name] = uv_rect(self.day, x, y, w, h)
        return x, y

    def led(self, name, w, h, draw):
        """An LED element: dim dots by day, cut out around them; bright dots in the lit texture."""
        dim = lambda c: tuple(int(v * 0.28) for v in c) + (255,)
        self.area(name, w, h, lambda cv, x, y: draw(cv, x, y, dim),
                  lambda cv, x, y: draw(cv, x, y, lambda c: c + (255,)))

    def solid(self, name, rgba):
        x, y = self.area(name, 16, 16, lambda cv, x, y: cv.rect(x, y, 16, 16, rgba))
        self.uv[name] = uv_point(self.day, x + 8, y + 8)


def draw_atlas():
    """Areas are asked for tallest first, which packs them into the one 512 x 512 texture."""
    atlas = Atlas()
    atlas.led("stop_lamp", 32, 256,
              lambda cv, x, y, col: draw_pattern(cv, ["####"] * 32, x, y, 8, 3.4, col(RED)))
    atlas.led("arrow", 128, 96,
              lambda cv, x, y, col: draw_pattern(cv, ARROW_RIGHT, x, y, 8, 3.4, col(RED)))
    messages = {"STOP": (256, RED), "OK": (128, GREEN), "TOO": (192, RED), "FAR": (192, RED)}
    for text, (w, colour) in messages.items():
        dx = (w - (6 * len(text) - 1) * 10) // 2
        atlas.led(f"msg_{text}", w, 80,
                  lambda cv, x, y, col, t=text, dx=dx, c=colour:
                  draw_text(cv, t, x + dx, y + 5, 10, 4.2, col(c)))

    # A yellow and black warning band at the foot of the pole.
    def hazard(cv, x0, y0):
        for y in range(64):
            for x in range(64):
                cv.put(x0 + x, y0 + y, (236, 190, 20, 255) if ((x + y) // 8) % 2 else (24, 24, 24, 255))
    atlas.area("hazard", 64, 64, hazard)
    for ch in TYPE_CHARACTERS:
        atlas.led(f"type_{ch}", 32, 48,
                  lambda cv, x, y, col, ch=ch: draw_text(cv, ch, x + 1, y + 3, 6, 2.5, col(AMBER)))
    atlas.led("azimuth_marker", 32, 48,
              lambda cv, x, y, col: draw_pattern(cv, AZIMUTH_MARKER, x + 1, y + 3, 6, 2.6, col(AMBER)))
    atlas.led("chevron", 96, 48,
              lambda cv, x, y, col: draw_pattern(cv, CHEVRON_UP, x, y, 8, 3.4, col(AMBER)))
    scale = ["." * 15 + "#" + "." * 15, "#" + "." * 14 + "#" + "." * 14 + "#", "#" * 31, "#" + "." * 29 + "#"]
    atlas.led("azimuth_scale", 256, 32,
              lambda cv, x, y, col: draw_pattern(cv, scale, x + 4, y, 8, 2.6, col(AMBER)))

    # The maker's plate under the display: painted, not lit.
    def label(cv, x, y):
        cv.rect(x, y, 256, 32, CABINET)
        draw_text(cv, "ULVARON", x + 24, y + 2, 4, 2.0, LABEL_TEXT)
    atlas.area("label", 256, 32, label)
    for name, rgba in [("cabinet", CABINET), ("pole", POLE), ("panel", PANEL), ("hood", HOOD),
                       ("concrete", CONCRETE)]:
        atlas.solid(name, rgba)
    atlas.led("bar_row", 64, 16,
              lambda cv, x, y, col: draw_pattern(cv, ["########"], x, y, 8, 3.4, col(AMBER)))
    return atlas


# The display sits in a window of the cabinet's front: the dark panel at the back of a recess,
# the LED elements in the plane of the front. Nothing is drawn just in front of another face,
# so no two faces fight for the depth buffer: the LEDs stand RECESS in front of the panel, about
# three steps of a 24-bit depth buffer at 150 m, and the plate is a piece of the front itself.
FRONT_Z = 0.15
RECESS = 0.08
LED_Z = FRONT_Z
WINDOW = (-0.5, 0.5, 4.15, 5.92)
PLATE = (-0.24, 0.24, 4.045, 4.105)
RIGHT, UP = (1, 0, 0), (0, 1, 0)
MIRRORED = lambda uv: (uv[2], uv[1], uv[0], uv[3])


def front_quad(obj, x0, x1, y0, y1, z, uv):
    obj.quad(((x0 + x1) / 2, (y0 + y1) / 2, z), RIGHT, UP, (x1 - x0) / 2, (y1 - y0) / 2, uv)


def build_housing(obj, uv):
    every = lambda key: (lambda face: uv[key])
    obj.begin_range()
    obj.box(-0.3, 0.3, 0.0, 0.05, -0.35, 0.25, every("concrete"))
    obj.box(-0.08, 0.08, 0.05, 0.8, -0.13, 0.03, every("hazard"))
    obj.box(-0.08, 0.08, 0.8, 3.8, -0.13, 0.03, every("pole"))
    obj.box(-0.14, 0.14, 3.8, 4.0, -0.22, 0.0, every("pole"))
    obj.box(-0.6, 0.6, 4.0, 6.05, -0.25, FRONT_Z, lambda f: None if f == "front" else uv["cabinet"])
    obj.box(-0.62, 0.62, 6.05, 6.09, -0.25, 0.42, every("hood"))
    obj.box(-0.62, -0.6, 4.0, 6.05, FRONT_Z, 0.42, every("hood"))
    obj.box(0.6, 0.62, 4.0, 6.05, FRONT_Z, 0.42, every("hood"))
    # The cabinet's front round the window, the plate in its lower strip.
    wx0, wx1, wy0, wy1 = WINDOW
    px0, px1, py0, py1 = PLATE
    for x0, x1, y0, y1 in ((-0.6, 0.6, wy1, 6.05), (-0.6, wx0, wy0, wy1), (wx1, 0.6, wy0, wy1),
                           (-0.6, 0.6, py1, wy0), (-0.6, 0.6, 4.0, py0), (-0.6, px0, py0, py1),
                           (px1, 0.6, py0, py1)):
        front_quad(obj, x0, x1, y0, y1, FRONT_Z, uv["cabinet"])
    front_quad(obj, px0, px1, py0, py1, FRONT_Z, uv["label"])
    # The recess: its four walls facing in, the panel at its back.
    depth, z = RECESS / 2, FRONT_Z - RECESS / 2
    half_w, half_h, mid_y = (wx1 - wx0) / 2, (wy1 - wy0) / 2, (wy0 + wy1) / 2
    obj.quad((0, wy0, z), RIGHT, (0, 0, -1), half_w, depth, uv["hood"])
    obj.quad((0, wy1, z), RIGHT, (0, 0, 1), half_w, depth, uv["hood"])
    obj.quad((wx0, mid_y, z), (0, 0, -1), UP, depth, half_h, uv["hood"])
    obj.quad((wx1, mid_y, z), (0, 0, 1), UP, depth, half_h, uv["hood"])
    front_quad(obj, wx0, wx1, wy0, wy1, FRONT_Z - RECESS, uv["panel"])
    return obj.end_range()


def led_quad(obj, uv, x, y, half_w, half_h):
    obj.begin_range()
    obj.quad((x, y, LED_Z), RIGHT, UP, half_w, half_h, uv)
    return obj.end_range()


TYPE_Y = 5.75            # the type row, at the top of the window
BAR_ROWS = 24            # the last 12 m in 0.5 m rows
BAR_BOTTOM, BAR_PITCH = 4.25, 0.045


def build(xp12):
    atlas = draw_atlas()
    uv = atlas.uv
    obj = Obj8()
    housing = build_housing(obj, uv)
    type_glyphs = {(slot, ch): led_quad(obj, uv[f"type_{ch}"], -0.3 + 0.2 * slot, TYPE_Y, 0.09, 0.135)
                   for slot in range(4) for ch in TYPE_CHARACTERS}
    chevrons = [led_quad(obj, uv["chevron"], 0, 4.45 + 0.26 * i, 0.15, 0.075) for i in range(3)]
    scale = led_quad(obj, uv["azimuth_scale"], 0, 5.43, 0.45, 0.056)
    marker = led_quad(obj, uv["azimuth_marker"], 0, 5.538, 0.032, 0.048)  # just above the scale
    rows = [led_quad(obj, uv["bar_row"], 0, BAR_BOTTOM + BAR_PITCH * k, 0.08, 0.02) for k in range(BAR_ROWS)]
    arrow_right = led_quad(obj, uv["arrow"], 0.29, 5.0, 0.16, 0.12)
    arrow_left = led_quad(obj, MIRRORED(uv["arrow"]), -0.29, 5.0, 0.16, 0.12)
    obj.begin_range()
    obj.quad((-0.45, 4.8, LED_Z), RIGHT, UP, 0.03, 0.5, uv["stop_lamp"])
    obj.quad((0.45, 4.8, LED_Z), RIGHT, UP, 0.03, 0.5, uv["stop_lamp"])
    stop_lamps = obj.end_range()
    stop = led_quad(obj, uv["msg_STOP"], 0, 5.1, 0.38, 0.12)
    ok = led_quad(obj, uv["msg_OK"], 0, 5.0, 0.26, 0.16)
    obj.begin_range()
    obj.quad((0, 5.2, LED_Z), RIGHT, UP, 0.3, 0.125, uv["msg_TOO"])
    obj.quad((0, 4.86, LED_Z), RIGHT, UP, 0.3, 0.125, uv["msg_FAR"])
    too_far = obj.end_range()

    obj.tris("housing", housing)
    nits = " 3000" if xp12 else ""  # the same luminance as GLOBAL_luminance
    obj.line("")
    obj.line("# The display: lit texture at the level the plugin computes from the time of day.")
    obj.line(f"ATTR_light_level 0 1 Ulvaron/dgs/vdgs_brightness{nits}")
    obj.line("ATTR_no_blend 0.5")
    obj.anim_begin("Dark post (status 0) shows nothing at all.")
    obj.only_when("status", 1, 4)

    obj.anim_begin("Aircraft type while guiding: one glyph quad per character and slot.")
    obj.only_when("status", 1, 1)
    obj.only_when("slow", 0, 0)
    for (slot, ch), rng in type_glyphs.items():
        obj.anim_begin()
        code = ord(ch)
        obj.only_when(f"icao_{slot}", code, code)
        obj.tris(f"type_{slot}_{ch}", rng)
        obj.anim_end()
    obj.anim_end()

    obj.anim_begin("Closing too fast while guiding (slow 1): SLOW in place of the type.")
    obj.only_when("status", 1, 1)
    obj.only_when("slow", 1, 1)
    for slot, ch in enumerate("SLOW"):
        obj.tris(f"msg_SLOW_{slot}", type_glyphs[(slot, ch)])
    obj.anim_end()

    obj.anim_begin("Identified, not yet tracked (track 1): rising chevrons.")
    obj.only_when("status", 1, 1)
    obj.only_when("track", 1, 1)
    for i, rng in enumerate(chevrons):
        obj.tris(f"id_chevron_{i}", rng)
    obj.anim_end()

    obj.anim_begin("Tracking (track 2 and 3): azimuth, closing-rate bar, steering arrows.")
    obj.only_when("status", 1, 1)
    obj.only_when("track", 2, 3)
    obj.tris("azimuth_scale", scale)
    obj.anim_begin("The marker moves 0.1 m per azimuth step; the plugin clamps azimuth to -4..4.")
    obj.translate((-0.4, 0, 0), (0.4, 0, 0), -4, 4, "azimuth")
    obj.tris("azimuth_marker", marker)
    obj.anim_end()
    for k in range(BAR_ROWS):
        obj.anim_begin()
        # Row k+1 stands for the metre band below (k+1) * 0.5 m; the half-step keeps float noise out.
        obj.hide(-9999, 0.5 * (k + 1) - 0.25, "distance")
        obj.tris(f"bar_row_{k + 1:02d}", rows[k])
        obj.anim_end()
    obj.anim_begin()
    obj.only_when("lr", 1, 1)
    obj.tris("arrow_right", arrow_right)
    obj.anim_end()
    obj.anim_begin()
    obj.only_when("lr", 2, 2)
    obj.tris("arrow_left", arrow_left)
    obj.anim_end()
    obj.anim_end()

    obj.anim_begin("Stop position reached or passed (lr 3): red lamps on both sides.")
    obj.only_when("lr", 3, 3)
    obj.tris("stop_lamps", stop_lamps)
    obj.anim_end()
    for name, value, rng in (("msg_STOP", 2, stop), ("msg_OK", 3, ok), ("msg_TOO_FAR", 4, too_far)):
        obj.anim_begin()
        obj.only_when("status", value, value)
        obj.tris(name, rng)
        obj.anim_end()
    obj.anim_end()
    obj.line("ATTR_light_level_reset")
    obj.line("ATTR_blend")
    return obj, atlas
