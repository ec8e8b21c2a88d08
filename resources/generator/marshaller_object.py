"""The marshaller: a ground crew member in a high-visibility vest, facing +Z toward the aircraft,
whose arms and lit wands take the standard marshalling signal for the DGS values.

Each signal is one pose group: show/hide picks the group, fixed rotations at shoulder, elbow and
wrist make its pose; the same arm meshes serve every pose.
"""
from canvas import Canvas, uv_rect, uv_point
from led_font import draw_text
from obj8_writer import Obj8

HIVIS = (214, 240, 30, 255)
SILVER = (208, 212, 216, 255)
NAVY = (34, 42, 70, 255)
SKIN = (222, 178, 146, 255)
WAND = (255, 110, 20, 255)


def draw_atlas():
    day = Canvas(256, 256)
    lit = Canvas(256, 256, (0, 0, 0, 255))
    uv = {}

    def garment(name, x, y, w, h, base, bands):
        day.rect(x, y, w, h, base)
        for (b0, b1) in bands:
            day.rect(x, y + b0, w, b1 - b0, SILVER)
        uv[name] = uv_rect(day, x, y, w, h)

    # Vest (top of the texture is the top of the garment): two reflective bands round the waist,
    # two braces over the shoulders on the front, the zip in the middle.
    garment("vest_front", 0, 0, 64, 64, HIVIS, [(38, 43), (50, 55)])
    day.rect(12, 0, 5, 38, SILVER)
    day.rect(47, 0, 5, 38, SILVER)
    day.rect(31, 0, 2, 64, (150, 160, 20, 255))
    garment("vest_back", 64, 0, 64, 64, HIVIS, [(38, 43), (50, 55)])
    day.rect(64 + 12, 0, 5, 38, SILVER)
    day.rect(64 + 47, 0, 5, 38, SILVER)
    draw_text(day, "ULVARON", 64 + 4, 20, 1.4, 0.75, NAVY)
    garment("sleeve", 128, 0, 32, 64, HIVIS, [(40, 46)])
    garment("trousers", 160, 0, 32, 64, NAVY, [(34, 38), (42, 46)])
    # The face, seen from the front: hair line, brows, eyes, nose and mouth on skin.
    day.rect(192, 0, 32, 32, SKIN)
    day.rect(192, 0, 32, 4, (70, 48, 34, 255))
    for ex in (199, 215):
        day.rect(ex - 1, 9, 6, 1, (90, 62, 44, 255))
        day.rect(ex, 12, 3, 3, (245, 245, 245, 255))
        day.rect(ex + 1, 12, 2, 3, (50, 60, 80, 255))
    day.rect(207, 15, 2, 6, (196, 150, 120, 255))
    day.rect(203, 24, 10, 2, (160, 80, 70, 255))
    uv["face"] = uv_rect(day, 192, 0, 32, 32)
    solids = {"skin": SKIN, "hair": (70, 48, 34, 255), "helmet": (238, 238, 234, 255),
              "ear_cup": (200, 32, 28, 255), "glove": (60, 60, 62, 255), "shoe": (24, 22, 20, 255),
              "handle": (30, 30, 30, 255), "vest_side": HIVIS}
    for n, (name, rgba) in enumerate(solids.items()):
        day.rect(n * 16, 64, 16, 16, rgba)
        uv[name] = uv_point(day, n * 16 + 8, 72)
    # The lit wand: a bright core along its length, glowing in the lit texture.
    for x in range(16):
        edge = abs(x - 7.5) / 8
        day.rect(x, 96, 1, 64, tuple(int(c * (1 - 0.35 * edge)) for c in WAND[:3]) + (255,))
        lit.rect(x, 96, 1, 64, tuple(int(c * (1 - 0.6 * edge)) for c in WAND[:3]) + (255,))
    uv["wand"] = uv_rect(day, 0, 96, 16, 64)
    return day, lit, uv


SHOULDER = (0.26, 1.44, 0)
UPPER_ARM, FOREARM = 0.29, 0.27

# (shoulder, elbow, wrist) in degrees, counter-clockwise seen from the front, for the arm on +X
# (the marshaller's own left); the arm on -X takes them mirrored (negated). 0 0 0 hangs straight down.
HANG = (6, 4, 0)
ARM_UP = (172, 0, 0)
BECKON = (90, 95, 15)        # upper arm out, forearm and wand up toward the head
POINT = (90, 0, 0)           # arm and wand straight out to the side
CROSSED = (198, 0, 8)        # wands crossed above the head
WANDS_MEET = (160, 0, 110)   # arms up, wands level and touching above the head


def build_person(obj, uv):
    every = lambda key: (lambda face: uv[key])
    obj.begin_range()
    for side in (-1, 1):
        x0, x1 = sorted((side * 0.035, side * 0.165))
        obj.box(x0, x1, 0.0, 0.08, -0.07, 0.17, every("shoe"))
        obj.box(x0 + 0.005, x1 - 0.005, 0.08, 0.9, -0.07, 0.07,
                lambda f: uv["trousers"] if f in ("front", "back", "left", "right") else uv["shoe"])
    obj.box(-0.2, 0.2, 0.86, 1.48, -0.11, 0.11, lambda f: uv.get(f"vest_{f}", uv["vest_side"]))
    obj.box(-0.05, 0.05, 1.47, 1.55, -0.05, 0.05, every("skin"))
    obj.box(-0.095, 0.095, 1.54, 1.77, -0.1, 0.1,
            lambda f: uv["face"] if f == "front" else (uv["hair"] if f == "back" else uv["skin"]))
    obj.box(-0.105, 0.105, 1.72, 1.82, -0.11, 0.11, every("helmet"))
    for side in (-1, 1):
        x0, x1 = sorted((side * 0.095, side * 0.128))
        obj.box(x0, x1, 1.6, 1.71, -0.045, 0.045, every("ear_cup"))
    return obj.end_range()


