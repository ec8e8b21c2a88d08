// The substitute host's world: typed and registered datarefs, the local frame, terrain probes,
// objects and instances, commands and the user's aircraft.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPLMGraphics.h"
#include "XPLMInstance.h"
#include "XPLMPlanes.h"
#include "XPLMScenery.h"
#include "XPLMUtilities.h"
#include "sim_host.h"
#include "test_support.h"

namespace {

XPLMDataRef Ref(const char* name) { return XPLMFindDataRef(name); }

// --- The simulator's typed datarefs -----------------------------------------------------

using SimDatarefs = FreshWorld;

// Selects the getter for a row of the table below. It has to match the stored type, because a
// getter of another type yields 0 instead of converting.
enum class Kind {
    Int,
    Float,
    IntArray,
    FloatArray,
    Bytes
};

// One expected dataref. For arrays and bytes, size is both the count that a query without a buffer
// must return and the length of the buffer then read; for scalars it is not used.
struct SimulatorDataref {
    const char* name;
    Kind kind;
    int size;  // values of an array, bytes of data; 1 for a scalar
};

// Apart from the version number, these rows are expected to be zero after a reset. A new row with
// another default also needs a case in the switch of the test that walks this table.
const SimulatorDataref kSimulatorDatarefs[] = {
    {"sim/version/xplane_internal_version", Kind::Int, 1},
    {"sim/cockpit2/switches/beacon_on", Kind::Int, 1},
    {"sim/aircraft2/metadata/is_helicopter", Kind::Int, 1},
    {"sim/graphics/VR/enabled", Kind::Int, 1},
    {"sim/flightmodel/position/local_x", Kind::Float, 1},
    {"sim/flightmodel/position/local_y", Kind::Float, 1},
    {"sim/flightmodel/position/local_z", Kind::Float, 1},
    {"sim/flightmodel/forces/fnrml_gear", Kind::Float, 1},
    {"sim/flightmodel/position/latitude", Kind::Float, 1},
    {"sim/flightmodel/position/longitude", Kind::Float, 1},
    {"sim/flightmodel/position/elevation", Kind::Float, 1},
    {"sim/flightmodel2/position/true_psi", Kind::Float, 1},
    {"sim/flightmodel/controls/parkbrake", Kind::Float, 1},
    {"sim/aircraft/weight/acf_cgY_original", Kind::Float, 1},
    {"sim/aircraft/weight/acf_cgZ_original", Kind::Float, 1},
    {"sim/flightmodel2/position/y_agl", Kind::Float, 1},
    {"sim/time/total_running_time_sec", Kind::Float, 1},
    {"sim/graphics/scenery/percent_lights_on", Kind::Float, 1},
    {"sim/graphics/animation/sin_wave_2", Kind::Float, 1},
    {"sim/flightmodel/engine/ENGN_running", Kind::IntArray, 8},
    {"sim/aircraft/parts/acf_gear_znodef", Kind::FloatArray, 10},
    {"sim/aircraft/view/acf_ICAO", Kind::Bytes, 40},
};

// Damages the world in each way a test could (changed values, shrunken arrays, a removed name, an
// added name), resets it, and then walks the table to see that names, types, sizes and values are
// back.
TEST_F(SimDatarefs, ResetWorldBringsBackEverySimulatorDatarefAtItsDefault) {
    // Disturb the world first, so the check below sees what ResetWorld restores.
    sim::SetInt("sim/version/xplane_internal_version", 110000);
    sim::SetFloat("sim/flightmodel/position/local_x", 5.0f);
    sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {1});
    // Two values replace ten, so the reset has to restore the length as well as the zeros.
    sim::SetFloatArray("sim/aircraft/parts/acf_gear_znodef", {3.0f, 4.0f});
    sim::SetBytes("sim/aircraft/view/acf_ICAO", "A320");
    // With the name gone, a reset that merely zeroed the existing datarefs would fail the lookup
    // below.
    sim::RemoveDataref("sim/graphics/VR/enabled");
    sim::SetInt("test/extra", 1);
    sim::ResetWorld();

    EXPECT_EQ(XPLMFindDataRef("test/extra"), nullptr);
    for (const SimulatorDataref& d : kSimulatorDatarefs) {
        SCOPED_TRACE(d.name);
        XPLMDataRef ref = Ref(d.name);
        // A fatal check, since the reads that follow say nothing useful about a null handle. It
        // ends the whole test at the first missing name.
        ASSERT_NE(ref, nullptr);
        switch (d.kind) {
            case Kind::Int:
                // The version is the one int with a default other than 0; it was set to 110000
                // above and must be 120000 again.
                EXPECT_EQ(
                    XPLMGetDatai(ref),
                    std::string(d.name) == "sim/version/xplane_internal_version" ? 120000 : 0);
                break;
            case Kind::Float:
                EXPECT_EQ(XPLMGetDataf(ref), 0.0f);
                EXPECT_EQ(XPLMGetDatai(ref), 0);  // and it is not an int
                break;
            case Kind::IntArray: {
                // A null buffer asks for the size and copies nothing.
                EXPECT_EQ(XPLMGetDatavi(ref, nullptr, 0, 0), d.size);
                // Starts at -1 so that the zeros compared below must have been written by the
                // read.
                std::vector<int> values(d.size, -1);
                EXPECT_EQ(XPLMGetDatavi(ref, values.data(), 0, d.size), d.size);
                EXPECT_EQ(values, std::vector<int>(d.size, 0));
                break;
            }
            case Kind::FloatArray: {
                EXPECT_EQ(XPLMGetDatavf(ref, nullptr, 0, 0), d.size);
                std::vector<float> values(d.size, -1.0f);
                EXPECT_EQ(XPLMGetDatavf(ref, values.data(), 0, d.size), d.size);
                EXPECT_EQ(values, std::vector<float>(d.size, 0.0f));
                break;
            }
            case Kind::Bytes: {
                EXPECT_EQ(XPLMGetDatab(ref, nullptr, 0, 0), d.size);
                // Filled with 'x' for the same reason: the expected zero bytes cannot be left over
                // from the buffer's own start value.
                std::string bytes(d.size, 'x');
                EXPECT_EQ(XPLMGetDatab(ref, bytes.data(), 0, d.size), d.size);
                EXPECT_EQ(bytes, std::string(d.size, '\0'));
                break;
            }
        }
    }
}

