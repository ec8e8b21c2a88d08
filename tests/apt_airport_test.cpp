// The airport records, the apt.dat parser and the lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "file_io.h"
#include "test_support.h"

namespace {

// The table in a compact form: "ID: stand,stand*" per airport ('*' marks a jetway),
// "ID (ignored)" for ignored ones, airports joined by "; " in id order.
std::string TableSummary() {
    // Names go in brackets so that an empty name or trailing blanks stay visible: a stand without
    // a name prints as [], and "B2  " keeps its two blanks.
    std::string out;
    for (const AptAirport* a : AirportRecords()) {
        if (!out.empty()) out += "; ";
        out += a->id;
        // An ignored airport gets no colon and no stand list, so the summary would not show stands
        // stored under it by mistake; CollectedStandCount is what checks that.
        if (a->ignore) {
            out += " (ignored)";
            continue;
        }
        out += ":";
        for (std::size_t i = 0; i < a->stands.size(); ++i) {
            // The parentheses matter: the bracketed name is built first as a std::string, and the
            // separator, a plain char pointer, can then be added to it.
            out += (i ? "," : " ") + ("[" + a->stands[i].name + "]");
            if (a->stands[i].has_jw) out += "*";
        }
    }
    return out;
}

// Joins a fresh airport table with a temporary directory, so that a test can hand the parser
// literal text as a file on disk.
class AptParser : public FreshAirportTable {
  protected:
    // Parses `text` as one apt.dat file; returns the parser's result.
    bool Parse(const std::string& text, bool ignore = false) {
        // The path is kept after the parse because the log lines quote it and because the test of
        // parsing in pieces reads the same file again.
        file_ = dir_.Write("apt.dat", text);
        return ParseAptDat(file_, ignore);
    }

