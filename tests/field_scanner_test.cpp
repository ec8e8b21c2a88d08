// Number reading of the field scanner: the forms it takes and what it makes of them, in
// whichever form this build reads numbers (std::from_chars or strtod_l); both forms against
// the C library's strtod and strtof on a table and on many texts; and the same results under
// a locale whose decimal point is a comma.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "field_scanner.h"
#include "test_support.h"

namespace {

template <typename Real>
struct Reading {
    bool ok;
    Real value;
    std::string rest;  // the line after the number and the white space after it
};

template <typename Real>
Reading<Real> Read(const std::string& line) {
    FieldScanner scan(line);
    Reading<Real> r{false, Real(-1), ""};
    r.ok = scan.ReadReal(r.value);
    r.rest = line.substr(scan.OffsetAfterSpace());
    return r;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(FieldScannerNumbers, ReadsTheFormsOfScanfInTheCLocale) {
    struct {
        std::string text;
        bool ok;
        double value;
        std::string rest;
    } cases[] = {
        {"12.5 x", true, 12.5, "x"},
        {"  -7", true, -7, ""},
        {"\t-7\tx", true, -7, "x"},  // a tab is white space, as a blank is
        {"+3", true, 3, ""},
        {"+-3", false, 0, ""},
        {"++3", false, 0, ""},
        {"+ 3", false, 0, ""},
        {"-", false, 0, ""},
        {".", false, 0, ""},
        {"", false, 0, ""},
        {"x1", false, 0, ""},
        {"-.5", true, -0.5, ""},
        {"5.,", true, 5, ","},
        {".5e1", true, 5, ""},
        {"1E+2x", true, 100, "x"},
        {"2e-1", true, 0.2, ""},
        // An exponent without digits is not part of the number.
        {"1e", true, 1, "e"},
        {"1e+", true, 1, "e+"},
        {"1e-x", true, 1, "e-x"},
        // Hexadecimal as the C library reads it; "0x" without digits is the number 0.
        {"0x10", true, 16, ""},
        {"-0X1p3", true, -8, ""},
        {"0x1.8p3", true, 12, ""},
        {"0x1p", true, 1, "p"},
        {"0xg", true, 0, "xg"},
        {"inf", true, kInf, ""},
        {"-Infinity,", true, -kInf, ","},
        {"INFINITE", true, kInf, "INITE"},
        {"+inf", true, kInf, ""},
        {"in", false, 0, ""},
        {"nan", true, kNan, ""},
        {"NaN(1_a)x", true, kNan, "x"},
        {"nan()", true, kNan, ""},
        {"nan(1", true, kNan, "(1"},
        {"nan(-)", true, kNan, "(-)"},
        // Beyond the range reads as NaN; below it, as the C library rounds it.
        {"1e999 x", true, kNan, "x"},
        {"-1e999", true, kNan, ""},
        {"1e-999", true, 0, ""},
        {"-1e-50", true, -1e-50, ""},
        {"0." + std::string(400, '0') + "1", true, 0, ""},
        {"0e999", true, 0, ""},
        {"4.9e-324", true, 4.9e-324, ""},
        {"1" + std::string(100, '0'), true, 1e100, ""},
        {"0.1000000000000000055511151231257827021181583404541015625000000000000001", true, 0.1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        Reading<double> r = Read<double>(c.text);
        ASSERT_EQ(r.ok, c.ok);
        if (!c.ok) continue;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(r.value));
        } else {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.rest, c.rest);
    }
}

// A float is rounded once, from the text: through a double first, the value just above
// the midpoint of 1 and the next float would land on the midpoint and round down to 1.
TEST(FieldScannerNumbers, AFloatIsRoundedOnceAndHasItsOwnRange) {
    struct {
        const char* text;
        float value;
    } cases[] = {
        {"1.000000059604644775390625001", 1.00000011920928955078125f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e39", NAN},
        {"1e-50", 0},
        {"1e-40", 1e-40f},
        {"-inf", -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reading<float> r = Read<float>(c.text);
        ASSERT_TRUE(r.ok);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(r.value));
        } else {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.rest, "");
    }
}

// What strtod or strtof make of a text as the readers are given it: neither white space nor
// '+' in front (the scanner takes those), and a finite text beyond the range out of range.
template <typename Real>
std::from_chars_result CLibraryReference(const std::string& text, Real& out) {
    const char* first = text.c_str();
    if (text.empty() || text[0] == ' ' || text[0] == '+')
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    Real value;
    if constexpr (std::is_same_v<Real, float>)
        value = std::strtof(first, &end);
    else
        value = std::strtod(first, &end);
    if (end == first) return {first, std::errc::invalid_argument};
    std::string_view number(first + (text[0] == '-'), end - first - (text[0] == '-'));
    if (std::isinf(value) && !(number[0] == 'i' || number[0] == 'I'))
        return {end, std::errc::result_out_of_range};
    out = value;
    return {end, std::errc{}};
}

// Both forms of the readers give for `text` what the C library gives: the result, the end
// and the value to the bit.
template <typename Real>
void ExpectBothFormsReadAsTheCLibrary(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    Real expected = Real(-1);
    std::from_chars_result e = CLibraryReference(text, expected);
    struct Form {
        const char* name;
        std::from_chars_result (*read)(const char*, const char*, Real&);
    };
    const Form forms[] = {
        {"strtod_l", field_number::StrtodFromChars<Real>},
#ifdef __cpp_lib_to_chars
        {"from_chars", field_number::FromCharsForm<Real>},
#endif
    };
    for (const Form& form : forms) {
        Real got = Real(-1);
        std::from_chars_result g = form.read(first, last, got);
        const std::string where = std::string(form.name) + " '" + text + "'";
        ASSERT_EQ(g.ec, e.ec) << where;
        ASSERT_EQ(g.ptr - first, e.ptr - first) << where;
        if (e.ec != std::errc{}) continue;
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(got)) << where;
            ASSERT_EQ(std::signbit(got), std::signbit(expected)) << where;
        } else {
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << where << " " << got;
        }
    }
}