// Lookups give null, while the sim:: getters by name give 0. A 0 from those getters therefore does
// not tell a missing dataref from one that holds zero.
TEST_F(SimDatarefs, UnknownNamesAreNotFound) {
    EXPECT_EQ(XPLMFindDataRef("sim/no/such/dataref"), nullptr);
    EXPECT_EQ(XPLMFindDataRef(""), nullptr);
    EXPECT_EQ(XPLMFindDataRef(nullptr), nullptr);
    EXPECT_EQ(sim::GetInt("sim/no/such/dataref"), 0);
    EXPECT_EQ(sim::GetFloat("sim/no/such/dataref"), 0.0f);
}

// A getter of the wrong type returns 0 rather than a converted value: the beacon's 7 does not read
// as 7.0f, and 271.5 does not read as 271.
TEST_F(SimDatarefs, ScalarsReadOnlyAsTheirOwnType) {
    sim::SetInt("sim/cockpit2/switches/beacon_on", 7);
    sim::SetFloat("sim/flightmodel2/position/true_psi", 271.5f);
    XPLMDataRef beacon = Ref("sim/cockpit2/switches/beacon_on");
    XPLMDataRef psi = Ref("sim/flightmodel2/position/true_psi");
    XPLMDataRef engines = Ref("sim/flightmodel/engine/ENGN_running");

    EXPECT_EQ(XPLMGetDatai(beacon), 7);
    EXPECT_EQ(XPLMGetDataf(beacon), 0.0f);
    EXPECT_EQ(XPLMGetDataf(psi), 271.5f);
    EXPECT_EQ(XPLMGetDatai(psi), 0);
    // An int array is not an int either; the scalar getter does not fall back to its first
    // element.
    EXPECT_EQ(XPLMGetDatai(engines), 0);
    EXPECT_EQ(XPLMGetDatai(nullptr), 0);
    EXPECT_EQ(XPLMGetDataf(nullptr), 0.0f);
    EXPECT_EQ(sim::GetInt("sim/cockpit2/switches/beacon_on"), 7);
    EXPECT_EQ(sim::GetFloat("sim/flightmodel2/position/true_psi"), 271.5f);
    EXPECT_EQ(sim::GetInt("sim/flightmodel2/position/true_psi"), 0);
}

TEST_F(SimDatarefs, WritesChangeOnlyAValueOfTheirOwnType) {
    XPLMDataRef beacon = Ref("sim/cockpit2/switches/beacon_on");
    XPLMDataRef brake = Ref("sim/flightmodel/controls/parkbrake");
    XPLMSetDatai(beacon, 1);
    XPLMSetDataf(brake, 0.75f);
    // From here on the writes have the wrong type or no handle. If they were converted and stored,
    // the beacon would end as 9 instead of 1 and the brake as 9 instead of 0.75.
    XPLMSetDataf(beacon, 9.0f);
    XPLMSetDatai(brake, 9);
    XPLMSetDatai(nullptr, 9);
    XPLMSetDataf(nullptr, 9.0f);
    EXPECT_EQ(XPLMGetDatai(beacon), 1);
    EXPECT_EQ(XPLMGetDataf(brake), 0.75f);
}

// Reads of {10, 11, 12, 13, 14}: how many values arrive, and from which on.
struct ArrayRead {
    int offset;
    int max;
    int delivered;
    int first;  // the value of the first one delivered
};

// The count delivered is what remains after the offset, capped by max. With offset 3 and max 5,
// only 13 and 14 remain, so 2 values arrive starting at 13. Out-of-range offsets and room of zero
// or less give 0 rather than an error.
const ArrayRead kArrayReads[] = {
    {0, 5, 5, 10},  // all of it
    {0, 9, 5, 10},  // more room than values
    {1, 2, 2, 11},  // a slice from the middle
    {3, 5, 2, 13},  // the tail, cut at the end
    {4, 1, 1, 14},  // the last one
    {5, 3, 0, 0},   // just past the end
    {9, 3, 0, 0},   // far past the end
    {-1, 3, 0, 0},  // negative offset
    {0, 0, 0, 0},   // no room
    {0, -2, 0, 0},  // negative room
};

// Runs every read of the table through `read(out, offset, max)`, checking the count, the
// values delivered, and that nothing beyond them was written.
template <class T, class Read>
void CheckArrayReads(Read read) {
    for (const ArrayRead& r : kArrayReads) {
        SCOPED_TRACE(testing::Message() << "offset " << r.offset << ", max " << r.max);
        // Ten elements are more than the largest max in the table, 9, so a read that wrongly fills
        // its whole allowance still stays inside the buffer and shows up as an overwritten -1.
        std::vector<T> out(10, T(-1));
        // Being fatal, this leaves just this helper when the count is wrong, which keeps the loops
        // below from judging bad data; the calling test goes on with its next type.
        ASSERT_EQ(read(out.data(), r.offset, r.max), r.delivered);
        // The source values are consecutive, so the first one is enough to predict the rest:
        // offset 1 with max 2 expects 11, then 12.
        for (int i = 0; i < r.delivered; ++i) EXPECT_EQ(out[i], T(r.first + i));
        for (int i = r.delivered; i < 10; ++i) EXPECT_EQ(out[i], T(-1)) << "written at " << i;
    }
    EXPECT_EQ(read(nullptr, 0, 0), 5);  // no buffer: the total size
    // Offset and max play no part when the buffer is null; the answer is the total of 5, not the 1
    // value that this slice would hold.
    EXPECT_EQ(read(nullptr, 3, 1), 5);
}