    TempDir dir_;
    std::string file_;
};

// The preamble put before the table-driven cases. Its lines must yield no airport and no log
// complaint; other tests leave it out, so the parser must not depend on it.
const char* const kHeader = "I\n1200 Version\n\n";

// One input and the whole table expected from it. An empty table string means that nothing was
// stored, which is different from a failed parse: the call must still return true.
struct ParseCase {
    const char* what;
    const char* apt_dat;
    bool ignore;
    const char* table;
};

// A ramp start reads as code, latitude, longitude, heading, type, kinds and name, so "1300 1 2 3 g
// j A1" gives stand A1 even though g and j are no known words. An airport needs both a tower row
// and at least one stand to be stored. Repeated ids depend on where the clash arises: a header
// repeating XAAA loses to the first, while XBBB renamed to XAAA by its 1302 row replaces the
// first, leaving [B1].
const ParseCase kParseCases[] = {
    {"stored with a tower row and a ramp start",
     "1 12 0 0 XAAA Alpha Field\n54 12345 TWR\n1300 1.0 2.0 90.0 gate jets A1\n", false,
     "XAAA: [A1]"},
    {"1054 is a tower row too", "1 12 0 0 XAAA Alpha\n1054 118100 TWR\n1300 1 2 3 gate jets A1\n",
     false, "XAAA: [A1]"},
    {"a header elevation below sea level",
     "1 -11 0 0 XAAA Alpha\n54 12345 TWR\n1300 1 2 3 gate jets A1\n", false, "XAAA: [A1]"},
    {"no tower row: not stored", "1 12 0 0 XAAA Alpha\n1300 1 2 3 gate jets A1\n", false, ""},
    {"no ramp start: not stored", "1 12 0 0 XAAA Alpha\n54 12345 TWR\n", false, ""},
    {"rows before any header are passed over",
     "1300 1 2 3 gate jets A0\n54 1 TWR\n1 12 0 0 XAAA Alpha\n1300 1 2 3 gate jets A1\n", false,
     ""},
    {"row codes are told by the blank after them",
     "1 12 0 0 XAAA Alpha\n540 1 TWR\n10540 1\n13000 1 2 3 g j X\n1300 1 2 3 gate jets A1\n", false,
     ""},
    {"every ramp start type becomes a stand",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 tie_down props T1\n1300 1 2 3 hangar heli H1\n"
     "1300 1 2 3 misc all M1\n",
     false, "XAAA: [H1],[M1],[T1]"},
    {"a heliport header ends the airport before it; its rows are passed over",
     "1 0 0 0 XAAA A\n54 1 T\n17 0 0 0 XHEL Pad\n54 1 T\n1300 1 2 3 gate jets H1\n", false, ""},
    {"a seaplane base header ends the airport before it",
     "1 0 0 0 XAAA A\n54 1 T\n16 0 0 0 XSEA Base\n1300 1 2 3 gate jets S1\n", false, ""},
    {"an id with a digit is skipped with its rows",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n1 0 0 0 K1A5 B\n54 1 T\n1300 1 2 3 g j B1\n",
     false, "XAAA: [A1]"},
    {"an id of five characters is skipped", "1 0 0 0 EGLLX A\n54 1 T\n1300 1 2 3 g j A1\n", false,
     ""},
    {"the same id twice: the first wins",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n1 0 0 0 XAAA B\n54 1 T\n1300 1 2 3 g j B1\n",
     false, "XAAA: [A1]"},
    {"the same id twice, the second renamed: the second is passed over",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n1 0 0 0 XAAA B\n1302 icao_code XBBB\n54 1 T\n"
     "1300 1 2 3 g j B1\n",
     false, "XAAA: [A1]"},
    {"an airport left unstored passes on no stands",
     "1 0 0 0 XAAA A\n1300 1 2 3 g j A1\n1 0 0 0 XBBB B\n54 1 T\n1300 1 2 3 g j B1\n", false,
     "XBBB: [B1]"},
    {"an airport left unstored passes on no tower",
     "1 0 0 0 XAAA A\n54 1 T\n1 0 0 0 XBBB B\n1300 1 2 3 g j B1\n", false, ""},
    {"the id ends at the next blank", "1 0 0 0 XA\tB C\n54 1 T\n1300 1 2 3 g j A1\n", false,
     "XA\tB: [A1]"},
    {"icao_code renames the airport, cut to four characters",
     "1 0 0 0 XAAA A\n1302 icao_code EDDFX\n54 1 T\n1300 1 2 3 g j A1\n", false, "EDDF: [A1]"},
    {"icao_code may rename onto a stored id: the later airport takes the entry",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n"
     "1 0 0 0 XBBB B\n1302 icao_code XAAA\n54 1 T\n1300 1 2 3 g j B1\n",
     false, "XAAA: [B1]"},
    {"icao_code of a skipped airport is passed over",
     "1 0 0 0 K1A5 A\n1302 icao_code XAAA\n54 1 T\n1300 1 2 3 g j A1\n", false, ""},
    {"ramp start names: missing, inner blanks, trailing blanks",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 gate jets\n1300 1 2 3 gate jets 301 (Apron 3)\n"
     "1300 1 2 3 gate jets B2  \n1300 1 2 3 gate\n",
     false, "XAAA: [],[],[301 (Apron 3)],[B2  ]"},
    {"stands sort by name as bytes",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A9\n1300 1 2 3 g j B1\n1300 1 2 3 g j A10\n"
     "1300 1 2 3 g j\n1300 1 2 3 g j A2\n",
     false, "XAAA: [],[A10],[A2],[A9],[B1]"},
    {"a ramp start whose position cannot be read gives no stand",
     "1 0 0 0 XAAA A\n54 1 T\n1300 1.0 north 3 g j A1\n1300 1 2 3 g j A2\n", false, "XAAA: [A2]"},
    {"ignore: accepted airports are stored ignored, without tower or stands",
     "1 0 0 0 XAAA A\n1 0 0 0 XBBB B\n54 1 T\n1300 1 2 3 g j B1\n1 0 0 0 K1A5 C\n", true,
     "XAAA (ignored); XBBB (ignored)"},
    {"an empty file changes nothing", "", false, ""},
};

TEST_F(AptParser, BuildsTheTableFromTheRowsItKnows) {
    for (const ParseCase& c : kParseCases) {
        // Both line endings must give the same table; a carriage return left on the line would
        // show up inside the brackets of a stand name.
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (crlf ? " (CRLF)" : " (LF)"));
            // The table outlives a parse. Without the reset, XAAA from the case before would still
            // be stored, and as the first of its id it would win over the airport under test.
            ResetAirportTable();
            std::string text = std::string(kHeader) + c.apt_dat;
            EXPECT_TRUE(Parse(crlf ? WithCrLf(text) : text, c.ignore));
            EXPECT_EQ(TableSummary(), c.table);
        }
    }
}

