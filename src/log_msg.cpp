/*
 * Turns printf-style messages into log lines. LogMsg and LogBuffer::Add share FormatLine; LogMsg
 * writes the result at once, while Add stores it until Flush sends it through the same WriteLine.
 * The prefix is added on writing, so stored lines lack it.
 */
#include "log_msg.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "XPLMUtilities.h"

namespace {

constexpr int kMaxText = 1020;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The line LogMsg writes for `format` and `args`, its newline included, into `line`.
void FormatLine(char (&line)[kMaxText + 2], const char* format, va_list args) {
    char text[kMaxText + 1];
    // vsnprintf returns the length the whole text needs, not what it stored: 3000 characters give
    // n = 3000, which the clamp brings back inside text.
    int n = std::vsnprintf(text, sizeof text, format, args);
    if (n < 0) n = 0;  // an encoding error leaves an empty line
    if (n > kMaxText) n = kMaxText;

    // An escape is never cut in half: the text ends before one that does not fit.
    int out = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!IsControl(c)) {
            if (out + 1 > kMaxText) break;
            line[out++] = static_cast<char>(c);
            continue;
        }
        if (out + 4 > kMaxText) break;
        // Size 5 is four characters and a NUL that the next write replaces; an escape still fits
        // at out = 1016, not at 1017.
        std::snprintf(line + out, 5, "\\x%02x", c);
        out += 4;
    }
    line[out] = '\n';
    line[out + 1] = '\0';
}

void WriteLine(const char* line) {
    XPLMDebugString("Ulvaron: ");
    XPLMDebugString(line);
}

}  // namespace

void LogMsg(const char* format, ...) {
    char line[kMaxText + 2];
    va_list args;
    va_start(args, format);
    FormatLine(line, format, args);
    va_end(args);
    WriteLine(line);
}

void LogBuffer::Add(const char* format, ...) {
    char line[kMaxText + 2];
    va_list args;
    va_start(args, format);
    FormatLine(line, format, args);
    va_end(args);
    lines_.emplace_back(line);
}

void LogBuffer::Flush() {
    for (const std::string& line : lines_) WriteLine(line.c_str());
    lines_.clear();
}

void LogBuffer::TakeFrom(LogBuffer& other, std::size_t max_lines) {
    for (std::string& line : other.lines_) {
        // With 18 lines held, a limit of 20 and 5 offered, 2 move over and the clear below drops
        // 3.
        if (lines_.size() >= max_lines) break;
        lines_.push_back(std::move(line));
    }
    other.lines_.clear();
}

void ComplaintLimit::Report(const char* kind, const std::string& file) const {
    if (count_ > kMaxLines)
        LogMsg("%d more lines like '%s' left out for '%s'", count_ - kMaxLines, kind, file.c_str());
}