// Loads the same five values into an int array, a float array and a byte block, so that one table
// of reads serves all three getters.
TEST_F(SimDatarefs, ArrayAndByteReadsHonourOffsetAndMax) {
    sim::SetIntArray("sim/flightmodel/engine/ENGN_running", {10, 11, 12, 13, 14});
    sim::SetFloatArray("sim/aircraft/parts/acf_gear_znodef", {10, 11, 12, 13, 14});
    // The escapes are the bytes 10 to 14. None of them is zero, so the text is not cut short as a
    // C string.
    sim::SetBytes("sim/aircraft/view/acf_ICAO", "\x0a\x0b\x0c\x0d\x0e");
    XPLMDataRef ints = Ref("sim/flightmodel/engine/ENGN_running");
    XPLMDataRef floats = Ref("sim/aircraft/parts/acf_gear_znodef");
    XPLMDataRef bytes = Ref("sim/aircraft/view/acf_ICAO");
    {
        // The braces around each part end its trace before the next begins, so a failure is
        // labelled with one type only.
        SCOPED_TRACE("int array");
        CheckArrayReads<int>(
            [&](int* out, int o, int m) { return XPLMGetDatavi(ints, out, o, m); });
    }
    {
        SCOPED_TRACE("float array");
        CheckArrayReads<float>(
            [&](float* out, int o, int m) { return XPLMGetDatavf(floats, out, o, m); });
    }
    {
        SCOPED_TRACE("bytes");
        CheckArrayReads<char>(
            [&](char* out, int o, int m) { return XPLMGetDatab(bytes, out, o, m); });
    }
}