// The end of the file has to finish two things here: the unterminated ramp start row, and the
// airport itself, which no later header closes.
TEST_F(AptParser, LastLineNeedsNoNewline) {
    Parse("1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 gate jets A1");
    EXPECT_EQ(TableSummary(), "XAAA: [A1]");
}

// The row has two blanks after its code, a name with blanks inside and a CRLF ending, so the
// numbers must be found by field and not by column.
TEST_F(AptParser, ReadsPositionAndHeadingOfAStand) {
    Parse(
        "1 0 0 0 XAAA A\n54 1 T\n"
        "1300  25.272155 51.612446 113.4 gate heavy|jets 301 (Apron 3)\r\n");
    const AptAirport* a = AptAirport::LookupAirport("XAAA");
    // The fatal form of the check ends the test here, since the lines below dereference the
    // pointer; the size check does the same for stands[0].
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->stands.size(), 1u);
    EXPECT_DOUBLE_EQ(a->stands[0].lat, 25.272155);
    EXPECT_DOUBLE_EQ(a->stands[0].lon, 51.612446);
    // 113.4 has no exact binary value, so the heading is compared as a float within a few units in
    // the last place.
    EXPECT_FLOAT_EQ(a->stands[0].hdgt, 113.4f);
    EXPECT_EQ(CollectedStandCount(), 1);
}

// Each stand of XAAA as "name type kinds width operation [airlines]", "-" where not given.
std::string StandInfo() {
    const AptAirport* a = AptAirport::LookupAirport("XAAA");
    if (!a) return "no XAAA";
    std::string out;
    // Turns an empty word into a dash, so that a missing field still holds its place in the line
    // and cannot be mistaken for its neighbour.
    auto given = [](std::string text) { return text.empty() ? std::string("-") : text; };
    for (const AptStand& s : a->stands) {
        if (!out.empty()) out += "; ";
        // A width class of zero means none was given: the string is then built with a count of 0
        // and comes out empty, which prints as a dash. The airlines are asked of the airport with
        // the stand as key, so the cases also check that sorting the stands does not mix up their
        // lists.
        out += s.name + " " + given(StandTypeWord(s.type)) + " " + given(KindsWords(s.kinds)) +
               " " + given(std::string(s.width_class ? 1 : 0, s.width_class)) + " " +
               given(OperationWord(s.operation)) + " [" + std::string(a->Airlines(s)) + "]";
    }
    return out;
}

