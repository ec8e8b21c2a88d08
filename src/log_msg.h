// The plugin's one diagnostic output: a line in the simulator's log, marked "Ulvaron: ".
#pragma once

#include <string>

#if defined(__GNUC__) || defined(__clang__)
#define ULVARON_PRINTF_FORMAT(fmt_index, first_arg) \
    __attribute__((format(printf, fmt_index, first_arg)))
#else
#define ULVARON_PRINTF_FORMAT(fmt_index, first_arg)
#endif

// Formats printf-style into a fixed buffer (at most 1020 characters, the rest cut off),
// appends one newline and writes the prefix and the text as two writes. Allocates nothing.
// The format is always a constant; outside text only ever comes in as an argument. Control
// bytes (below 0x20, and 0x7f) are written as "\xNN", so no text read from a file can break
// the line, fake another one or send escape sequences to a terminal.
void LogMsg(const char* format, ...) ULVARON_PRINTF_FORMAT(1, 2);

// Keeps one kind of complaint about one file to a few lines: the first kMaxLines are
// logged, the rest only counted, and Report logs how many were left out.
class ComplaintLimit {
  public:
    static constexpr int kMaxLines = 20;

    // True while this complaint may still be logged; counts it either way.
    bool Admit() { return ++count_ <= kMaxLines; }
    // "%d more lines like '<kind>' left out for '<file>'", when any were.
    void Report(const char* kind, const std::string& file) const;

  private:
    int count_ = 0;
};
