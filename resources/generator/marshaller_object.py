"""The marshaller: a ground crew member in a high-visibility vest, facing +Z toward the aircraft,
whose arms and lit wands take the standard marshalling signal for the DGS values.

The figure is about 1.83 m tall, built of rounded solids (lofts of 8 to 12 sides). Each signal is
one pose group: show/hide picks the group, rotations at shoulder, elbow and wrist make its pose;
the same arm meshes serve every pose.
"""
import math

from canvas import Canvas, uv_rect, uv_point
from led_font import draw_text
from obj8_writer import Obj8, Region

HIVIS = (214, 240, 30, 255)
SILVER = (208, 212, 216, 255)
NAVY = (34, 42, 70, 255)
SKIN = (222, 178, 146, 255)
HAIR = (70, 48, 34, 255)
WAND = (255, 110, 20, 255)


def draw_atlas():
    day = Canvas(256, 256)
    lit = Canvas(256, 256, (0, 0, 0, 255))
    uv = {}

    def area(name, w, h, draw, glow=None):
        x, y = day.allocate(w, h)
        draw(x, y)
        if glow:
            lit.rect(x, y, w, h, glow)
        for canvas in (day, lit):
            canvas.pad(x, y, w, h)
        uv[name] = uv_rect(day, x, y, w, h)
        return x, y

    def garment(name, w, base, bands, extra=lambda x, y: None):
        def draw(x, y):
            day.rect(x, y, w, 64, base)
            for (b0, b1) in bands:
                day.rect(x, y + b0, w, b1 - b0, SILVER)
            extra(x, y)
        area(name, w, 64, draw)

    # Vest (top of the texture is the top of the garment, at the shoulders): two reflective bands
    # round the waist, braces over the shoulders, the zip in the middle of the front.
    def braces(x, y):
        day.rect(x + 12, y, 5, 38, SILVER)
        day.rect(x + 47, y, 5, 38, SILVER)

    garment("vest_front", 64, HIVIS, [(38, 43), (50, 55)],
            lambda x, y: (braces(x, y), day.rect(x + 31, y, 2, 64, (150, 160, 20, 255))))
    garment("vest_back", 64, HIVIS, [(38, 43), (50, 55)],
            lambda x, y: (braces(x, y), draw_text(day, "ULVARON", x + 11, y + 22, 1.0, 0.6, NAVY)))
    garment("sleeve", 32, HIVIS, [(40, 46)])
    garment("trousers", 32, NAVY, [(44, 48), (52, 56)])

    # The face, seen from the front, from under the hard hat (rows 0 to 9) down to the chin:
    # hair line, brows, eyes, nose and mouth on skin.
    def face(x, y):
        day.rect(x, y, 32, 32, SKIN)
        day.rect(x, y, 32, 12, HAIR)
        for ex in (x + 7, x + 22):
            day.rect(ex - 1, y + 14, 6, 1, (90, 62, 44, 255))
            day.rect(ex, y + 16, 3, 2, (245, 245, 245, 255))
            day.rect(ex + 1, y + 16, 2, 2, (50, 60, 80, 255))
        day.rect(x + 15, y + 18, 2, 5, (196, 150, 120, 255))
        day.rect(x + 11, y + 26, 10, 2, (160, 80, 70, 255))

    area("face", 32, 32, face)
    solids = {"skin": SKIN, "hair": HAIR, "helmet": (238, 238, 234, 255),
              "ear_cup": (200, 32, 28, 255), "glove": (60, 60, 62, 255), "shoe": (24, 22, 20, 255),
              "handle": (30, 30, 30, 255), "navy": NAVY}
    for name, rgba in solids.items():
        x, y = area(name, 16, 16, lambda x, y, c=rgba: day.rect(x, y, 16, 16, c))
        uv[name] = uv_point(day, x + 8, y + 8)
    # The lit wand glows in the lit texture.
    x, y = area("wand", 16, 16, lambda x, y: day.rect(x, y, 16, 16, WAND), WAND)
    uv["wand"] = uv_point(day, x + 8, y + 8)
    return day, lit, uv