// A 1301 row adds width, operation and airlines to the stand of the latest 1300 row, and just
// once. If that 1300 row gave no stand, the 1301 row is dropped and does not fall back to an
// earlier stand: with A read, then B with a bad latitude, "1301 F cargo fdx" leaves A without a
// width. Each field stands on its own, so "1301 G military" loses the width but keeps the
// operation.
TEST_F(AptParser, ReadsTheStandsTypeKindsAndTheir1301Row) {
    struct {
        const char* what;
        const char* rows;  // after XAAA's header and tower
        const char* stands;
    } cases[] = {
        {"a 1300 row and its 1301 row",
         "1300 51.4728 -0.4442 89.8 gate heavy|jets 233L\n1301 C airline baw afr klm\n",
         "233L gate heavy|jets C airline [baw afr klm]"},
        {"no airlines, a blank at the end", "1300 1 2 3 gate heavy|jets 233\n1301 E airline \n",
         "233 gate heavy|jets E airline []"},
        {"blanks and tabs between the codes", "1300 1 2 3 misc props P\n1301 A cargo  ups\tfdx\n",
         "P misc props A cargo [ups fdx]"},
        {"no 1301 row: no width, operation or airlines", "1300 1 2 3 tie_down props T1\n",
         "T1 tie_down props - - []"},
        {"every type and the kinds all",
         "1300 1 2 3 hangar all H\n1300 1 2 3 tie_down helos T\n1300 1 2 3 misc fighters M\n",
         "H hangar heavy|jets|turboprops|props|helos|fighters - - []; M misc fighters - - []; "
         "T tie_down helos - - []"},
        {"words it does not know give nothing", "1300 1 2 3 ramp heli|jets|x X\n1300 1 2 3 g j Y\n",
         "X - jets - - []; Y - - - - []"},
        {"a width that is no class letter",
         "1300 1 2 3 gate jets A\n1301 G military\n"
         "1300 1 2 3 gate jets B\n1301 c none\n1300 1 2 3 gate jets C\n1301 F\n",
         "A gate jets - military []; B gate jets - none []; C gate jets F - []"},
        {"an operation it does not know", "1300 1 2 3 gate jets A\n1301 D private abc\n",
         "A gate jets D - [abc]"},
        {"rows between the 1300 row and its 1301 row",
         "1300 1 2 3 gate jets A\n1500 1 2 3 3 1 0 5 0\n1301 D airline\n",
         "A gate jets D airline []"},
        {"a second 1301 row is passed over",
         "1300 1 2 3 gate jets A\n1301 D airline\n1301 F cargo fdx\n", "A gate jets D airline []"},
        {"a 1301 row after a 1300 row that gave no stand is passed over",
         "1300 1 2 3 gate jets A\n1300 x 2 3 gate jets B\n1301 F cargo fdx\n",
         "A gate jets - - []"},
        {"a 1301 row before the first 1300 row is passed over",
         "1301 F cargo fdx\n1300 1 2 3 gate jets A\n", "A gate jets - - []"},
        {"sorted by name, each stand keeps its own",
         "1300 1 2 3 gate jets B\n1301 C airline aaa\n1300 1 2 3 gate heavy A\n"
         "1301 E cargo bbb ccc\n",
         "A gate heavy E cargo [bbb ccc]; B gate jets C airline [aaa]"},
        {"the previous airport's last stand is not told of",
         "1300 1 2 3 gate jets A\n1 0 0 0 XBBB B\n54 1 T\n1301 F cargo fdx\n"
         "1300 1 2 3 gate jets B\n",
         "A gate jets - - []"},
    };
    for (const auto& c : cases) {
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (crlf ? " (CRLF)" : " (LF)"));
            ResetAirportTable();
            // The rows follow XAAA's tower row directly, so a case can go on to open a second
            // airport. StandInfo looks at XAAA alone, which is how such a case shows that XBBB's
            // 1301 row did not reach back.
            std::string text = std::string(kHeader) + "1 0 0 0 XAAA A\n54 1 T\n" + c.rows;
            Parse(crlf ? WithCrLf(text) : text);
            EXPECT_EQ(StandInfo(), c.stands);
        }
    }
}

// The first header ends before an id, and the second has a letter where a number belongs, so both
// are quoted whole. XBBB has neither tower nor stands and is not stored, yet that causes no log
// line.
TEST_F(AptParser, LogsTheFileAndHeadersWithoutAnId) {
    Parse("1 0 0 0\n1 0 0 x XAAA\n1 0 0 0 XBBB B\n");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Processing '" + file_ + "'",
                             "could not locate airport id '1 0 0 0'",
                             "could not locate airport id '1 0 0 x XAAA'",
                         }));
}

// The "Processing" line must wait until the file has been opened, or a missing file would leave it
// in the log.
TEST_F(AptParser, MissingFileIsFalseAndSilent) {
    EXPECT_FALSE(ParseAptDat(dir_.path() + "nothing/apt.dat", false));
    EXPECT_TRUE(TakeLog().empty());
}