// The arrays keep their default sizes of 8, 10 and 40 here, so a count of 0 comes from the type
// mismatch and not from empty data. The buffers hold 40 elements, enough for the largest.
TEST_F(SimDatarefs, ArrayReadsOfAnotherTypeOrNullDeliverNothing) {
    XPLMDataRef ints = Ref("sim/flightmodel/engine/ENGN_running");
    XPLMDataRef floats = Ref("sim/aircraft/parts/acf_gear_znodef");
    XPLMDataRef bytes = Ref("sim/aircraft/view/acf_ICAO");
    XPLMDataRef scalar = Ref("sim/flightmodel/position/local_x");
    float f[40] = {};
    int i[40] = {};
    char b[40] = {};
    EXPECT_EQ(XPLMGetDatavf(ints, f, 0, 40), 0);
    EXPECT_EQ(XPLMGetDatavf(ints, nullptr, 0, 0), 0);  // not even a size
    EXPECT_EQ(XPLMGetDatavi(floats, i, 0, 40), 0);
    EXPECT_EQ(XPLMGetDatavi(bytes, nullptr, 0, 0), 0);
    EXPECT_EQ(XPLMGetDatab(floats, b, 0, 40), 0);
    // A scalar float is not offered as an array of one.
    EXPECT_EQ(XPLMGetDatavf(scalar, f, 0, 40), 0);
    EXPECT_EQ(XPLMGetDatavi(nullptr, i, 0, 40), 0);
    EXPECT_EQ(XPLMGetDatavf(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(XPLMGetDatab(nullptr, nullptr, 0, 0), 0);
}

// A handle is bound to the name, not to the value or its type. A plugin may therefore look it up
// once and keep it while the value, size and even type change underneath.
TEST_F(SimDatarefs, AHandleFollowsItsNameUntilTheNameIsRemoved) {
    const char* gear = "sim/aircraft/parts/acf_gear_znodef";
    XPLMDataRef ref = Ref(gear);
    EXPECT_EQ(Ref(gear), ref);

    // Setting replaces the whole array, its size included, under the same handle.
    sim::SetFloatArray(gear, {-2.5f});
    EXPECT_EQ(Ref(gear), ref);
    EXPECT_EQ(XPLMGetDatavf(ref, nullptr, 0, 0), 1);
    float value = 0.0f;
    // The buffer is a single float although max says 10. That fits because the array now holds one
    // value, and the count returned is 1, not 10.
    EXPECT_EQ(XPLMGetDatavf(ref, &value, 0, 10), 1);
    EXPECT_EQ(value, -2.5f);

    // Setting another type changes the type, still under the same handle.
    sim::SetInt(gear, 3);
    EXPECT_EQ(Ref(gear), ref);
    EXPECT_EQ(XPLMGetDatai(ref), 3);
    // The former float array is gone, so even its size reads as 0.
    EXPECT_EQ(XPLMGetDatavf(ref, nullptr, 0, 0), 0);

    sim::RemoveDataref(gear);
    EXPECT_EQ(Ref(gear), nullptr);
    EXPECT_EQ(XPLMGetDatai(ref), 0);  // the old handle is harmless
    // A write through the stale handle must be tolerated too; the test asks no more than that the
    // call returns.
    XPLMSetDatai(ref, 4);

    // A name that does not exist is created by setting it.
    sim::SetFloat("test/new", 1.25f);
    EXPECT_EQ(XPLMGetDataf(Ref("test/new")), 1.25f);
}

// --- Datarefs registered by a plugin ----------------------------------------------------

// What the accessors read from, and what they saw when written; reads and writes get
// different refcons, so a swap shows.
struct Backing {
    int i = 42;
    float f = 2.5f;
    // Three distinct values, so that a read from offset 1 with more room than values is cut at the
    // end and shows which elements were copied.
    std::vector<int> array{5, 6, 7};
    int* last_out = nullptr;
    // The tests pass no negative offset or max to the accessor, so a -1 left here means that the
    // callback never ran.
    int last_offset = -1;
    int last_max = -1;
};
// Both setters raise the same counter, so a count of 0 proves that neither of them was called.
struct Written {
    int i = 0;
    float f = 0.0f;
    int writes = 0;
};

// The cast relies on registration passing the Backing as the read refcon; the write callbacks
// below rely in the same way on getting the Written.
int ReadInt(void* refcon) { return static_cast<Backing*>(refcon)->i; }
float ReadFloat(void* refcon) { return static_cast<Backing*>(refcon)->f; }
void WriteInt(void* refcon, int value) {
    auto* w = static_cast<Written*>(refcon);
    w->i = value;
    ++w->writes;
}
void WriteFloat(void* refcon, float value) {
    auto* w = static_cast<Written*>(refcon);
    w->f = value;
    ++w->writes;
}
// Follows the usual array accessor contract: without a buffer it returns the size, otherwise it
// copies from offset until the array or max runs out. Over {5, 6, 7}, offset 1 with max 4 copies 6
// and 7 and returns 2. It expects an offset of at least 0.
int ReadIntArray(void* refcon, int* out, int offset, int max) {
    auto* b = static_cast<Backing*>(refcon);
    // The arguments are recorded before the null check, so that a size query leaves its trace as
    // well.
    b->last_out = out;
    b->last_offset = offset;
    b->last_max = max;
    if (!out) return static_cast<int>(b->array.size());
    int n = 0;
    for (int k = offset; k < static_cast<int>(b->array.size()) && n < max; ++k)
        out[n++] = b->array[k];
    return n;
}
// The message matters: the test of exceptions expects exactly this text in the host's log line.
int ReadThrowing(void*) { throw std::runtime_error("accessor failed"); }

class SimRegisteredDatarefs : public FreshWorld {
  protected:
    // Hands over the same callbacks whatever `types` says, so it is the type mask alone that
    // decides what a dataref offers. The null entries are the double accessors, the array and byte
    // accessors not needed here, and the int array's setter.
    XPLMDataRef Register(const char* name, XPLMDataTypeID types, int writable,
                         XPLMGetDatai_f read_int = ReadInt) {
        return XPLMRegisterDataAccessor(name, types, writable, read_int, WriteInt, ReadFloat,
                                        WriteFloat, nullptr, nullptr, ReadIntArray, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, &backing, &written);
    }
    // Both records are passed to the host as raw refcons, so a registered dataref may be used only
    // while this fixture lives.
    Backing backing;
    Written written;
};

TEST_F(SimRegisteredDatarefs, AreFoundByNameAndGoThroughTheirCallbacks) {
    XPLMDataRef ref = Register("test/both", xplmType_Int | xplmType_Float, 1);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(XPLMFindDataRef("test/both"), ref);
    EXPECT_EQ(XPLMGetDatai(ref), 42);
    EXPECT_EQ(XPLMGetDataf(ref), 2.5f);
    backing.i = 43;  // read live, not copied at registration
    // The sim:: getters go through the accessors as well, so they also see the changed backing
    // value.
    EXPECT_EQ(sim::GetInt("test/both"), 43);
    EXPECT_EQ(sim::GetFloat("test/both"), 2.5f);

    XPLMSetDatai(ref, 8);
    XPLMSetDataf(ref, 0.5f);
    EXPECT_EQ(written.i, 8);
    EXPECT_EQ(written.f, 0.5f);
    EXPECT_EQ(written.writes, 2);
}

TEST_F(SimRegisteredDatarefs, OfferOnlyTheTypesTheyWereRegisteredWith) {
    // The callbacks for every type are there, but only the int is offered.
    XPLMDataRef ref = Register("test/int", xplmType_Int, 1);
    EXPECT_EQ(XPLMGetDataf(ref), 0.0f);
    int out[3] = {};
    EXPECT_EQ(XPLMGetDatavi(ref, out, 0, 3), 0);
    XPLMSetDataf(ref, 1.0f);
    // WriteFloat was registered along with the others, so a count of 0 shows that the type mask
    // kept the call from reaching it.
    EXPECT_EQ(written.writes, 0);

    // A type offered without its callback reads as nothing.
    XPLMDataRef bytes = Register("test/bytes", xplmType_Data, 1);
    EXPECT_EQ(XPLMGetDatab(bytes, nullptr, 0, 0), 0);
}

// The write callbacks are present and both types are offered, which leaves the writable flag of 0
// as the one thing that blocks the writes.
TEST_F(SimRegisteredDatarefs, ANonWritableOneIgnoresWrites) {
    XPLMDataRef ref = Register("test/readonly", xplmType_Int | xplmType_Float, 0);
    XPLMSetDatai(ref, 8);
    XPLMSetDataf(ref, 8.0f);
    EXPECT_EQ(written.writes, 0);
    EXPECT_EQ(XPLMGetDatai(ref), 42);
}

TEST_F(SimRegisteredDatarefs, ArrayReadsPassTheCallersArgumentsThrough) {
    XPLMDataRef ref = Register("test/array", xplmType_IntArray, 0);
    int out[4] = {-1, -1, -1, -1};
    // Only 6 and 7 lie beyond offset 1, so 2 arrive. The recorded max of 4 shows that the host
    // leaves the clipping to the accessor instead of shortening the request first.
    EXPECT_EQ(XPLMGetDatavi(ref, out, 1, 4), 2);
    EXPECT_EQ(backing.last_out, out);
    EXPECT_EQ(backing.last_offset, 1);
    EXPECT_EQ(backing.last_max, 4);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(XPLMGetDatavi(ref, nullptr, 0, 0), 3);
    // The size query reached the accessor too: the pointer recorded by the previous read has been
    // replaced by null.
    EXPECT_EQ(backing.last_out, nullptr);
}

// The second registration takes over the callback and refcon under the old handle, so a reader
// that holds the first handle now gets 99 instead of 42. A registration without a name yields no
// handle.
TEST_F(SimRegisteredDatarefs, RegisteringAnExistingNameKeepsItsHandle) {
    XPLMDataRef first = Register("test/again", xplmType_Int, 0);
    Backing other;
    other.i = 99;
    XPLMDataRef second = XPLMRegisterDataAccessor(
        "test/again", xplmType_Int, 0, ReadInt, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &other, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(XPLMGetDatai(first), 99);
    EXPECT_EQ(XPLMRegisterDataAccessor(nullptr, xplmType_Int, 0, ReadInt, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(SimRegisteredDatarefs, AreGoneAfterResetWorld) {
    XPLMDataRef ref = Register("test/both", xplmType_Int, 1);
    sim::ResetWorld();
    EXPECT_EQ(XPLMFindDataRef("test/both"), nullptr);
    // The accessor must no longer be reached: had it been called, this would be 42.
    EXPECT_EQ(XPLMGetDatai(ref), 0);
}

TEST_F(SimRegisteredDatarefs, AnExceptionFromAnAccessorStaysInTheHost) {
    // The check below compares the complete log, so earlier lines have to go first.
    sim::ClearLog();
    XPLMDataRef ref = Register("test/throws", xplmType_Int, 0, ReadThrowing);
    EXPECT_EQ(XPLMGetDatai(ref), 0);
    EXPECT_EQ(sim::LogLines(),
              std::vector<std::string>{"[sim] XPLMGetDatai: exception: accessor failed"});
    // Removes the line of this expected failure, so that whatever looks at the log next does not
    // find it.
    sim::ClearLog();
}

// --- The local frame --------------------------------------------------------------------

struct Projection {
    double lat0, lon0;  // the reference point
    double lat, lon, alt;
    double x, y, z;  // expected, metres
};

// A thousandth of a degree of latitude is 111.12 m here, and longitude shrinks with the cosine of
// the latitude. In the last row, 0.002 degrees south gives z = 222.24, and 0.001 degrees west at
// cos 60 gives x = -55.56. The cosine belongs to the reference point: taken at 59.998 it would
// move x by about 3 mm, far outside the tolerance. Altitude passes straight into y.
const Projection kProjections[] = {
    {50.0, 8.0, 50.0, 8.0, 120.0, 0.0, 120.0, 0.0},         // the reference point itself
    {50.0, 8.0, 50.001, 8.0, 0.0, 0.0, 0.0, -111.12},       // north is negative z
    {50.0, 8.0, 49.999, 8.0, 0.0, 0.0, 0.0, 111.12},        // south is positive z
    {0.0, 0.0, 0.0, 0.001, 0.0, 111.12, 0.0, 0.0},          // east at the equator
    {60.0, 10.0, 60.0, 10.001, 0.0, 55.56, 0.0, 0.0},       // east, scaled by cos 60 = 0.5
    {-60.0, -10.0, -60.0, -10.001, 0.0, -55.56, 0.0, 0.0},  // west, southern hemisphere
    {60.0, 10.0, 59.998, 9.999, -3.5, -55.56, -3.5, 222.24},
};

using SimLocalFrame = FreshWorld;

TEST_F(SimLocalFrame, WorldToLocalProjectsAroundTheReferencePoint) {
    for (const Projection& p : kProjections) {
        SCOPED_TRACE(testing::Message()
                     << "ref " << p.lat0 << "/" << p.lon0 << ", point " << p.lat << "/" << p.lon);
        // The reference point changes from row to row, so each conversion must use the one set
        // last.
        sim::SetReferencePoint(p.lat0, p.lon0);
        // Starts at -1 because many expected results are 0, which an output left unwritten could
        // otherwise match.
        double x = -1, y = -1, z = -1;
        XPLMWorldToLocal(p.lat, p.lon, p.alt, &x, &y, &z);
        EXPECT_NEAR(x, p.x, 1e-6);
        EXPECT_NEAR(y, p.y, 1e-9);
        EXPECT_NEAR(z, p.z, 1e-6);
    }
}

// Each output pointer may be null on its own, and the final call passes none at all.
TEST_F(SimLocalFrame, WorldToLocalFillsOnlyTheOutputsGiven) {
    sim::SetReferencePoint(60.0, 10.0);
    double x = 0;
    XPLMWorldToLocal(60.0, 10.001, 5.0, &x, nullptr, nullptr);
    EXPECT_NEAR(x, 55.56, 1e-6);
    XPLMWorldToLocal(60.0, 10.001, 5.0, nullptr, nullptr, nullptr);
}

// --- Terrain probes ---------------------------------------------------------------------

class SimTerrain : public FreshWorld {
  protected:
    // The base is set up first and torn down last, so the probe lives wholly inside its span.
    void SetUp() override {
        FreshWorld::SetUp();
        sim::SetFieldElevation(12.5f);
        // The arguments are x and z of one corner, then x and z of the opposite one: this area
        // covers x from -10 to 10 and z from -20 to 0.
        sim::AddWater(-10.0f, -20.0f, 10.0f, 0.0f);
        sim::AddWater(100.0f, 100.0f, 50.0f, 50.0f);  // corners the other way round
        probe = XPLMCreateProbe(xplm_ProbeY);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null probe.
        ASSERT_NE(probe, nullptr);
    }
    void TearDown() override {
        // One test resets the world, which already removes this probe, so destroying it here
        // relies on the host ignoring a handle it no longer knows.
        XPLMDestroyProbe(probe);
        FreshWorld::TearDown();
    }
    XPLMProbeRef probe = nullptr;
};

struct ProbePoint {
    float x, z;
    int wet;
};

// The edges belong to the water: both corners are wet, while a point 0.01 outside is dry. The
// second area spans 50 to 100 on both axes although its corners were given in reverse, so the host
// has to sort them.
const ProbePoint kProbePoints[] = {
    {0.0f, -10.0f, 1},    // inside
    {-10.0f, -20.0f, 1},  // on a corner
    {10.0f, 0.0f, 1},     // on the opposite corner
    {10.01f, -10.0f, 0},  // just east
    {0.0f, 0.01f, 0},     // just south
    {0.0f, -20.01f, 0},   // just north
    {75.0f, 75.0f, 1},    // inside the second area
    {30.0f, 30.0f, 0},    // between them
};

TEST_F(SimTerrain, ProbesHitTheFlatFieldAndAreWetOnlyOverWater) {
    for (const ProbePoint& p : kProbePoints) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << ", z " << p.z);
        XPLMProbeInfo_t info{};
        // Fills the record with nonsense so that each field compared below, the zeros above all,
        // must have been written by the probe.
        std::memset(&info, 0x7f, sizeof info);
        // Has to follow the memset, which overwrites it; a record with the wrong size is refused.
        info.structSize = sizeof info;
        ASSERT_EQ(XPLMProbeTerrainXYZ(probe, p.x, 300.0f, p.z, &info), xplm_ProbeHitTerrain);
        EXPECT_EQ(info.locationX, p.x);
        EXPECT_EQ(info.locationY, 12.5f);
        EXPECT_EQ(info.locationZ, p.z);
        EXPECT_EQ(info.normalX, 0.0f);
        EXPECT_EQ(info.normalY, 1.0f);
        EXPECT_EQ(info.normalZ, 0.0f);
        EXPECT_EQ(info.velocityX, 0.0f);
        EXPECT_EQ(info.velocityY, 0.0f);
        EXPECT_EQ(info.velocityZ, 0.0f);
        EXPECT_EQ(info.is_wet, p.wet);
    }
}

TEST_F(SimTerrain, ABadProbeOrRecordIsAnErrorAndLeavesTheRecordAlone) {
    XPLMProbeInfo_t info;
    std::memset(&info, 0x5a, sizeof info);
    XPLMProbeInfo_t before = info;
    // Compares the record byte by byte with its copy. Any change the test itself makes to
    // structSize must therefore be made in both.
    auto untouched = [&] { return std::memcmp(&info, &before, sizeof info) == 0; };

    info.structSize = before.structSize = sizeof info - 4;  // an older, shorter record
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 0, 0, 0, &info), xplm_ProbeError);
    EXPECT_TRUE(untouched());

    info.structSize = before.structSize = sizeof info;
    EXPECT_EQ(XPLMProbeTerrainXYZ(nullptr, 0, 0, 0, &info), xplm_ProbeError);
    EXPECT_TRUE(untouched());
    // A destroyed probe is a case of its own: its handle is not null, so the host must know which
    // probes still exist.
    XPLMProbeRef gone = XPLMCreateProbe(xplm_ProbeY);
    XPLMDestroyProbe(gone);
    EXPECT_EQ(XPLMProbeTerrainXYZ(gone, 0, 0, 0, &info), xplm_ProbeError);
    EXPECT_TRUE(untouched());
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 0, 0, 0, nullptr), xplm_ProbeError);
}