SHOULDER = (0.2, 1.43)
UPPER_ARM, FOREARM = 0.29, 0.27
WAND_TIP = -0.52  # below the wrist, along the hand's axis

# (shoulder, elbow, wrist) in degrees, counter-clockwise seen from the front, for the arm on +X
# (the marshaller's own left); the arm on -X takes them mirrored (negated). 0 0 0 hangs straight down.
HANG = (7, 4, 0)
ARM_UP = (172, 0, 0)
BECKON = (90, 95, 15)        # upper arm out, forearm and wand up toward the head
POINT = (90, 0, 0)           # arm and wand straight out to the side
CROSSED = (198, 0, 8)        # wands crossed above the head
WANDS_MEET = (160, 0, 110)   # arms up, wands level and touching above the head
PATTING = (32, 0, 10)        # arms down and out, wands on from them; the shoulder pats (below)


def ellipsoid(y_mid, half_h, cx, cz, rx, rz, rings, lo=-90, hi=90):
    """The rings of an ellipsoid (or the slice of it between latitudes lo and hi), bottom up."""
    out = []
    for k in range(rings):
        degrees = lo + (hi - lo) * k / (rings - 1)
        c = 0 if abs(degrees) == 90 else math.cos(math.radians(degrees))
        out.append((y_mid + half_h * math.sin(math.radians(degrees)), cx, cz, rx * c, rz * c))
    return out


def tube(cx, cz, profile):
    """Round rings about (cx, cz): `profile` is (y, radius) or (y, rx, rz), bottom up."""
    return [(p[0], cx, cz, p[1], p[-1]) for p in profile]


def solid(region_uv):
    """The skin of a loft in one colour."""
    return lambda a, y: Region(region_uv)


def wrapped(region_uv, y0, y1):
    """The skin of a loft wrapped once round it between heights y0 and y1, its seam on -X."""
    return lambda a, y: Region(region_uv, -90, 270, y0, y1)


def build_person(obj, uv):
    obj.begin_range()
    for side in (-1, 1):
        x = side * 0.1
        # A shoe, longer forward than back, closed underneath and rounded over the toes.
        obj.loft([(0.0, x, 0.035, 0.0, 0.0), (0.0, x, 0.035, 0.052, 0.135),
                  (0.045, x, 0.04, 0.056, 0.138), (0.085, x, 0.02, 0.047, 0.1),
                  (0.11, x, 0.0, 0.04, 0.05)], 10, solid(uv["shoe"]))
        # The leg in its trousers, from the ankle into the hips, knee and calf shaped.
        obj.loft(tube(x, 0.0, [(0.07, 0.047), (0.2, 0.055), (0.36, 0.062), (0.5, 0.057),
                               (0.7, 0.08), (0.8, 0.08), (0.9, 0.068)]), 10,
                 wrapped(uv["trousers"], 0.07, 0.9))
    # Hips in the trousers, then the torso in the vest, its shoulders sloping to the neck.
    obj.loft(tube(0, 0, [(0.8, 0.0, 0.0), (0.8, 0.172, 0.11), (0.88, 0.172, 0.11)]), 12,
             solid(uv["navy"]))
    vest = lambda a, y: Region(uv["vest_front"], -90, 90, 0.86, 1.5) if -90 <= a <= 90 else \
        Region(uv["vest_back"], 90, 270, 0.86, 1.5)
    obj.loft(tube(0, 0, [(0.86, 0.185, 0.12), (1.0, 0.172, 0.112), (1.08, 0.16, 0.108),
                         (1.2, 0.172, 0.118), (1.32, 0.19, 0.122), (1.41, 0.2, 0.112),
                         (1.46, 0.16, 0.094), (1.49, 0.075, 0.065), (1.5, 0.0, 0.0)]), 12, vest)
    obj.loft(tube(0, 0.005, [(1.45, 0.054), (1.52, 0.05), (1.6, 0.05)]), 10, solid(uv["skin"]))

    # The head: the face on its front (between two of its rings), hair at the back, under a
    # hard hat.
    head_rings = ellipsoid(1.68, 0.125, 0, 0.01, 0.08, 0.097, 9)
    chin, crown = head_rings[2][0], head_rings[6][0]

    def head(a, y):
        if -60 <= a <= 60 and chin <= y <= crown:
            return Region(uv["face"], -60, 60, chin, crown)
        return Region(uv["hair"] if abs(a - 180) < 80 and y > 1.62 else uv["skin"])
    obj.loft(head_rings, 12, head)
    obj.loft([(1.712, 0, 0.012, 0.0, 0.0), (1.712, 0, 0.012, 0.098, 0.118),
              (1.722, 0, 0.012, 0.098, 0.118)] + ellipsoid(1.722, 0.11, 0, 0.005, 0.09, 0.106, 5, 0, 90),
             12, solid(uv["helmet"]))
    for side in (-1, 1):  # ear defenders
        obj.loft(ellipsoid(1.665, 0.048, side * 0.083, 0.008, 0.022, 0.038, 5), 8, solid(uv["ear_cup"]))
    return obj.end_range()