// XBBB has a stand but no tower, and XCCC is parsed as ignored, so neither adds to the count; the
// 2 are A1 and A2 of XAAA.
TEST_F(AptParser, CountsOnlyStoredStands) {
    Parse(
        "1 0 0 0 XAAA A\n54 1 T\n1300 1 2 3 g j A1\n1300 1 2 3 g j A2\n"
        "1 0 0 0 XBBB B\n1300 1 2 3 g j B1\n");
    Parse("1 0 0 0 XCCC C\n54 1 T\n1300 1 2 3 g j C1\n", true);
    EXPECT_EQ(CollectedStandCount(), 2);
}

// A jetway rooted at the stand, heading north on the equator, ends `length` metres away.
std::string AirportWithJetway(const char* length) {
    // The stands lie 0.001 degrees of latitude apart, about 111.12 m. A length of 24.9 puts the
    // cab within reach of A1 and some 86 m short of A2.
    return std::string(
               "1 0 0 0 XAAA A\n54 1 T\n1300 0 0 0 gate jets A1\n1300 0.001 0 0 gate jets A2\n") +
           "1500 0 0 0 3 1 0 " + length + " 0\n";
}

// The limit itself is outside: 25.0 marks nothing. At 111.12 the root still stands on A1, yet A1
// is unmarked, because the distance is taken from the cab.
TEST_F(AptParser, AJetwayServesStandsCloserThan25Metres) {
    struct {
        const char* length;
        const char* table;
    } cases[] = {
        {"24.9", "XAAA: [A1]*,[A2]"},
        {"25.0", "XAAA: [A1],[A2]"},
        {"111.12", "XAAA: [A1],[A2]*"},  // the cab is 0.001 degrees north: at stand A2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ResetAirportTable();
        Parse(AirportWithJetway(c.length));
        EXPECT_EQ(TableSummary(), c.table);
    }
}

TEST_F(AptParser, JetwayRowsMeasureFromTheCabAlongTheHeading) {
    // Root 30 m south of the stand at 50 N, 20 m long, pointing north: the cab is 10 m away.
    Parse(
        "1 0 0 0 XAAA A\n54 1 T\n1300 50.0 8.0 0 gate jets A1\n"
        "1500 49.99973 8.0 0.0 3 1 0.0 20.0 0.0\n");
    // The root is beyond the 25 m limit, so measuring from it would leave A1 unmarked, and a cab
    // laid out in the opposite direction would end 50 m away.
    EXPECT_EQ(TableSummary(), "XAAA: [A1]*");
}