def build_arm(obj, uv):
    """Upper arm, forearm and hand with wand, each modelled down from its own joint."""
    sleeve = lambda f: uv["sleeve"] if f in ("front", "back", "left", "right") else uv["vest_side"]
    obj.begin_range()
    obj.box(-0.055, 0.055, -UPPER_ARM - 0.01, 0.03, -0.055, 0.055, sleeve)
    upper = obj.end_range()
    obj.begin_range()
    obj.box(-0.048, 0.048, -FOREARM, 0.01, -0.048, 0.048, sleeve)
    forearm = obj.end_range()
    obj.begin_range()
    obj.box(-0.042, 0.042, -0.09, 0.0, -0.042, 0.042, lambda f: uv["glove"])
    obj.box(-0.026, 0.026, -0.12, -0.04, -0.026, 0.026, lambda f: uv["handle"])
    obj.box(-0.022, 0.022, -0.52, -0.12, -0.022, 0.022, lambda f: uv["wand"])
    hand = obj.end_range()
    return upper, forearm, hand


def fixed_rotation(obj, degrees):
    obj.rotate((0, 0, 1), degrees, degrees, 0, 0)


def arm(obj, name, side, pose, ranges, driven=None):
    """One arm in a pose; `driven` maps a joint to (angle at v1, angle at v2, v1, v2, dataref)."""
    driven = driven or {}
    upper, forearm, hand = ranges
    joints = (("shoulder", (side * SHOULDER[0], SHOULDER[1], 0), upper, "upper"),
              ("elbow", (0, -UPPER_ARM, 0), forearm, "forearm"),
              ("wrist", (0, -FOREARM, 0), hand, "hand"))
    for n, (joint, pivot, rng, part) in enumerate(joints):
        obj.anim_begin()
        obj.translate(pivot, pivot, 0, 0)
        if joint in driven:
            a1, a2, v1, v2, dref = driven[joint]
            obj.rotate((0, 0, 1), side * a1, side * a2, v1, v2, dref)
        else:
            fixed_rotation(obj, side * pose[n])
        obj.tris(f"{name}_{part}", rng)
    for _ in joints:
        obj.anim_end()


def pose(obj, name, why, conditions, left, right, ranges, driven=None):
    obj.anim_begin(why)
    conditions(obj)
    arm(obj, f"pose_{name}/left_arm", 1, left, ranges, driven)
    arm(obj, f"pose_{name}/right_arm", -1, right, ranges, driven)
    obj.anim_end()


def build(xp12):
    day, lit, uv = draw_atlas()
    obj = Obj8()
    body = build_person(obj, uv)
    ranges = build_arm(obj, uv)
    obj.tris("body", body)

    def tracking(track_lo, track_hi):
        return lambda o: (o.only_when("status", 1, 1), o.only_when("track", track_lo, track_hi))

    def idle(o):
        # Status 0, or guiding with nothing to track yet: the last matching line wins.
        o.hide(0.5, 9999, "status")
        o.show(-9999, 0.5, "track")
        o.hide(1.5, 9999, "status")

    def no_turn(track):
        return lambda o: (tracking(track, track)(o), o.hide(0.5, 2.5, "lr"))

    def turn(lr):
        return lambda o: (tracking(2, 3)(o), o.only_when("lr", lr, lr))

    def stopped(o):
        o.hide(-9999, 9999, "status")
        o.show(1.5, 2.5, "status")
        o.show(3.5, 4.5, "status")

    pose(obj, "stand_still", "Nothing to show: arms at the sides.", idle, HANG, HANG, ranges)
    pose(obj, "identify", "This is your stand (track 1): arms straight up.",
         tracking(1, 1), ARM_UP, ARM_UP, ranges)
    pose(obj, "come_ahead", "Come ahead (track 2): wands beckon toward the head.",
         no_turn(2), BECKON, BECKON, ranges)
    # In the last 6 m the raised wands close in with the distance and meet at the stop position.
    closing = {"shoulder": (182, 128, 0, 6, "distance"), "wrist": (30, 0, 0, 6, "distance")}
    pose(obj, "slow_closing", "Slow down, distance closing (track 3): the V of the wands closes.",
         no_turn(3), ARM_UP, ARM_UP, ranges, closing)
    # Turn signals seen from the pilot: the arm on the side to turn to points, the other beckons.
    pose(obj, "turn_right", "Turn right (lr 1): the arm on the pilot's right points.",
         turn(1), POINT, BECKON, ranges)
    pose(obj, "turn_left", "Turn left (lr 2): the arm on the pilot's left points.",
         turn(2), BECKON, POINT, ranges)
    pose(obj, "stop", "Stop (status 2, and status 4 past the mark): wands crossed overhead.",
         stopped, CROSSED, CROSSED, ranges)
    pose(obj, "chocks", "Parked, chocks in (status 3): wands level overhead, touching.",
         lambda o: o.only_when("status", 3, 3), WANDS_MEET, WANDS_MEET, ranges)
    return obj, day, lit
