#include "log_msg.h"

#include <cstdarg>
#include <cstdio>

#include "XPLMUtilities.h"

namespace {

constexpr int kMaxText = 1020;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

void LogMsg(const char* format, ...) {
    char text[kMaxText + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) n = 0;  // an encoding error leaves an empty line
    if (n > kMaxText) n = kMaxText;

    // An escape is never cut in half: the text ends before one that does not fit.
    char line[kMaxText + 2];
    int out = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!IsControl(c)) {
            if (out + 1 > kMaxText) break;
            line[out++] = static_cast<char>(c);
            continue;
        }
        if (out + 4 > kMaxText) break;
        std::snprintf(line + out, 5, "\\x%02x", c);
        out += 4;
    }
    line[out] = '\n';
    line[out + 1] = '\0';
    XPLMDebugString("Ulvaron: ");
    XPLMDebugString(line);
}

void ComplaintLimit::Report(const char* kind, const std::string& file) const {
    if (count_ > kMaxLines)
        LogMsg("%d more lines like '%s' left out for '%s'", count_ - kMaxLines, kind, file.c_str());
}