def build_arm(obj, uv):
    """Upper arm, forearm and hand with wand, each modelled down from its own joint."""
    obj.begin_range()
    obj.loft(tube(0, 0, [(-UPPER_ARM - 0.03, 0.0), (-UPPER_ARM - 0.03, 0.042), (-0.2, 0.048),
                         (-0.08, 0.055), (0.0, 0.058), (0.03, 0.048), (0.05, 0.0)]), 10,
             wrapped(uv["sleeve"], -UPPER_ARM - 0.03, 0.05))
    upper = obj.end_range()
    obj.begin_range()
    obj.loft(tube(0, 0, [(-FOREARM - 0.01, 0.0), (-FOREARM - 0.01, 0.033), (-0.2, 0.036),
                         (-0.07, 0.045), (0.0, 0.045), (0.035, 0.0)]), 10,
             wrapped(uv["sleeve"], -FOREARM - 0.01, 0.035))
    forearm = obj.end_range()
    obj.begin_range()
    # A gloved fist closed round the wand's handle, the wand going on from its lower end.
    obj.loft(tube(0, 0, [(-0.115, 0.0, 0.0), (-0.105, 0.03, 0.028), (-0.075, 0.046, 0.042),
                         (-0.035, 0.045, 0.04), (0.0, 0.033, 0.03), (0.015, 0.0, 0.0)]), 10,
             solid(uv["glove"]))
    obj.loft(tube(0, 0, [(-0.14, 0.018), (-0.02, 0.018)]), 8, solid(uv["handle"]))
    obj.loft(tube(0, 0, [(WAND_TIP, 0.0), (WAND_TIP, 0.012), (WAND_TIP + 0.012, 0.02),
                         (-0.14, 0.023), (-0.13, 0.0)]), 8, solid(uv["wand"]))
    hand = obj.end_range()
    return upper, forearm, hand


def arm(obj, name, side, pose, ranges, driven=None):
    """One arm in a pose; `driven` maps a joint to ((value, degrees) keys, dataref)."""
    driven = driven or {}
    upper, forearm, hand = ranges
    joints = (("shoulder", (side * SHOULDER[0], SHOULDER[1], 0), upper, "upper"),
              ("elbow", (0, -UPPER_ARM, 0), forearm, "forearm"),
              ("wrist", (0, -FOREARM, 0), hand, "hand"))
    for n, (joint, pivot, rng, part) in enumerate(joints):
        obj.anim_begin()
        obj.translate(pivot, pivot, 0, 0)
        if joint not in driven:
            obj.rotate((0, 0, 1), side * pose[n], side * pose[n], 0, 0)
        else:
            keys, dref = driven[joint]
            keys = [(v, side * degrees) for v, degrees in keys]
            if len(keys) == 2:
                (v1, r1), (v2, r2) = keys
                obj.rotate((0, 0, 1), r1, r2, v1, v2, dref)
            else:
                obj.rotate_keys((0, 0, 1), keys, dref)
        obj.tris(f"{name}_{part}", rng)
    for _ in joints:
        obj.anim_end()


