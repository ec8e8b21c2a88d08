// Files as the plugin reaches them. Every path in the plugin is UTF-8, as the simulator hands
// it over; this unit turns it into the platform's path (wide on Windows) before it reaches a
// file API, and reads text files line by line from regular files only, so a FIFO, a device or
// a line without end can neither block the simulator nor exhaust its memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// A UTF-8 path as the platform's path.
std::filesystem::path Utf8Path(const std::string& utf8);

// Whether anything exists at `utf8`; an entry that cannot be examined counts as absent.
bool PathExists(const std::string& utf8);

enum class FileStatus {
    kOpen,        // a regular file, open for reading
    kMissing,     // nothing there
    kNotRegular,  // a folder, FIFO, device or socket: never read
    kCannotOpen,  // a regular file that could not be opened (permissions, a race)
};

// Reads one text file line by line. Owns the open file and its block buffer until destroyed.
class LineReader {
  public:
    // Longest line kept; a longer one is skipped to its end.
    static constexpr std::size_t kMaxLine = std::size_t(1) << 20;

    explicit LineReader(const std::string& utf8_path);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    FileStatus status() const { return status_; }

    // The next line without its '\n' (a '\r' before it stays), as a view that holds until the
    // next call. A UTF-8 byte-order mark at the start of the file is skipped; a last line
    // without '\n' counts; a read error ends the file like its end. False at the end.
    bool Next(std::string_view& line);

    std::size_t long_lines_skipped() const { return long_lines_skipped_; }

  private:
    bool Refill();
    bool TooLong(std::size_t length);

    FileStatus status_;
    std::ifstream file_;
    std::vector<char> buf_;
    std::size_t line_begin_ = 0;  // start of the line being found
    std::size_t scanned_ = 0;     // bytes before this have been searched for newlines
    std::size_t end_ = 0;         // end of the bytes read into buf_
    bool at_start_ = true;        // nothing read yet: a byte-order mark may follow
    bool eof_ = false;
    bool skipping_ = false;  // inside a line longer than kMaxLine
    std::size_t long_lines_skipped_ = 0;
};
