// The plugin's one diagnostic output: a line in the simulator's log, marked "Ulvaron: ".
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ULVARON_PRINTF_FORMAT(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define ULVARON_PRINTF_FORMAT(fmt_index, first_arg)
#endif

// Formats printf-style into a fixed buffer (at most 1020 characters, the rest cut off),
// appends one newline and writes the prefix and the text as two writes. Allocates nothing.
// The format is always a constant; outside text only ever comes in as an argument.
void LogMsg(const char* format, ...) ULVARON_PRINTF_FORMAT(1, 2);