// The distance is measured on reduced angle differences: across 180 degrees of longitude, near
// a pole where a degree of longitude is a few metres, and for stand angles out of range.
TEST_F(AptParser, JetwaysMeetStandsAcrossTheAntimeridianAndNearThePoles) {
    // At the equator 0.0002 degrees is about 22 m and 0.0005 about 55 m, on either side of the
    // limit. At 60 N a degree of longitude is half as long, so 0.0005 comes to about 28 m, still
    // too far. For 370 against 10 the difference of 360 must reduce to 0.
    struct {
        const char* what;
        const char* stand;  // lat lon
        const char* cab;    // lat lon of a jetway of length 0, whose cab is its root
        bool has_jw;
    } cases[] = {
        {"22 m across 180 E", "0 179.9999", "0 -179.9999", true},
        {"55 m across 180 E", "0 179.9999", "0 -179.9996", false},
        {"90 degrees of longitude 11 m from the pole", "89.9999 0", "89.9999 90", true},
        {"far in longitude at 60 N", "60 0", "60 0.0005", false},
        {"a stand latitude past 180", "179.9999 0", "-179.9999 0", true},
        {"a stand latitude a turn away", "370 0", "10 0", true},
        {"a stand latitude a turn away and 55 m off", "370 0", "10.0005 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAirportTable();
        // With a length of 0 the heading has no effect, so each case tests the distance alone.
        Parse(std::string("1 0 0 0 XAAA A\n54 1 T\n1300 ") + c.stand + " 0 gate jets A1\n1500 " +
              c.cab + " 0 3 1 0 0 0\n");
        EXPECT_EQ(TableSummary(), c.has_jw ? "XAAA: [A1]*" : "XAAA: [A1]");
    }
}

// The start parses a large file in pieces cut at airport headers: every cut gives what one
// parse of the whole file gives, the log included. Among the headers, one of the longest line
// read, and one a byte longer, which one parse skips with the line cap, so that its rows go
// to the airport before it; the pavement rows spread the cuts over the file.
TEST_F(AptParser, AFileParsedInPiecesGivesWhatOneParseGives) {
    // The file opens with a UTF-8 byte order mark and mixes CRLF with LF, so offsets of the cuts
    // must be right for both line endings.
    std::string text = "\xEF\xBB\xBFI\r\n1200 Version\r\n\r\n";
    // Pads the header with x to the exact length asked for; the newline added afterwards is not
    // part of that length.
    auto header_of_length = [](std::string head, std::size_t length) {
        head.resize(length, 'x');
        return head + "\n54 1 T\n1300 1 2 3 gate jets L\n";
    };
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        if (i == 5) text += header_of_length("1 0 0 0 XLNH ", LineReader::kMaxLine + 1);
        if (i == 15) text += header_of_length("1 0 0 0 XLNG ", LineReader::kMaxLine);
        text += "1 0 0 0\n";  // a complaint, 30 in all: 20 logged, the rest counted
        // The ids repeat every eight airports, so the first of each must win across cuts.
        text += "1 0 0 0 X" + std::string(3, char('A' + i % 8)) + " Field\r\n54 1 T\n";
        // Renames fall on airports 4, 9, 14, 19, 24 and 29. Of these, 4 alone has an id not used
        // earlier in the file; the rest repeat one, such as 9 with airport 1's XBBB, and a cut
        // between the two must not bring the later rename to life.
        if (i % 5 == 4) text += "1302 icao_code XRN" + std::string(1, char('A' + i % 3)) + "\n";
        text += "1300 50.0 8.0 90 gate jets S" + n + "\n1300 50.1 8.0 90 gate jets T" + n + "\n";
        text += "1500 50.0 7.99986 90 3 1 0.0 5.0 0.0\n";  // its cab ends at S, not at T
        text += "111 50 8\n1201 50 8 both " + n + "\n";
        // A seaplane base ends the airport before it, so its W stand must not appear, wherever the
        // cuts fall.
        if (i % 7 == 3) text += "16 0 0 0 XSEA Base\n54 1 T\n1300 1 2 3 gate jets W" + n + "\n";
        // Each row is 9 bytes, so this adds 72,000 bytes per airport and over 2 MB in all.
        for (int row = 0; row < 8000; ++row) text += "111 50 8\n";
    }
    text += "1 0 0 0 XEND End\n54 1 T\n1300 1 2 3 gate jets Z";  // no newline at the end
    Parse(text);
    // Table and log are taken before any reset, as the reference for every number of pieces below.
    const std::string table = TableSummary();
    const std::vector<std::string> log = TakeLog();
    // These checks make sure the reference holds what the comparison is meant to cover: a served
    // stand, the header at the line cap, the skipped longer one and the summed-up complaints.
    // Otherwise two equally poor results would pass as equal.
    ASSERT_NE(table.find("*"), std::string::npos);
    ASSERT_NE(table.find("XLNG: [L"), std::string::npos);
    ASSERT_EQ(table.find("XLNH"), std::string::npos);
    ASSERT_EQ(log.back(),
              "10 more lines like 'could not locate airport id' left out for '" + file_ + "'");
    for (int pieces = 2; pieces <= 40; ++pieces) {
        SCOPED_TRACE(pieces);
        ResetAirportTable();
        int parsed = ParseAptDatInPieces(file_, pieces);
        // More than one piece shows that the file was really cut. Fewer than asked for is allowed:
        // 40 pieces would be about 54 KB each, less than the rows between two airports, and cuts
        // fall at headers.
        EXPECT_GT(parsed, 1);
        EXPECT_LE(parsed, pieces);
        EXPECT_EQ(TableSummary(), table);
        // The limit of 20 complaints holds for the file as a whole, so pieces that each counted
        // for themselves would log too many lines or a wrong remainder.
        EXPECT_EQ(TakeLog(), log);
    }
    // For a missing file the result is 0 pieces and, as with ParseAptDat, nothing in the log.
    EXPECT_EQ(ParseAptDatInPieces(dir_.path() + "missing.dat", 4), 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

// XAAA has no tower and is dropped. Its jetway ends 10 m from the spot where B1 stands, so B1
// would be marked if jetways were not cleared along with the stands.
TEST_F(AptParser, JetwaysOfADroppedAirportDoNotCarryOver) {
    Parse(
        "1 0 0 0 XAAA A\n1300 0 0 0 gate jets A1\n1500 0 0 0 3 1 0 10 0\n"
        "1 0 0 0 XBBB B\n54 1 T\n1300 0 0 0 gate jets B1\n");
    EXPECT_EQ(TableSummary(), "XBBB: [B1]");
}

// Starts each test with one served airport, KSEA, and one ignored, XIGN. KSEA's stands are given
// as B then A, so that the dump shows the sorted order.
class AptLookup : public AptParser {
  protected:
    void SetUp() override {
        // The base set-up has to run before the parses below, as the airports must go into the
        // table it prepares.
        AptParser::SetUp();
        Parse("1 0 0 0 KSEA S\n54 1 T\n1300 1.5 2.25 3.125 gate jets B\n1300 1 2 3 gate jets A\n");
        Parse("1 0 0 0 XIGN I\n", true);
        ASSERT_NE(AptAirport::LookupAirport("KSEA"), nullptr);
        // Throws away the lines logged by the set-up, so that each test compares its own output
        // alone.
        TakeLog();
    }
};

// The match respects case, and an ignored airport gets the same answer and log line as an unknown
// one. A hit must log nothing, hence the empty expected list.
TEST_F(AptLookup, FindsServedAirportsExactly) {
    struct {
        const char* id;
        bool found;
    } cases[] = {{"KSEA", true}, {"ksea", false}, {"XIGN", false}, {"XXXX", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const AptAirport* a = AptAirport::LookupAirport(c.id);
        EXPECT_EQ(a != nullptr, c.found);
        std::vector<std::string> expected;
        if (!c.found)
            expected.push_back(std::string("sorry, '") + c.id + "' is not an Ulvaron airport");
        EXPECT_EQ(TakeLog(), expected);
    }
}

TEST_F(AptLookup, DumpLogsEveryStand) {
    AptAirport::LookupAirport("KSEA")->dump();
    // An airport built on the spot, outside the table and without stands, logs its heading line
    // alone.
    AptAirport("EMPTY").dump();
    // The coordinates and headings are exact in binary, even as floats, so the six printed
    // decimals do not depend on rounding.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Dump of airport: KSEA",
                             "'A', 1.000000, 2.000000, 3.000000, has_jw: 0",
                             "'B', 1.500000, 2.250000, 3.125000, has_jw: 0",
                             "Dump of airport: EMPTY",
                         }));
}

TEST(AptStand, OrdersByNameBytesOnly) {
    // Every other field of a is the larger one, so a comparison that looked past the name would
    // put b first.
    AptStand a{"A", 5.0, 5.0, 5.0f, true, 'F'};
    AptStand b{"B", 1.0, 1.0, 1.0f, false, 'A'};
    AptStand high{"\xC3\x84", 0, 0, 0, false};  // a byte above 0x7f sorts after ASCII
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b < high);
    // Equal names compare as not less even though the other fields differ, so such stands count as
    // equivalent when sorted. The outer parentheses keep the macro from splitting the braces at
    // their commas.
    EXPECT_FALSE(a < (AptStand{"A", 0, 0, 0, false}));
}

}  // namespace