TEST_F(SimTerrain, OnlyYProbesAreMadeAndEachIsCountedUntilDestroyed) {
    // The one counted here is the fixture's own probe from SetUp.
    EXPECT_EQ(sim::ProbeCount(), 1);
    // A type other than xplm_ProbeY gives no handle and must not be counted either.
    EXPECT_EQ(XPLMCreateProbe(1), nullptr);
    EXPECT_EQ(sim::ProbeCount(), 1);
    XPLMProbeRef second = XPLMCreateProbe(xplm_ProbeY);
    EXPECT_NE(second, probe);
    EXPECT_EQ(sim::ProbeCount(), 2);
    XPLMDestroyProbe(second);
    // Destroying the same probe twice must count once: the total goes from 2 to 1 and stays there,
    // with the null call below changing nothing.
    XPLMDestroyProbe(second);
    XPLMDestroyProbe(nullptr);
    EXPECT_EQ(sim::ProbeCount(), 1);
    sim::ResetWorld();
    EXPECT_EQ(sim::ProbeCount(), 0);
}

// --- Objects and instances --------------------------------------------------------------

using SimObjects = FreshWorld;

TEST_F(SimObjects, LoadingNeedsAnExistingRegularFile) {
    TempDir dir;
    std::string file = dir.Write("objects/stand.obj", "A\n800\nOBJ\n");
    // A directory with an object's name: the path exists and ends in .obj, yet it must not load.
    dir.MakeDir("objects/folder.obj");
    EXPECT_EQ(XPLMLoadObject((dir.path() + "objects/missing.obj").c_str()), nullptr);
    EXPECT_EQ(XPLMLoadObject((dir.path() + "objects/folder.obj").c_str()), nullptr);
    EXPECT_EQ(XPLMLoadObject(""), nullptr);
    EXPECT_EQ(XPLMLoadObject(nullptr), nullptr);
    EXPECT_EQ(sim::LoadedObjectCount(), 0);

    XPLMObjectRef object = XPLMLoadObject(file.c_str());
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(sim::LoadedObjectCount(), 1);
    XPLMUnloadObject(object);
    // A repeated or null unload must not push the count below 0 or disturb it in another way.
    XPLMUnloadObject(object);
    XPLMUnloadObject(nullptr);
    EXPECT_EQ(sim::LoadedObjectCount(), 0);
}

