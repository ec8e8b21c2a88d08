// Reading fields of a text line with the acceptance rules of the C library's scanf in the
// "C" locale ("%d", "%f", "%s", "%c", literal characters and white space), without
// depending on the process's locale.
#pragma once

#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>
#include <version>

// Numbers are read as the C library's strtod and strtof read them, decimal and hexadecimal,
// an underflow rounded to a subnormal or 0, except that no white space or '+' may lead (the
// scanner takes those) and a finite number beyond the type's range is out of range. Where the
// library has std::from_chars for float and double, by that, with the C library for the rare
// underflow; where it does not (Apple's libc++ and other libc++ releases), by the C library's
// strtod_l and strtof_l with a "C" locale of their own, behind a scan of the same forms. Every
// build compiles the second form, and ULVARON_NO_FROM_CHARS makes the readers use it where
// std::from_chars exists too, so that both can be tested on one machine.
#if defined(__cpp_lib_to_chars) && !defined(ULVARON_NO_FROM_CHARS)
#define ULVARON_NUMBERS_FROM_CHARS 1
#endif

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#if __has_include(<xlocale.h>)
#include <xlocale.h>
#endif

namespace field_number {

#ifdef _WIN32
using LocaleHandle = _locale_t;
#else
using LocaleHandle = locale_t;
#endif

// The "C" locale for the conversions, made at first use and freed when the plugin unloads.
class CLocale {
  public:
    static LocaleHandle Get() {
        static const CLocale c;
        return c.handle_;
    }

  private:
#ifdef _WIN32
    CLocale() : handle_(_create_locale(LC_NUMERIC, "C")) {}
    ~CLocale() {
        if (handle_) _free_locale(handle_);
    }
#else
    CLocale() : handle_(newlocale(LC_NUMERIC_MASK, "C", LocaleHandle{})) {}
    ~CLocale() {
        if (handle_) freelocale(handle_);
    }
#endif
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

