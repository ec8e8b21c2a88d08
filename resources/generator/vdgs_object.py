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
    """The day (albedo) and lit textures of the post, drawn side by side with the same layout."""

    def __init__(self):
        self.day = Canvas(512, 512)
        self.lit = Canvas(512, 512, (0, 0, 0, 255))
        self.uv = {}

    def led(self, name, rect, draw):
        """An LED element: dim dots by day, cut out around them; bright dots in the lit texture."""
        x, y, w, h = rect
        draw(self.day, lambda c: tuple(int(v * 0.28) for v in c) + (255,))
        draw(self.lit, lambda c: c + (255,))
        self.uv[name] = uv_rect(self.day, x, y, w, h)

    def solid(self, name, x, y, rgba):
        self.day.rect(x, y, 16, 16, rgba)
        self.uv[name] = uv_point(self.day, x + 8, y + 8)


def draw_atlas():
    atlas = Atlas()
    for i, ch in enumerate(TYPE_CHARACTERS):
        x, y = (i % 16) * 32, (i // 16) * 48
        atlas.led(f"type_{ch}", (x, y, 32, 48),
                  lambda cv, col, ch=ch, x=x, y=y: draw_text(cv, ch, x + 1, y + 3, 6, 2.5, col(AMBER)))
    messages = {"STOP": (0, 144, 256, 80, RED), "OK": (256, 144, 128, 80, GREEN),
                "TOO": (0, 224, 192, 80, RED), "FAR": (192, 224, 192, 80, RED)}
    for text, (x, y, w, h, colour) in messages.items():
        x0 = x + (w - (6 * len(text) - 1) * 10) // 2
        atlas.led(f"msg_{text}", (x, y, w, h),
                  lambda cv, col, t=text, x0=x0, y=y, c=colour: draw_text(cv, t, x0, y + 5, 10, 4.2, col(c)))
    atlas.led("bar_row", (384, 224, 64, 16),
              lambda cv, col: draw_pattern(cv, ["########"], 384, 224, 8, 3.4, col(AMBER)))
    atlas.led("azimuth_marker", (448, 224, 32, 48),
              lambda cv, col: draw_pattern(cv, AZIMUTH_MARKER, 449, 227, 6, 2.6, col(AMBER)))
    scale = ["." * 15 + "#" + "." * 15, "#" + "." * 14 + "#" + "." * 14 + "#", "#" * 31, "#" + "." * 29 + "#"]
    atlas.led("azimuth_scale", (0, 304, 256, 32),
              lambda cv, col: draw_pattern(cv, scale, 4, 304, 8, 2.6, col(AMBER)))
    atlas.led("arrow", (256, 304, 128, 96),
              lambda cv, col: draw_pattern(cv, ARROW_RIGHT, 256, 304, 8, 3.4, col(RED)))
    atlas.led("chevron", (384, 304, 96, 48),
              lambda cv, col: draw_pattern(cv, CHEVRON_UP, 384, 304, 8, 3.4, col(AMBER)))
    atlas.led("stop_lamp", (480, 256, 32, 256),
              lambda cv, col: draw_pattern(cv, ["####"] * 32, 480, 256, 8, 3.4, col(RED)))
    # The maker's plate under the display: painted, not lit.
    atlas.day.rect(0, 400, 256, 32, CABINET)
    draw_text(atlas.day, "ULVARON", 24, 402, 4, 2.0, LABEL_TEXT)
    atlas.uv["label"] = uv_rect(atlas.day, 0, 400, 256, 32)
    for n, (name, rgba) in enumerate([("cabinet", CABINET), ("pole", POLE), ("panel", PANEL),
                                      ("hood", HOOD), ("concrete", CONCRETE)]):
        atlas.solid(name, n * 16, 448, rgba)
    # A yellow and black warning band at the foot of the pole.
    for y in range(448, 512):
        for x in range(128, 192):
            atlas.day.put(x, y, (236, 190, 20, 255) if ((x + y) // 8) % 2 else (24, 24, 24, 255))
    atlas.uv["hazard"] = uv_rect(atlas.day, 128, 448, 64, 64)
    return atlas


FACE_Z = 0.152   # the display glass, just in front of the cabinet's front face
LED_Z = 0.155    # the LED elements, just in front of the glass
RIGHT, UP = (1, 0, 0), (0, 1, 0)
MIRRORED = lambda uv: (uv[2], uv[1], uv[0], uv[3])


def build_housing(obj, uv):
    every = lambda key: (lambda face: uv[key])
    obj.begin_range()
    obj.box(-0.3, 0.3, 0.0, 0.05, -0.35, 0.25, every("concrete"))
    obj.box(-0.08, 0.08, 0.05, 0.8, -0.13, 0.03, every("hazard"))
    obj.box(-0.08, 0.08, 0.8, 3.8, -0.13, 0.03, every("pole"))
    obj.box(-0.14, 0.14, 3.8, 4.0, -0.22, 0.0, every("pole"))
    obj.box(-0.6, 0.6, 4.0, 6.05, -0.25, 0.15, every("cabinet"))
    obj.box(-0.62, 0.62, 6.05, 6.09, -0.25, 0.42, every("hood"))
    obj.box(-0.62, -0.6, 4.0, 6.05, 0.15, 0.42, every("hood"))
    obj.box(0.6, 0.62, 4.0, 6.05, 0.15, 0.42, every("hood"))
    obj.quad((0, 5.035, FACE_Z), RIGHT, UP, 0.5, 0.885, uv["panel"])
    obj.quad((0, 4.075, FACE_Z), RIGHT, UP, 0.24, 0.03, uv["label"])
    return obj.end_range()


def led_quad(obj, uv, x, y, half_w, half_h, z=LED_Z):
    obj.begin_range()
    obj.quad((x, y, z), RIGHT, UP, half_w, half_h, uv)
    return obj.end_range()


BAR_ROWS = 24            # the last 12 m in 0.5 m rows
BAR_BOTTOM, BAR_PITCH = 4.25, 0.045


def build(xp12):
    atlas = draw_atlas()
    uv = atlas.uv
    obj = Obj8()
    housing = build_housing(obj, uv)
    type_glyphs = {(slot, ch): led_quad(obj, uv[f"type_{ch}"], -0.3 + 0.2 * slot, 5.715, 0.09, 0.135)
                   for slot in range(4) for ch in TYPE_CHARACTERS}
    chevrons = [led_quad(obj, uv["chevron"], 0, 4.45 + 0.26 * i, 0.15, 0.075) for i in range(3)]
    scale = led_quad(obj, uv["azimuth_scale"], 0, 5.43, 0.45, 0.056)
    marker = led_quad(obj, uv["azimuth_marker"], 0, 5.5, 0.032, 0.048, LED_Z + 0.002)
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
    for (slot, ch), rng in type_glyphs.items():
        obj.anim_begin()
        code = ord(ch)
        obj.only_when(f"icao_{slot}", code, code)
        obj.tris(f"type_{slot}_{ch}", rng)
        obj.anim_end()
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