TEST_F(SimObjects, ARelativePathStartsAtTheSimulatorRoot) {
    TempDir dir;
    dir.Write("Resources/default scenery/jetway.obj", "A\n800\nOBJ\n");
    // The root outlives this test's directory, so the old one is kept and put back at the end. The
    // checks in between are non-fatal, so a failure does not skip that step.
    std::string old_root = sim::SystemRoot();
    sim::SetSystemRoot(dir.path());
    EXPECT_NE(XPLMLoadObject("Resources/default scenery/jetway.obj"), nullptr);
    EXPECT_EQ(XPLMLoadObject("Resources/default scenery/missing.obj"), nullptr);
    sim::SetSystemRoot(old_root);
}

class SimInstances : public FreshWorld {
  protected:
    void SetUp() override {
        FreshWorld::SetUp();
        path = dir.Write("vdgs.obj", "A\n800\nOBJ\n");
        object = XPLMLoadObject(path.c_str());
        ASSERT_NE(object, nullptr);
    }
    // Takes the list by value to append the null that ends it for XPLMCreateInstance; an empty
    // list becomes just that null. The array is gone once this returns, so the host has to keep
    // its own copy of the names.
    XPLMInstanceRef Create(std::vector<const char*> datarefs) {
        datarefs.push_back(nullptr);
        return XPLMCreateInstance(object, datarefs.data());
    }
    TempDir dir;
    std::string path;
    XPLMObjectRef object = nullptr;
};

