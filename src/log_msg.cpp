#include "log_msg.h"

#include <cstdarg>
#include <cstdio>

#include "XPLMUtilities.h"

namespace {
constexpr int kMaxText = 1020;
}

void LogMsg(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, kMaxText + 1, format, args);
    va_end(args);
    if (n < 0) n = 0;            // an encoding error leaves an empty line
    if (n > kMaxText) n = kMaxText;
    line[n] = '\n';
    line[n + 1] = '\0';
    XPLMDebugString("Ulvaron: ");
    XPLMDebugString(line);
}
