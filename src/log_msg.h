// The plugin's one diagnostic output: a line in the simulator's log, marked "Ulvaron: ".
#pragma once

#include <string>
#include <vector>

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

// Log lines kept to be written later, in order: work on a thread of its own must not call
// the simulator, so it logs here and the simulator's thread writes the lines once it is done.
class LogBuffer {
  public:
    // As LogMsg, into the buffer.
    void Add(const char* format, ...) ULVARON_PRINTF_FORMAT(2, 3);
    // Writes the lines kept, as LogMsg does, and empties the buffer.
    void Flush();
    // Moves the first lines of `other` behind these, until this holds `max_lines`.
    void TakeFrom(LogBuffer& other, std::size_t max_lines);
    std::size_t size() const { return lines_.size(); }

  private:
    std::vector<std::string> lines_;
};

// Keeps one kind of complaint about one file to a few lines: the first kMaxLines are
// logged, the rest only counted, and Report logs how many were left out.
class ComplaintLimit {
  public:
    static constexpr int kMaxLines = 20;

    // True while this complaint may still be logged; counts it either way.
    bool Admit() { return ++count_ <= kMaxLines; }
    // Counts the complaints of `other` too, for a file read in pieces.
    void Merge(const ComplaintLimit& other) { count_ += other.count_; }
    // "%d more lines like '<kind>' left out for '<file>'", when any were.
    void Report(const char* kind, const std::string& file) const;

  private:
    int count_ = 0;
};