    LocaleHandle handle_;
};

template <typename Real>
Real StrToReal(const char* text, LocaleHandle c_locale) {
#if defined(_WIN32) && !defined(_MSC_VER) && !defined(_UCRT)
    // The older C runtime (msvcrt) has no _strtof_l: through a double, a float within a
    // hair of halfway between two floats can come out one step off.
    return static_cast<Real>(_strtod_l(text, nullptr, c_locale));
#elif defined(_WIN32)
    if constexpr (std::is_same_v<Real, float>)
        return _strtof_l(text, nullptr, c_locale);
    else
        return _strtod_l(text, nullptr, c_locale);
#else
    if constexpr (std::is_same_v<Real, float>)
        return strtof_l(text, nullptr, c_locale);
    else
        return strtod_l(text, nullptr, c_locale);
#endif
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether the letters at p, in any case, spell `word` (lower case) before end.
inline bool SpellsAt(const char* p, const char* end, std::string_view word) {
    if (end - p < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (char w : word) {
        char c = *p++;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != w) return false;
    }
    return true;
}

// Whether a hexadecimal number begins at p: "0x" or "0X" and a digit, or a point and a digit.
// A "0x" without digits is the number 0 followed by an x.
inline bool HexAt(const char* p, const char* end) {
    if (end - p < 3 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X')) return false;
    return IsHexDigit(p[2]) || (p[2] == '.' && end - p >= 4 && IsHexDigit(p[3]));
}

// The end of a number at p: digits (hexadecimal after "0x" when `hex`) with an optional point
// and fraction, at least one digit in all, then an exponent ('e', or 'p' when hexadecimal)
// if one is complete; p when there is no number.
inline const char* NumberEnd(const char* p, const char* end, bool hex) {
    const char* digits_begin = p;
    if (hex) p += 2;
    auto digit = [hex](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
    std::size_t digits = 0;
    for (; p < end && digit(*p); ++p) ++digits;
    if (p < end && *p == '.') {
        for (++p; p < end && digit(*p); ++p) ++digits;
    }
    if (digits == 0) return digits_begin;
    const char exponent = hex ? 'p' : 'e';
    if (p < end && (*p == exponent || *p == exponent - 'a' + 'A')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        if (q < end && IsDigit(*q)) {
            while (q < end && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return p;
}

// "inf", "infinity" or "nan", with "(letters, digits, _)" after it if they are closed.
template <typename Real>
std::from_chars_result InfOrNan(const char* p, const char* end, bool negative, Real& out) {
    if (SpellsAt(p, end, "nan")) {
        p += 3;
        if (p < end && *p == '(') {
            const char* q = p + 1;
            while (q < end && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') ||
                               (*q >= 'A' && *q <= 'Z') || *q == '_'))
                ++q;
            if (q < end && *q == ')') p = q + 1;
        }
        out = negative ? -std::numeric_limits<Real>::quiet_NaN()
                       : std::numeric_limits<Real>::quiet_NaN();
        return {p, std::errc{}};
    }
    if (SpellsAt(p, end, "inf")) {
        p += SpellsAt(p, end, "infinity") ? 8 : 3;
        out = negative ? -std::numeric_limits<Real>::infinity()
                       : std::numeric_limits<Real>::infinity();
        return {p, std::errc{}};
    }
    return {nullptr, std::errc::invalid_argument};
}

// The number from `first` to `end` (a whole number as the scan above finds it) as the C
// library reads it; a value beyond the type's range is out of range and leaves `out` alone.
template <typename Real>
std::from_chars_result CLibraryReads(const char* first, const char* end, Real& out) {
    LocaleHandle c_locale = CLocale::Get();
    if (!c_locale) return {first, std::errc::invalid_argument};
    // strtod_l needs the number alone and terminated; most numbers fit the buffer.
    char buffer[64];
    std::string long_number;
    const auto length = static_cast<std::size_t>(end - first);
    const char* text = buffer;
    if (length < sizeof buffer) {
        std::char_traits<char>::copy(buffer, first, length);
        buffer[length] = '\0';
    } else {
        long_number.assign(first, length);
        text = long_number.c_str();
    }
    const Real value = StrToReal<Real>(text, c_locale);
    if (std::isinf(value)) return {end, std::errc::result_out_of_range};
    out = value;
    return {end, std::errc{}};
}

// The form every build has: the number's end found here, its value by strtod_l or strtof_l.
template <typename Real>
std::from_chars_result StrtodFromChars(const char* first, const char* last, Real& out) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    const char* end = NumberEnd(p, last, HexAt(p, last));
    if (end == p) {
        std::from_chars_result r = InfOrNan(p, last, negative, out);
        if (r.ec != std::errc{}) r.ptr = first;
        return r;
    }
    return CLibraryReads(first, end, out);
}

#ifdef __cpp_lib_to_chars
// The same by std::from_chars, which reads hexadecimal without its "0x" and calls a number
// that rounds to zero out of range, where the C library gives 0 or a subnormal.
template <typename Real>
std::from_chars_result FromCharsForm(const char* first, const char* last, Real& out) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    std::from_chars_result r;
    if (HexAt(p + negative, last)) {
        r = std::from_chars(p + negative + 2, last, out, std::chars_format::hex);
        if (r.ec == std::errc{} && negative) out = -out;
    } else {
        r = std::from_chars(first, last, out, std::chars_format::general);
    }
    if (r.ec == std::errc::result_out_of_range) return CLibraryReads(first, r.ptr, out);
    return r;
}
#endif

template <typename Real>
std::from_chars_result FromChars(const char* first, const char* last, Real& out) {
#ifdef ULVARON_NUMBERS_FROM_CHARS
    return FromCharsForm(first, last, out);
#else
    return StrtodFromChars(first, last, out);
#endif
}

}  // namespace field_number

// Scans one line from its start. Scanning stops at a NUL byte, as scanf does.
class FieldScanner {
  public:
    explicit FieldScanner(std::string_view line)
        : begin_(line.data()),
          p_(line.data()),
          end_(line.data() + line.substr(0, line.find('\0')).size()) {}

    // "%*d": an optional sign and at least one digit.
    bool SkipInt() {
        SkipSpace();
        const char* q = p_;
        if (q < end_ && (*q == '+' || *q == '-')) ++q;
        const char* digits = q;
        while (q < end_ && *q >= '0' && *q <= '9') ++q;
        if (q == digits) return false;
        p_ = q;
        return true;
    }

    // "%lf" and "%f".
    template <typename Real>
    bool ReadReal(Real& out) {
        SkipSpace();
        const char* q = p_;
        if (q < end_ && *q == '+') {
            ++q;
            if (q < end_ && (*q == '-' || *q == '+')) return false;
        }
        auto [ptr, ec] = field_number::FromChars(q, end_, out);
        if (ec == std::errc::invalid_argument) return false;
        // A number out of the type's range is no number: NaN, which every range check
        // refuses.
        if (ec == std::errc::result_out_of_range) out = std::numeric_limits<Real>::quiet_NaN();
        p_ = ptr;
        return true;
    }

    // "%*s": at least one character that is not white space.
    bool SkipWord() {
        std::string_view word;
        return ReadWord(word);
    }

    // "%s" without a copy: at least one character that is not white space.
    bool ReadWord(std::string_view& out) {
        SkipSpace();
        const char* q = p_;
        // Every byte above the blank is no white space: most need one comparison.
        while (q < end_ && (static_cast<unsigned char>(*q) > ' ' || !IsSpace(*q))) ++q;
        if (q == p_) return false;
        out = std::string_view(p_, static_cast<std::size_t>(q - p_));
        p_ = q;
        return true;
    }

    // "%c": the next character, white space included.
    bool ReadChar(char& out) {
        if (p_ == end_) return false;
        out = *p_++;
        return true;
    }

    // A literal character of the format.
    bool Expect(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // " %n": the offset after the white space at the scan position.
    std::size_t OffsetAfterSpace() {
        SkipSpace();
        return static_cast<std::size_t>(p_ - begin_);
    }

  private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void SkipSpace() {
        while (p_ < end_ && IsSpace(*p_)) ++p_;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
};