TEST(FieldScannerNumbers, BothFormsReadUnderflowAndHexadecimalAsTheCLibrary) {
    const char* const texts[] = {
        // below the range: 0 or a subnormal, with the sign
        "1e-50",
        "-1e-50",
        "1e-320",
        "-1e-400",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "7e-46",
        "1e-45",
        "0e-999",
        // beyond the range
        "1e400",
        "-3.5e38",
        "0x1p99999",
        "0x1.fffffffffffff8p1023",
        // hexadecimal, whole and cut short
        "0x1.8p3",
        "-0X1P3",
        "0x.8",
        "0xA.bp-2",
        "0x1p",
        "0x1p+",
        "0x1p-x",
        "0x",
        "0xg",
        "0x.p1",
        "-0x",
        "0x1p-1074",
        "-0x1p-1080",
        "0x1p-149",
        "0x1p-150",
        "0x10000000000000000000",
    };
    for (const char* text : texts) {
        ExpectBothFormsReadAsTheCLibrary<double>(text);
        ExpectBothFormsReadAsTheCLibrary<float>(text);
    }
}

TEST(FieldScannerNumbers, BothFormsReadAsTheCLibraryOnManyTexts) {
    const std::string alphabet = "0123456789012345678901234567890.eE+-xXpPinfINFatyATY()_ ";
    std::mt19937 rng(20261221);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 200000; ++i) {
        std::string text(1 + i % 14 + (i % 997 == 0 ? 80 : 0), ' ');
        for (char& c : text) c = alphabet[pick(rng)];
        ExpectBothFormsReadAsTheCLibrary<double>(text);
        ExpectBothFormsReadAsTheCLibrary<float>(text);
        if (HasFatalFailure()) return;
    }
    // Decimal and hexadecimal numbers near the ends of both ranges.
    std::uniform_int_distribution<int> exponent(-340, 320), binary_exponent(-1100, 1050);
    std::uniform_int_distribution<std::uint64_t> digits;
    for (int i = 0; i < 20000; ++i) {
        std::string text =
            std::to_string(digits(rng) >> (i % 40)) + "e" + std::to_string(exponent(rng));
        char hex[48];
        std::snprintf(hex, sizeof hex, "0x%llxp%d",
                      static_cast<unsigned long long>(digits(rng) >> (i % 40)),
                      binary_exponent(rng));
        for (const std::string& t : {text, std::string(hex)}) {
            ExpectBothFormsReadAsTheCLibrary<double>(t);
            ExpectBothFormsReadAsTheCLibrary<float>(t);
        }
        if (HasFatalFailure()) return;
    }
}

// The process's locale has a decimal comma (made with localedef where the machine has the
// locale's source): numbers read as in the "C" locale all the same.
TEST(FieldScannerNumbers, TheProcessLocaleDoesNotChangeNumbers) {
    TempDir dir;
    const char* name = "de_DE.UTF-8";
    const std::string made = dir.path() + name;
    const std::string localedef = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    if (!std::setlocale(LC_NUMERIC, name) && std::system(localedef.c_str()) == 0) {
        setenv("LOCPATH", dir.path().c_str(), 1);
        std::setlocale(LC_NUMERIC, name);
        unsetenv("LOCPATH");
    }
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    const double comma = std::strtod("1,5", nullptr);
    Reading<double> r = Read<double>("1.5,2");
    Reading<float> f = Read<float>("2.25");
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(comma, 1.5);  // the locale is in force
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, 1.5);
    EXPECT_EQ(r.rest, ",2");
    EXPECT_EQ(f.value, 2.25f);
}

}  // namespace