TEST_F(SimInstances, RecordTheirObjectListPositionAndOneValuePerDataref) {
    XPLMInstanceRef ref = Create({"ulvaron/a", "ulvaron/b", "ulvaron/c"});
    ASSERT_NE(ref, nullptr);
    // The pointer is fetched once and read again after each update, so the record has to stay at
    // its address and be changed in place.
    const sim::Instance* instance = sim::FindInstance(ref);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->object_path, path);
    EXPECT_EQ(instance->datarefs,
              (std::vector<std::string>{"ulvaron/a", "ulvaron/b", "ulvaron/c"}));
    EXPECT_EQ(instance->values, std::vector<float>(3, 0.0f));
    EXPECT_EQ(instance->updates, 0);

    // Exactly as many values as datarefs, on the heap, so a read past them shows under ASan.
    XPLMDrawInfo_t where{
        static_cast<int>(sizeof(XPLMDrawInfo_t)), 1.0f, 2.0f, 3.0f, 4.0f, 90.0f, 6.0f};
    std::vector<float> values{0.5f, 1.5f, 2.5f};
    XPLMInstanceSetPosition(ref, &where, values.data());
    EXPECT_EQ(instance->values, values);
    EXPECT_EQ(instance->position.x, 1.0f);
    EXPECT_EQ(instance->position.z, 3.0f);
    // The initialiser runs size, x, y, z, pitch, heading, roll, which makes the 90 the heading.
    EXPECT_EQ(instance->position.heading, 90.0f);
    EXPECT_EQ(instance->updates, 1);

    where.heading = 180.0f;
    values = {7.0f, 8.0f, 9.0f};
    XPLMInstanceSetPosition(ref, &where, values.data());
    // A second update replaces the values and position of the first; only the update count adds
    // up.
    EXPECT_EQ(instance->values, values);
    EXPECT_EQ(instance->position.heading, 180.0f);
    EXPECT_EQ(instance->updates, 2);
}

// With no datarefs there is nothing to read, so a null values pointer is allowed, and the position
// is still taken and counted.
TEST_F(SimInstances, AnInstanceWithoutDatarefsTakesNoValues) {
    XPLMInstanceRef ref = Create({});
    XPLMDrawInfo_t where{
        static_cast<int>(sizeof(XPLMDrawInfo_t)), 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f};
    XPLMInstanceSetPosition(ref, &where, nullptr);
    const sim::Instance* instance = sim::FindInstance(ref);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->values.empty());
    EXPECT_EQ(instance->position.y, 2.0f);
    EXPECT_EQ(instance->updates, 1);
}

TEST_F(SimInstances, AreListedInCreationOrderUntilDestroyed) {
    XPLMInstanceRef a = Create({"a"});
    XPLMInstanceRef b = Create({"b"});
    XPLMInstanceRef c = Create({"c"});
    // Removing the middle one shows that the rest keep their order and that a later instance goes
    // to the end, not into the gap.
    XPLMDestroyInstance(b);
    XPLMDestroyInstance(nullptr);
    XPLMInstanceRef d = Create({"d"});
    EXPECT_EQ(sim::Instances(),
              (std::vector<const sim::Instance*>{sim::FindInstance(a), sim::FindInstance(c),
                                                 sim::FindInstance(d)}));
    EXPECT_EQ(sim::FindInstance(b), nullptr);  // even after another was created

    // A destroyed instance takes no more updates.
    float value = 1.0f;
    XPLMDrawInfo_t where{static_cast<int>(sizeof(XPLMDrawInfo_t)), 0, 0, 0, 0, 0, 0};
    XPLMInstanceSetPosition(b, &where, &value);
    XPLMInstanceSetPosition(nullptr, &where, &value);
    // The three survivors must still be at 0, so an update sent to the destroyed handle cannot
    // have landed on a neighbour.
    for (const sim::Instance* instance : sim::Instances()) EXPECT_EQ(instance->updates, 0);

    sim::ResetWorld();
    EXPECT_TRUE(sim::Instances().empty());
    EXPECT_EQ(sim::FindInstance(a), nullptr);
}

TEST_F(SimInstances, NeedALoadedObject) {
    // An empty but valid list, so that the null results below can come only from the object.
    const char* none[] = {nullptr};
    EXPECT_EQ(XPLMCreateInstance(nullptr, none), nullptr);
    XPLMUnloadObject(object);
    EXPECT_EQ(XPLMCreateInstance(object, none), nullptr);
    EXPECT_TRUE(sim::Instances().empty());
}

// --- Commands ---------------------------------------------------------------------------

// A handler that writes "<name> <phase>" to a shared journal and returns 0 in `stop_phase`.
struct Handler {
    const char* name;
    std::vector<std::string>* journal;
    // -1 equals no command phase, so a handler stops nothing unless a test sets this.
    int stop_phase = -1;
};

// Writes its entry before it decides on the return value, so a handler that stops a phase still
// appears in the journal. Any phase other than begin is noted as an end.
int Record(XPLMCommandRef, XPLMCommandPhase phase, void* refcon) {
    auto* h = static_cast<Handler*>(refcon);
    h->journal->push_back(std::string(h->name) + (phase == xplm_CommandBegin ? " begin" : " end"));
    return phase == h->stop_phase ? 0 : 1;
}

class SimCommands : public FreshWorld {
  protected:
    // Registers, in this order: after A1, before B1, before B2, after A2.
    void RegisterAll(XPLMCommandRef command) {
        // The mixed order is deliberate input: the host has to move B1 and B2 ahead of A1 while
        // keeping the order of registration within each group.
        for (Handler* h : {&a1, &b1, &b2, &a2})
            XPLMRegisterCommandHandler(command, Record, h == &b1 || h == &b2, h);
    }
    std::vector<std::string> journal;
    Handler a1{"A1", &journal}, b1{"B1", &journal}, b2{"B2", &journal}, a2{"A2", &journal};
};

TEST_F(SimCommands, HandlersRunBeforeThenAfterInBothPhases) {
    XPLMCommandRef command = XPLMCreateCommand("test/dock", "Dock");
    RegisterAll(command);
    XPLMCommandOnce(command);
    // The end phase runs in the same order as the begin phase, not in reverse.
    EXPECT_EQ(journal, (std::vector<std::string>{"B1 begin", "B2 begin", "A1 begin", "A2 begin",
                                                 "B1 end", "B2 end", "A1 end", "A2 end"}));
    // Counts issued commands, not handler calls: eight journal entries, one command.
    EXPECT_EQ(sim::CommandCount("test/dock"), 1);
    XPLMCommandOnce(command);
    EXPECT_EQ(sim::CommandCount("test/dock"), 2);
}