def pose(obj, name, why, conditions, left, right, ranges, driven=None):
    obj.anim_begin(why)
    conditions(obj)
    arm(obj, f"pose_{name}/left_arm", 1, left, ranges, driven)
    arm(obj, f"pose_{name}/right_arm", -1, right, ranges, driven)
    obj.anim_end()


# Slow down: arms held out and down, patting from the waist to the knees. Nothing in the values
# runs with time but the distance, which falls fast exactly while this signal shows: one pat in
# each PAT metres closed, about one a second at the 3 m/s that calls for it. The plugin shows at
# most 12 m, so farther out the arms hold still at the top of a pat; the keys go on to 39 m and
# end flat, so that no value swings them past their range.
PAT = 3.0
PAT_KEYS = ([(-10, 45)] + [(k * PAT / 2, 20 if k % 2 else 45) for k in range(27)]
            + [(13 * PAT + 0.01, 45)])


def build(xp12):
    day, lit, uv = draw_atlas()
    obj = Obj8()
    body = build_person(obj, uv)
    ranges = build_arm(obj, uv)
    obj.tris("body", body)

    def guiding(o):
        o.only_when("status", 1, 1)
        o.only_when("slow", 0, 0)

    def tracking(track_lo, track_hi):
        return lambda o: (guiding(o), o.only_when("track", track_lo, track_hi))

    def idle(o):
        # Status 0, or guiding with nothing to track yet and not too fast: the last matching
        # line wins.
        o.hide(0.5, 9999, "status")
        o.show(-9999, 0.5, "track")
        o.hide(0.5, 9999, "slow")
        o.show(-9999, 0.5, "status")
        o.hide(1.5, 9999, "status")

    def no_turn(track):
        return lambda o: (tracking(track, track)(o), o.hide(0.5, 2.5, "lr"))

    def turn(lr):
        return lambda o: (tracking(2, 3)(o), o.only_when("lr", lr, lr))

    def stopped(o):
        o.hide(-9999, 9999, "status")
        o.show(1.5, 2.5, "status")
        o.show(3.5, 4.5, "status")

    def too_fast(o):
        o.only_when("status", 1, 1)
        o.only_when("slow", 1, 1)

    pose(obj, "stand_still", "Nothing to show: arms at the sides.", idle, HANG, HANG, ranges)
    pose(obj, "identify", "This is your stand (track 1): arms straight up.",
         tracking(1, 1), ARM_UP, ARM_UP, ranges)
    pose(obj, "come_ahead", "Come ahead (track 2): wands beckon toward the head.",
         no_turn(2), BECKON, BECKON, ranges)
    # In the last 6 m the raised wands close in with the distance and meet at the stop position.
    closing = {"shoulder": ([(0, 176), (6, 124)], "distance"), "wrist": ([(0, 30), (6, 0)], "distance")}
    pose(obj, "slow_closing", "Slow down, distance closing (track 3): the V of the wands closes.",
         no_turn(3), ARM_UP, ARM_UP, ranges, closing)
    # Turn signals seen from the pilot: the arm on the side to turn to points, the other beckons.
    pose(obj, "turn_right", "Turn right (lr 1): the arm on the pilot's right points.",
         turn(1), POINT, BECKON, ranges)
    pose(obj, "turn_left", "Turn left (lr 2): the arm on the pilot's left points.",
         turn(2), BECKON, POINT, ranges)
    pose(obj, "slow_down", "Closing too fast while guiding (slow 1): arms down and out, patting.",
         too_fast, PATTING, PATTING, ranges, {"shoulder": (PAT_KEYS, "distance")})
    pose(obj, "stop", "Stop (status 2, and status 4 past the mark): wands crossed overhead.",
         stopped, CROSSED, CROSSED, ranges)
    pose(obj, "chocks", "Parked, chocks in (status 3): wands level overhead, touching.",
         lambda o: o.only_when("status", 3, 3), WANDS_MEET, WANDS_MEET, ranges)
    return obj, day, lit
