// Files as the plugin reaches them. Every path in the plugin is UTF-8, as the simulator hands
// it over; Utf8Path (utf8_path.h) turns it into the platform's path before it reaches a file
// API. This unit reads text files line by line from regular files only, so a FIFO, a device or
// a line without end can neither block the simulator nor exhaust its memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "utf8_path.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>  // SSE2, which every x86-64 processor has
#endif

// Where the newlines of 64 bytes are, bit i for byte i.
namespace line_scan {

inline constexpr std::size_t kChunk = 64;

// Each sixteen bytes are compared by one vector instruction that the compilers find without
// intrinsics, and nothing is left to loop over at run time (GCC does not unroll at -O2); the
// bytes of 0 or 1 are then gathered eight at a time by one multiplication.
inline std::uint64_t PortableNewlineMask(const char* block) {
    static_assert(std::endian::native == std::endian::little, "bytes are gathered low first");
    unsigned char is_newline[kChunk];
    auto sixteen = [&](std::size_t at) {
        for (std::size_t i = at; i < at + 16; ++i) is_newline[i] = block[i] == '\n';
    };
    sixteen(0);
    sixteen(16);
    sixteen(32);
    sixteen(48);
    auto eight = [&is_newline](std::size_t i) {
        std::uint64_t bytes;
        std::memcpy(&bytes, is_newline + i, 8);
        return (bytes * 0x0102040810204080u >> 56) << i;
    };
    return eight(0) | eight(8) | eight(16) | eight(24) | eight(32) | eight(40) | eight(48) |
           eight(56);
}

// The same; on x86-64 each sixteen bytes' compare gives its sixteen bits in one more
// instruction, a quarter of the work of the gathering.
inline std::uint64_t NewlineMask(const char* block) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i newline = _mm_set1_epi8('\n');
    auto sixteen = [&](std::size_t at) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
        return std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline))))
               << at;
    };
    return sixteen(0) | sixteen(16) | sixteen(32) | sixteen(48);
#else
    return PortableNewlineMask(block);
#endif
}

}  // namespace line_scan

// Whether anything exists at `utf8`; an entry that cannot be examined counts as absent.
bool PathExists(const std::string& utf8);

// A file opened with the C library, closed when its owner goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Creates a new file for binary writing named `prefix` and a random suffix, beside whatever
// `prefix` names: created only where nothing exists yet (no link is followed, no file
// truncated), with another suffix while a name is taken. `path` gets the name used, or the
// last one tried when no file could be created (null then, and `error` says why).
UniqueFile CreateUniqueFile(const std::string& prefix, std::string& path, std::error_code& error);

// What the C library's last failure left in errno, as an error; an I/O error where it left
// none.
std::error_code LastSystemError();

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

    // Reads only the bytes from `begin` to `end` of the file from here on, as if they were the
    // whole file (a byte-order mark counts only at 0). Called before the first line is read.
    void ReadRange(std::uint64_t begin, std::uint64_t end);

    // The next line without its '\n' (a '\r' before it stays), as a view that holds until the
    // next call. A UTF-8 byte-order mark at the start of the file is skipped; a last line
    // without '\n' counts; a read error ends the file like its end. False at the end.
    bool Next(std::string_view& line);

    // Calls `row(line)` for each line still to come, as Next would hand them out, and faster
    // for large files: a line that ends within the bytes read is found inline, the place in
    // the buffer kept in local variables while `row` runs, so `row` must not use this reader.
    template <typename RowFn>
    void ForEachLine(RowFn&& row) {
        const char* data = buf_.get();
        std::size_t begin = line_begin_, chunk = chunk_, scanned = scanned_, end = end_;
        std::uint64_t mask = mask_;
        bool skipping = skipping_;
        for (;;) {
            std::string_view line;
            while (mask == 0 && !skipping && end - scanned >= kChunk) {
                chunk = scanned;
                mask = NewlineMask(data + chunk);
                scanned += kChunk;
            }
            std::size_t newline = chunk + static_cast<std::size_t>(std::countr_zero(mask));
            if (mask != 0 && !skipping && newline - begin <= kMaxLine) {
                mask &= mask - 1;
                line = std::string_view(data + begin, newline - begin);
                begin = newline + 1;
            } else {
                // Everything else, the reads of the file among it, through Next.
                line_begin_ = begin;
                chunk_ = chunk;
                scanned_ = scanned;
                mask_ = mask;
                bool more = Next(line);
                data = buf_.get();
                begin = line_begin_;
                chunk = chunk_;
                scanned = scanned_;
                end = end_;
                mask = mask_;
                skipping = skipping_;
                if (!more) return;
            }
            row(line);
        }
    }

    std::size_t long_lines_skipped() const { return long_lines_skipped_; }

  private:
    // Newlines are found a chunk of bytes at a time, as a bitmask walked from its low end.
    static constexpr std::size_t kChunk = line_scan::kChunk;

    static std::uint64_t NewlineMask(const char* block) { return line_scan::NewlineMask(block); }

    bool FindNewlines();
    bool Refill();
    bool TooLong(std::size_t length);

    FileStatus status_;
    std::ifstream file_;
    // Not value-initialised: of a block for a small file only the pages read into are touched.
    std::unique_ptr<char[]> buf_;
    std::size_t buf_size_ = 0;
    std::size_t line_begin_ = 0;  // start of the line being found
    std::size_t chunk_ = 0;       // start of the chunk whose newlines are in mask_
    std::uint64_t mask_ = 0;      // newlines of that chunk not handed out yet, a bit each
    std::size_t scanned_ = 0;     // bytes before this have been searched for newlines
    std::size_t end_ = 0;         // end of the bytes read into buf_, which has kChunk more behind
    bool at_start_ = true;        // nothing read yet: a byte-order mark may follow
    bool eof_ = false;
    std::uint64_t unread_ = UINT64_MAX;  // bytes of the range not read yet
    bool skipping_ = false;              // inside a line longer than kMaxLine
    std::size_t long_lines_skipped_ = 0;
};
