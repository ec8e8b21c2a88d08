// What our objects show for the DGS values of each step of an arrival, read from their animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "obj8_eval.h"

namespace {

using Parts = std::set<std::string>;

// The values in the order of the dataref list.
struct Values {
    // The tests fill this by position, so the order of the members matters. In the cases below
    // status 1 is guiding, 2 GOOD, 3 PARKED and 4 BAD; lr 1 steers right, 2 steers left and 3 goes
    // with the stop; track 1 is beyond 85 m, 2 from 6 to 85 m and 3 the last 6 m.
    float status = 0, lr = 0, track = 0, azimuth = 0, distance = 0;
    // Null leaves the four character slots at 0. Otherwise four characters are read, so a shorter
    // name needs padding.
    const char* icao = nullptr;
    float brightness = 0;
    float slow = 0;
    // Slots 0 to 4 take the first five values, 5 to 8 the type characters, 9 the brightness and 10
    // slow. "A320" gives 65, 51, 50 and 48 as floats.
    std::array<float, obj8::kDgsValueCount> Array() const {
        std::array<float, obj8::kDgsValueCount> v{status, lr, track, azimuth,    distance, 0,
                                                  0,      0,  0,     brightness, slow};
        for (int i = 0; icao && i < 4; ++i) v[5 + i] = static_cast<float>(icao[i]);
        return v;
    }
};

obj8::ObjectFile Load(const std::string& name) {
    obj8::ObjectFile obj;
    std::string error;
    // EXPECT, as ASSERT cannot be used in a function that returns a value; after a failed load the
    // test goes on with whatever obj holds.
    EXPECT_TRUE(obj8::LoadObject(std::string(ULVARON_RESOURCES_DIR) + "/" + name, obj, error))
        << error;
    return obj;
}

// A set drops the drawing order and repeats, so a part made of several batches counts once.
Parts Shown(const obj8::ObjectFile& obj, const Values& v) {
    auto values = v.Array();
    std::vector<std::string> names = obj8::ShownParts(obj, values.data());
    return Parts(names.begin(), names.end());
}

// Returns the first batch of the part, or null when it is hidden. The pointer goes into `shown`
// and is good only while that vector lives unchanged.
const obj8::ShownBatch* FindShown(const std::vector<obj8::ShownBatch>& shown,
                                  const std::string& part) {
    for (const obj8::ShownBatch& b : shown)
        if (b.part == part) return &b;
    return nullptr;
}

// One glyph part per slot and character: "A320" gives type_0_A, type_1_3, type_2_2 and type_3_0.
Parts Type(const char* icao) {
    Parts p;
    for (int i = 0; i < 4; ++i) p.insert("type_" + std::to_string(i) + "_" + icao[i]);
    return p;
}

// Rows count from 01 with two digits. The cases want one row per half metre begun: 12 m gives 24,
// 0.4 m gives 1, and a negative distance none.
Parts Bar(int rows) {
    Parts p;
    for (int k = 1; k <= rows; ++k)
        p.insert((k < 10 ? "bar_row_0" : "bar_row_") + std::to_string(k));
    return p;
}

Parts operator+(Parts a, const Parts& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const Parts kHousing = {"housing"};
const Parts kChevrons = {"id_chevron_0", "id_chevron_1", "id_chevron_2"};
const Parts kAzimuth = {"azimuth_scale", "azimuth_marker"};
const Parts kSlow = {"msg_SLOW_0", "msg_SLOW_1", "msg_SLOW_2", "msg_SLOW_3"};

struct VdgsCase {
    const char* step;
    Values values;
    Parts shown;
};

// Compares the whole set, so a part left on fails as surely as one missing. The cases with slow
// left on show that the value counts for nothing with status 0 or 2: the same parts show as
// without it.
TEST(Obj8Vdgs, EachStepShowsExactlyItsParts) {
    const VdgsCase cases[] = {
        {"ENGAGED, DONE and a dark post", {}, kHousing},
        {"ENGAGED on a picked stand, TRACK beyond 85 m",
         {1, 0, 1, 0, 0, "A320", 1},
         kHousing + Type("A320") + kChevrons},
        {"TRACK, 6 to 85 m, steer right",
         {1, 1, 2, 2, 12, "B738", 1},
         kHousing + Type("B738") + kAzimuth + Bar(24) + Parts{"arrow_right"}},
        {"TRACK, 8 m, no cue",
         {1, 0, 2, 0, 8, "A320", 1},
         kHousing + Type("A320") + kAzimuth + Bar(16)},
        {"TRACK, last 6 m, steer left",
         {1, 2, 3, -4, 3, "A320", 0.5f},
         kHousing + Type("A320") + kAzimuth + Bar(6) + Parts{"arrow_left"}},
        {"TRACK, 0.4 m to go",
         {1, 0, 3, 4, 0.4f, "B738", 1},
         kHousing + Type("B738") + kAzimuth + Bar(1)},
        {"TRACK, past the mark",
         {1, 0, 3, 0, -0.5f, "B738", 1},
         kHousing + Type("B738") + kAzimuth},
        {"GOOD", {2, 3, 0, 0, 0, nullptr, 1}, kHousing + Parts{"stop_lamps", "msg_STOP"}},
        {"BAD", {4, 3, 0, 0, 0, nullptr, 1}, kHousing + Parts{"stop_lamps", "msg_TOO_FAR"}},
        {"PARKED", {3, 0, 0, 0, 0, nullptr, 1}, kHousing + Parts{"msg_OK"}},
        {"TRACK, closing too fast: SLOW in place of the type",
         {1, 1, 2, 2, 12, "B738", 1, 1},
         kHousing + kSlow + kAzimuth + Bar(24) + Parts{"arrow_right"}},
        {"TRACK, last 6 m, too fast",
         {1, 0, 3, 0, 3, "A320", 1, 1},
         kHousing + kSlow + kAzimuth + Bar(6)},
        {"GOOD with slow left on",
         {2, 3, 0, 0, 0, nullptr, 1, 1},
         kHousing + Parts{"stop_lamps", "msg_STOP"}},
        {"a dark post with slow left on", {0, 0, 0, 0, 0, nullptr, 0, 1}, kHousing},
    };
    for (const char* file : {"SafedockT2-6m-pole.obj", "SafedockT2-6m-pole_XP11.obj"}) {
        obj8::ObjectFile obj = Load(file);
        for (const VdgsCase& c : cases)
            EXPECT_EQ(Shown(obj, c.values), c.shown) << file << ": " << c.step;
    }
}

TEST(Obj8Vdgs, EveryTypeCharacterHasItsGlyphInEverySlot) {
    obj8::ObjectFile obj = Load("SafedockT2-6m-pole.obj");
    // Each character fills the four slots at once, so 36 rounds cover 144 glyphs, and the equality
    // also shows that no other glyph lights with them.
    for (char ch : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const char icao[5] = {ch, ch, ch, ch, 0};
        EXPECT_EQ(Shown(obj, {1, 0, 1, 0, 0, icao, 1}), kHousing + Type(icao) + kChevrons) << ch;
    }
}

TEST(Obj8Vdgs, AzimuthMovesTheMarkerATenthOfAMetrePerStep) {
    obj8::ObjectFile obj = Load("SafedockT2-6m-pole.obj");
    // An azimuth of -0.5 has to give -0.05 m: the marker follows fractions and does not jump
    // between whole steps.
    for (float azimuth : {-4.0f, -0.5f, 0.0f, 4.0f}) {
        auto values = Values{1, 0, 2, azimuth, 10, "A320", 1}.Array();
        std::vector<obj8::ShownBatch> shown = obj8::EvaluateObject(obj, values.data());
        const obj8::ShownBatch* marker = FindShown(shown, "azimuth_marker");
        ASSERT_NE(marker, nullptr);
        // Element 12 is the X translation of the column-major matrix, in metres; an azimuth of 4
        // gives 0.4.
        EXPECT_NEAR(marker->transform[12], 0.1f * azimuth, 1e-5)
            << azimuth;  // +X: the pilot's right
        EXPECT_NEAR(FindShown(shown, "azimuth_scale")->transform[12], 0.0f, 1e-6);
    }
}

TEST(Obj8Vdgs, DisplayLightFollowsTheBrightnessAndTheHousingIsUnlit) {
    obj8::ObjectFile obj = Load("SafedockT2-6m-pole_XP11.obj");
    for (float brightness : {0.025f, 0.6f, 1.0f}) {
        auto values = Values{2, 3, 0, 0, 0, nullptr, brightness}.Array();
        std::vector<obj8::ShownBatch> shown = obj8::EvaluateObject(obj, values.data());
        EXPECT_FLOAT_EQ(FindShown(shown, "msg_STOP")->light_level, brightness);
        // A level of -1 marks a batch that ATTR_light_level does not govern, so the housing stays
        // the same at each of the three brightnesses.
        EXPECT_FLOAT_EQ(FindShown(shown, "housing")->light_level, -1);
    }
}

// The marshaller: exactly one pose shows, the one of the signal for the step.
std::set<std::string> Poses(const Parts& parts) {
    // Takes the text between "pose_" and the slash: "pose_stop/left_arm_hand" gives "stop". Parts
    // of one pose fall together in the set, and the body is passed over.
    std::set<std::string> poses;
    for (const std::string& p : parts)
        if (p.starts_with("pose_")) poses.insert(p.substr(5, p.find('/') - 5));
    return poses;
}

struct MarshallerCase {
    const char* step;
    Values values;
    const char* pose;
};

// The cases fix the precedence: while guiding, slow beats steering, and steering beats both
// come_ahead and slow_closing. With status 2 or 0, slow has no effect.
TEST(Obj8Marshaller, EachStepShowsOneSignal) {
    const MarshallerCase cases[] = {
        {"ENGAGED, DONE", {}, "stand_still"},
        {"guiding with no tracking display", {1, 0, 0, 0, 0}, "stand_still"},
        {"TRACK beyond 85 m", {1, 0, 1, 0, 0}, "identify"},
        {"TRACK, 6 to 85 m", {1, 0, 2, 0, 12}, "come_ahead"},
        {"TRACK, 6 to 85 m, steer right", {1, 1, 2, 0, 12}, "turn_right"},
        {"TRACK, 6 to 85 m, steer left", {1, 2, 2, 0, 12}, "turn_left"},
        {"TRACK, last 6 m", {1, 0, 3, 0, 3}, "slow_closing"},
        {"TRACK, last 6 m, steer right", {1, 1, 3, 0, 3}, "turn_right"},
        {"TRACK, last 6 m, steer left", {1, 2, 3, 0, 2}, "turn_left"},
        {"GOOD", {2, 3, 0, 0, 0}, "stop"},
        {"BAD", {4, 3, 0, 0, 0}, "stop"},
        {"PARKED", {3, 0, 0, 0, 0}, "chocks"},
        {"TRACK, closing too fast", {1, 0, 2, 0, 20, nullptr, 0, 1}, "slow_down"},
        {"TRACK, last 6 m, too fast, steer right", {1, 1, 3, 0, 4, nullptr, 0, 1}, "slow_down"},
        {"guiding, nothing tracked, too fast", {1, 0, 0, 0, 0, nullptr, 0, 1}, "slow_down"},
        {"GOOD with slow left on", {2, 3, 0, 0, 0, nullptr, 0, 1}, "stop"},
        {"a dark figure with slow left on", {0, 0, 0, 0, 0, nullptr, 0, 1}, "stand_still"},
    };
    for (const char* file : {"Marshaller.obj", "Marshaller_XP11.obj"}) {
        obj8::ObjectFile obj = Load(file);
        for (const MarshallerCase& c : cases) {
            Parts shown = Shown(obj, c.values);
            EXPECT_EQ(Poses(shown), std::set<std::string>{c.pose}) << file << ": " << c.step;
            EXPECT_TRUE(shown.contains("body")) << c.step;
            // The count catches a stray part without the pose_ prefix, which Poses would miss.
            EXPECT_EQ(shown.size(), 7u) << c.step;  // the body and three segments of each arm
        }
    }
}

// Where the tip of a wand is, for a pose's arm ("left_arm" is the marshaller's own left, on +X).
std::array<float, 3> WandTip(const obj8::ObjectFile& obj, const Values& v,
                             const std::string& arm_part) {
    // Evaluates the object anew and carries the tip from the hand's own space, 0.52 below its
    // origin, into the object's. A hand that is not shown fails the test and gives (0, 0, 0).
    auto values = v.Array();
    std::vector<obj8::ShownBatch> shown = obj8::EvaluateObject(obj, values.data());
    const obj8::ShownBatch* hand = FindShown(shown, arm_part);
    EXPECT_NE(hand, nullptr) << arm_part;
    std::array<float, 3> tip{};
    const float local_tip[3] = {0, -0.52f, 0};
    if (hand) obj8::TransformPoint(hand->transform, local_tip, tip.data());
    return tip;
}

TEST(Obj8Marshaller, TheWandsCloseInWithTheDistance) {
    obj8::ObjectFile obj = Load("Marshaller.obj");
    // Starts far above a real gap, so the first distance passes and each later one has to be
    // strictly narrower than the one before.
    float last_gap = 1e9f;
    for (float distance : {6.0f, 4.0f, 2.0f, 0.0f}) {
        Values v{1, 0, 3, 0, distance};
        auto left = WandTip(obj, v, "pose_slow_closing/left_arm_hand");
        auto right = WandTip(obj, v, "pose_slow_closing/right_arm_hand");
        float gap = left[0] - right[0];
        EXPECT_LT(gap, last_gap) << distance;
        EXPECT_GT(left[1], 1.9f) << "wands stay raised above the head at " << distance;
        last_gap = gap;
    }
    EXPECT_NEAR(last_gap, 0.0f, 0.08f) << "the wand tips meet at the stop position";
}

TEST(Obj8Marshaller, TooFastTheWandsPatUpAndDownBelowTheWaistAsTheDistanceFalls) {
    obj8::ObjectFile obj = Load("Marshaller_XP11.obj");
    std::vector<float> heights;
    // A step of 0.25 is exact in binary, so no rounding error gathers and the loop ends on -0.5
    // itself, after 51 heights.
    for (float distance = 12.0f; distance >= -0.5f; distance -= 0.25f) {  // the plugin's range
        Values v{1, 0, 2, 0, distance, nullptr, 0, 1};
        auto left = WandTip(obj, v, "pose_slow_down/left_arm_hand");
        auto right = WandTip(obj, v, "pose_slow_down/right_arm_hand");
        EXPECT_NEAR(left[1], right[1], 1e-4) << distance;
        EXPECT_LT(left[1], 0.8f) << "below the waist at " << distance;
        EXPECT_GT(left[1], 0.3f) << "above the ankles at " << distance;
        EXPECT_GT(left[0], 0.4f) << "held out to the side at " << distance;
        EXPECT_LT(right[0], -0.4f) << distance;
        heights.push_back(left[1]);
    }
    // Every 3 m closed the wands go down and up once, from the knees to the waist.
    int turns = 0;
    // A turn is where two neighbouring differences have opposite signs; equal heights give a
    // product of 0 and do not count. The first and last heights are left out, as they lack a
    // neighbour.
    for (size_t i = 1; i + 1 < heights.size(); ++i)
        turns += (heights[i] - heights[i - 1]) * (heights[i + 1] - heights[i]) < 0;
    // Four strokes of 3 m in the 12 m make eight halves, with seven turns between them; the half
    // metre past the mark adds none.
    EXPECT_EQ(turns, 7);
    auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // Turns alone would also pass for a faint tremble, so the stroke needs a size too.
    EXPECT_GT(*high - *low, 0.2f);
}

TEST(Obj8Marshaller, TheArmOnTheSideToTurnToPointsOut) {
    obj8::ObjectFile obj = Load("Marshaller.obj");
    // Steer right (lr 1): the pilot's right is the marshaller's left, on +X.
    auto pointing = WandTip(obj, {1, 1, 2, 0, 12}, "pose_turn_right/left_arm_hand");
    EXPECT_GT(pointing[0], 1.2f);
    EXPECT_NEAR(pointing[1], 1.44f, 0.05f);
    auto beckoning = WandTip(obj, {1, 1, 2, 0, 12}, "pose_turn_right/right_arm_hand");
    EXPECT_GT(beckoning[1], 1.8f);
    // The mirror image of steering right: the other arm points, so X changes its sign.
    auto left_turn = WandTip(obj, {1, 2, 2, 0, 12}, "pose_turn_left/right_arm_hand");
    EXPECT_LT(left_turn[0], -1.2f);
}

// No face drawn over another can fight it for the depth buffer: where two faces turned toward
// the aircraft overlap, one stands at least 5 cm in front of the other (24-bit depth at 150 m).
TEST(Obj8Vdgs, NoFaceLiesJustInFrontOfAnother) {
    // The box of one face in the object's space. A face turned toward the aircraft is flat in z,
    // so one z is enough.
    struct Quad {
        float x0, x1, y0, y1, z;
        std::string part;
    };
    obj8::ObjectFile obj = Load("SafedockT2-6m-pole.obj");
    // Faces are compared within one step, since parts that do not show together cannot fight.
    // Between them the six steps bring up the type, the chevrons, SLOW, the bar, both arrows,
    // STOP, TOO FAR and OK.
    const Values steps[] = {{1, 1, 2, 2, 12, "B738", 1},    {1, 0, 1, 0, 0, "A320", 1},
                            {1, 2, 3, -4, 3, "A320", 1, 1}, {2, 3, 0, 0, 0, nullptr, 1},
                            {4, 3, 0, 0, 0, nullptr, 1},    {3, 0, 0, 0, 0, nullptr, 1}};
    for (const Values& v : steps) {
        auto values = v.Array();
        std::vector<Quad> quads;
        for (const obj8::ShownBatch& b : obj8::EvaluateObject(obj, values.data()))
            for (int i = b.offset; i + 5 < b.offset + b.count; i += 6) {  // our quads: 6 indices
                // Starts inside out, so the first vertex sets the four bounds.
                Quad q{1e9f, -1e9f, 1e9f, -1e9f, 0, b.part};
                bool toward_aircraft = true;
                for (int k = 0; k < 6; ++k) {
                    const obj8::Vertex& vertex = obj.vertices[obj.indices[i + k]];
                    float p[3], n[3];
                    obj8::TransformPoint(b.transform, vertex.position, p);
                    obj8::TransformDirection(b.transform, vertex.normal, n);
                    // The six corners all need a normal within about 2.6 degrees of +Z, so sides,
                    // backs and slanted faces are left out.
                    toward_aircraft = toward_aircraft && n[2] > 0.999f;
                    q = {std::min(q.x0, p[0]),
                         std::max(q.x1, p[0]),
                         std::min(q.y0, p[1]),
                         std::max(q.y1, p[1]),
                         p[2],
                         b.part};
                }
                if (toward_aircraft) quads.push_back(q);
            }
        for (size_t i = 0; i < quads.size(); ++i)
            for (size_t j = i + 1; j < quads.size(); ++j) {
                const Quad &a = quads[i], &b = quads[j];
                // Faces that merely touch along an edge do not overlap: they must share more than
                // 0.1 mm both ways.
                bool overlap = std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 1e-4f &&
                               std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 1e-4f;
                EXPECT_FALSE(overlap && std::abs(a.z - b.z) < 0.05f)
                    << a.part << " and " << b.part << " at z " << a.z << " and " << b.z;
            }
    }
}

// The evaluation itself, on small objects that show each rule of the format.
obj8::ObjectFile Parse(const std::string& commands) {
    // Puts `commands` after the tables of one triangle, so a test writes only the animation and a
    // TRIS 0 3. A parse error fails the test, but the object is still returned.
    std::string text =
        "I\n800\nOBJ\nPOINT_COUNTS 3 0 0 3\nVT 0 0 0 0 0 1 0 0\nVT 0 1 0 0 0 1 0 1\n"
        "VT 1 1 0 0 0 1 1 1\nIDX 0\nIDX 1\nIDX 2\n" +
        commands;
    std::vector<std::string> errors;
    obj8::ObjectFile obj = obj8::ParseObject(text, errors);
    EXPECT_TRUE(errors.empty());
    return obj;
}

TEST(Obj8Evaluation, ShowAndHideFollowTheLastMatchAndTheEnclosingGroup) {
    struct Case {
        const char* what;
        const char* commands;
        float status;
        bool shown;
    };
    const Case cases[] = {
        {"hidden inside the range, ends included",
         "ANIM_begin\nANIM_hide 1 2 Ulvaron/dgs/status\n# part p\nTRIS 0 3\nANIM_end\n", 2, false},
        {"shown outside the range",
         "ANIM_begin\nANIM_hide 1 2 Ulvaron/dgs/status\n# part p\nTRIS 0 3\nANIM_end\n", 2.01f,
         true},
        {"a later show wins",
         "ANIM_begin\n"
         "ANIM_hide -9999 9999 Ulvaron/dgs/status\n"
         "ANIM_show 3 3 Ulvaron/dgs/status\n"
         "# part p\nTRIS 0 3\nANIM_end\n",
         3, true},
        {"hiding twice and showing once shows",
         "ANIM_begin\n"
         "ANIM_hide 0 9 Ulvaron/dgs/status\n"
         "ANIM_hide 0 9 Ulvaron/dgs/status\n"
         "ANIM_show 0 9 Ulvaron/dgs/status\n"
         "# part p\nTRIS 0 3\nANIM_end\n",
         1, true},
        {"geometry before the hide stays",
         "ANIM_begin\n# part p\nTRIS 0 3\nANIM_hide 0 9 Ulvaron/dgs/status\nANIM_end\n", 1, true},
        {"a hidden group hides its children",
         "ANIM_begin\n"
         "ANIM_hide 0 9 Ulvaron/dgs/status\n"
         "ANIM_begin\n# part p\nTRIS 0 3\nANIM_end\nANIM_end\n",
         1, false},
        {"the hide ends with its group",
         "ANIM_begin\nANIM_hide 0 9 Ulvaron/dgs/status\nANIM_end\n# part p\nTRIS 0 3\n", 1, true},
        {"an unknown dataref reads 0",
         "ANIM_begin\nANIM_hide -1 1 other/dataref\n# part p\nTRIS 0 3\nANIM_end\n", 5, false},
    };
    for (const Case& c : cases) {
        // Slot 0 is status and the rest are 0. In the last case the status of 5 lies outside -1 to
        // 1, so the hiding shows that other/dataref read 0 and not the status.
        float values[obj8::kDgsValueCount] = {c.status};
        EXPECT_EQ(obj8::ShownParts(Parse(c.commands), values).size(), c.shown ? 1u : 0u) << c.what;
    }
}

// The command written last acts on the point first. Translate then rotate: (0, 1) turns to (-1,
// 0), then moves by 5 to (4, 0). Rotate then translate: (0, 1) moves to (5, 1), then turns to (-1,
// 5).
TEST(Obj8Evaluation, TransformsApplyInWrittenOrderAndExtrapolate) {
    struct Case {
        const char* what;
        const char* commands;
        float distance;
        float x, y;  // where the local point (0, 1, 0) ends up
    };
    // The translation reaches 2 at distance 4, so 1 gives 0.5 and 8 runs on to 4. With keys at 2
    // and 4, distance 3 gives the midpoint (2, 1), which puts the point at (2, 2).
    const Case cases[] = {
        {"translation between the values", "ANIM_trans 0 0 0 2 0 0 0 4 Ulvaron/dgs/distance\n", 1,
         0.5f, 1},
        {"translation extrapolated", "ANIM_trans 0 0 0 2 0 0 0 4 Ulvaron/dgs/distance\n", 8, 4, 1},
        {"positive rotation about +Z turns counter-clockwise",
         "ANIM_rotate 0 0 1 0 90 0 1 Ulvaron/dgs/distance\n", 1, -1, 0},
        {"fixed rotation without a dataref", "ANIM_rotate 0 0 1 -90 -90 0 0\n", 7, 1, 0},
        {"fixed rotation naming no_ref", "ANIM_rotate 0 0 1 -90 -90 0 0 no_ref\n", 7, 1, 0},
        {"fixed translation naming none", "ANIM_trans 2 0 0 2 0 0 0 0 none\n", 7, 2, 1},
        {"translate then rotate turns about the new pivot",
         "ANIM_trans 5 0 0 5 0 0 0 0\nANIM_rotate 0 0 1 90 90 0 0\n", 0, 4, 0},
        {"rotate then translate swings the offset",
         "ANIM_rotate 0 0 1 90 90 0 0\nANIM_trans 5 0 0 5 0 0 0 0\n", 0, -1, 5},
        {"keyframes between keys",
         "ANIM_trans_begin Ulvaron/dgs/distance\nANIM_trans_key 0 0 0 0\n"
         "ANIM_trans_key 2 2 0 0\nANIM_trans_key 4 2 2 0\nANIM_trans_end\n",
         3, 2, 2},
    };
    for (const Case& c : cases) {
        float values[obj8::kDgsValueCount] = {0, 0, 0, 0, c.distance};
        std::string text = std::string("ANIM_begin\n") + c.commands + "TRIS 0 3\nANIM_end\n";
        std::vector<obj8::ShownBatch> shown = obj8::EvaluateObject(Parse(text), values);
        // ASSERT, since shown[0] below would read past the end of an empty vector.
        ASSERT_EQ(shown.size(), 1u) << c.what;
        const float up[3] = {0, 1, 0};
        float p[3];
        obj8::TransformPoint(shown[0].transform, up, p);
        EXPECT_NEAR(p[0], c.x, 1e-5) << c.what;
        EXPECT_NEAR(p[1], c.y, 1e-5) << c.what;
    }
}

}  // namespace
