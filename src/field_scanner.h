// Reading fields of a text line with the acceptance rules of the C library's scanf in the
// "C" locale ("%d", "%f", "%s", "%c", literal characters and white space), without
// depending on the process's locale.
#pragma once

#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>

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
        auto [ptr, ec] = std::from_chars(q, end_, out, std::chars_format::general);
        if (ec == std::errc::invalid_argument) return false;
        // A number out of the type's range is no number: NaN, which every range check
        // refuses.
        if (ec == std::errc::result_out_of_range) out = std::numeric_limits<Real>::quiet_NaN();
        p_ = ptr;
        return true;
    }

    // "%*s": at least one character that is not white space.
    bool SkipWord() {
        SkipSpace();
        const char* q = p_;
        while (q < end_ && !IsSpace(*q)) ++q;
        if (q == p_) return false;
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