TEST_F(SimCommands, AHandlerReturningZeroStopsTheRestOfThatPhase) {
    struct Case {
        const char* stopper;
        int phase;
        std::vector<std::string> journal;
    };
    // In the first row B1 returns 0 at begin, so B2, A1 and A2 miss that phase, yet all four still
    // get the end phase. In the second row B2 stops the end phase, so A1 and A2 see a begin
    // without an end.
    const Case cases[] = {
        {"B1", xplm_CommandBegin, {"B1 begin", "B1 end", "B2 end", "A1 end", "A2 end"}},
        {"B2",
         xplm_CommandEnd,
         {"B1 begin", "B2 begin", "A1 begin", "A2 begin", "B1 end", "B2 end"}},
        {"A1",
         xplm_CommandBegin,
         {"B1 begin", "B2 begin", "A1 begin", "B1 end", "B2 end", "A1 end", "A2 end"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopper);
        // Sets the phase on all four handlers, which also clears the stopper left by the previous
        // row.
        for (Handler* h : {&a1, &b1, &b2, &a2})
            h->stop_phase = std::string(h->name) == c.stopper ? c.phase : -1;
        // A new command for each row, because registering again on the same one would leave the
        // handlers of the previous row in place as well.
        std::string name = "test/stop" + std::to_string(n++);
        XPLMCommandRef command = XPLMCreateCommand(name.c_str(), "");
        RegisterAll(command);
        journal.clear();
        XPLMCommandOnce(command);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(sim::CommandCount(name), 1);  // issued once, whatever the handlers did
    }
}

TEST_F(SimCommands, CreateFindsAnExistingNameAndFindNeedsOne) {
    XPLMCommandRef created = XPLMCreateCommand("test/dock", "Dock");
    ASSERT_NE(created, nullptr);
    // The differing description does not make a second command; the name alone decides.
    EXPECT_EQ(XPLMCreateCommand("test/dock", "Dock again"), created);
    EXPECT_EQ(XPLMFindCommand("test/dock"), created);
    EXPECT_EQ(XPLMFindCommand("test/undock"), nullptr);
    EXPECT_EQ(XPLMFindCommand(nullptr), nullptr);
    EXPECT_EQ(XPLMCreateCommand(nullptr, "x"), nullptr);
    EXPECT_EQ(sim::CommandCount("test/undock"), 0);
    XPLMCommandOnce(nullptr);
    XPLMRegisterCommandHandler(nullptr, Record, 1, &a1);
    // Neither issuing a null command nor registering a handler for one may call anything.
    EXPECT_TRUE(journal.empty());
}

// The jetway command is there without being created first, and it must also be there after a
// reset, only without its handlers and count.
TEST_F(SimCommands, TheJetwayCommandCountsAndResetWorldClearsItsHandlersAndCount) {
    XPLMCommandRef jetway = XPLMFindCommand("sim/ground_ops/jetway");
    ASSERT_NE(jetway, nullptr);
    XPLMRegisterCommandHandler(jetway, Record, 0, &a1);
    XPLMCommandOnce(jetway);
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 1);
    // One handler notes two entries for one command, begin and end.
    EXPECT_EQ(journal.size(), 2u);

    sim::ResetWorld();
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 0);
    EXPECT_EQ(XPLMFindCommand("test/dock"), nullptr);
    // Looked up again rather than reused, because the handle above dates from before the reset.
    jetway = XPLMFindCommand("sim/ground_ops/jetway");
    ASSERT_NE(jetway, nullptr);
    XPLMCommandOnce(jetway);
    EXPECT_EQ(sim::CommandCount("sim/ground_ops/jetway"), 1);
    EXPECT_EQ(journal.size(), 2u);  // the handler went with the reset
}

// --- The user's aircraft ----------------------------------------------------------------

using SimAircraft = FreshWorld;

// Buffers of the simulator's sizes with a guard zone behind each, filled with 'x'.
struct ModelBuffers {
    char file[256 + 16];
    char path[512 + 16];
    ModelBuffers() {
        // The usable part is filled as well, so an expected empty string must really be written by
        // the host.
        std::memset(file, 'x', sizeof file);
        std::memset(path, 'x', sizeof path);
    }
    // Looks only at the zones behind the usable sizes; one changed byte in either is enough to
    // fail.
    bool GuardsIntact() const {
        for (std::size_t i = 256; i < sizeof file; ++i)
            if (file[i] != 'x') return false;
        for (std::size_t i = 512; i < sizeof path; ++i)
            if (path[i] != 'x') return false;
        return true;
    }
};

TEST_F(SimAircraft, ReportsTheFileNameAndPathOfTheUserAircraftOnly) {
    ModelBuffers b;
    XPLMGetNthAircraftModel(0, b.file, b.path);
    EXPECT_STREQ(b.file, "");  // no model yet
    EXPECT_STREQ(b.path, "");

    sim::SetAircraftModel("/xp/Aircraft/Laminar Research/Airbus A330-300/A330.acf");
    XPLMGetNthAircraftModel(0, b.file, b.path);
    EXPECT_STREQ(b.file, "A330.acf");
    EXPECT_STREQ(b.path, "/xp/Aircraft/Laminar Research/Airbus A330-300/A330.acf");

    // Fresh buffers, since the old ones hold the A330's names. An index other than 0 has to write
    // empty strings rather than leave the buffers as they were.
    ModelBuffers other;
    XPLMGetNthAircraftModel(1, other.file, other.path);
    EXPECT_STREQ(other.file, "");
    EXPECT_STREQ(other.path, "");

    // Either output may be left out without affecting the other.
    XPLMGetNthAircraftModel(0, nullptr, b.path);
    XPLMGetNthAircraftModel(0, b.file, nullptr);
    EXPECT_TRUE(b.GuardsIntact());
}

TEST_F(SimAircraft, LongNamesAreCutToTheBuffers) {
    std::string name(300, 'n');
    // 602 characters in total, longer than the path buffer, with a file name longer than its own
    // buffer too.
    std::string path = "/" + std::string(300, 'd') + "/" + name;
    sim::SetAircraftModel(path);
    ModelBuffers b;
    XPLMGetNthAircraftModel(0, b.file, b.path);
    // 255 characters and the terminator fill the 256 bytes exactly. The name must come from the
    // full path: the shortened one below keeps just 209 characters of it (511 less the 302 before
    // the name).
    EXPECT_EQ(std::string(b.file), name.substr(0, 255));
    EXPECT_EQ(std::string(b.path), path.substr(0, 511));
    EXPECT_TRUE(b.GuardsIntact());
}

}  // namespace
