#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace {

constexpr std::size_t kBlock = 256 * 1024;  // stays in the processor's cache
constexpr int kCreateAttempts = 20;

// Exclusive creation: fails on any existing entry, a link included (O_EXCL; CREATE_NEW on
// Windows, through _O_EXCL, which every Windows C runtime has, unlike fopen's "x").
std::FILE* CreateNewFile(const std::string& utf8) {
#ifdef _WIN32
    int fd = _wopen(Utf8Path(utf8).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) _close(fd);
    return file;
#else
    return std::fopen(utf8.c_str(), "wxb");
#endif
}

// Eight hex digits that another process (or another call here) does not come up with: the
// system's entropy mixed with the clock, for platforms whose random_device is predictable.
std::string RandomSuffix() {
    static std::mt19937_64 engine([] {
        std::random_device device;
        auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now;
    }());
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(engine() & 0xffffffffu));
    return text;
}

}  // namespace

std::error_code LastSystemError() {
    int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

UniqueFile CreateUniqueFile(const std::string& prefix, std::string& path, std::error_code& error) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        path = prefix + RandomSuffix();
        errno = 0;
        if (std::FILE* file = CreateNewFile(path)) return UniqueFile(file);
        error = LastSystemError();
        std::error_code ec;  // a clash with a link counts, wherever it points
        if (!std::filesystem::exists(std::filesystem::symlink_status(Utf8Path(path), ec)))
            break;  // not a clash: the folder is missing or refuses
    }
    return nullptr;
}

bool PathExists(const std::string& utf8) {
    std::error_code ec;
    return std::filesystem::exists(Utf8Path(utf8), ec);
}

LineReader::LineReader(const std::string& utf8_path) {
    std::filesystem::path path = Utf8Path(utf8_path);
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) {
        status_ = FileStatus::kMissing;
    } else if (ec) {
        status_ = FileStatus::kCannotOpen;  // there, but it cannot be examined
    } else if (st.type() != std::filesystem::file_type::regular) {
        status_ = FileStatus::kNotRegular;
    } else {
        file_.open(path, std::ios::binary);
        status_ = file_.is_open() ? FileStatus::kOpen : FileStatus::kCannotOpen;
        if (status_ == FileStatus::kOpen) {
            buf_size_ = kBlock + kChunk;
            buf_.reset(new char[buf_size_]);
        }
    }
}

void LineReader::ReadRange(std::uint64_t begin, std::uint64_t end) {
    if (status_ != FileStatus::kOpen) return;
    file_.seekg(static_cast<std::streamoff>(begin));
    at_start_ = begin == 0;
    unread_ = end > begin ? end - begin : 0;
}

bool LineReader::Next(std::string_view& line) {
    if (status_ != FileStatus::kOpen) return false;
    for (;;) {
        if (mask_ == 0 && !FindNewlines()) {
            std::size_t rest = end_ - line_begin_;
            bool last = !skipping_ && rest > 0 && !TooLong(rest);
            skipping_ = false;
            line_begin_ = end_;
            if (last) line = std::string_view(buf_.get() + end_ - rest, rest);
            return last;
        }
        std::size_t newline = chunk_ + static_cast<std::size_t>(std::countr_zero(mask_));
        mask_ &= mask_ - 1;
        std::size_t begin = line_begin_;
        line_begin_ = newline + 1;
        if (skipping_) {
            skipping_ = false;
            continue;
        }
        if (TooLong(newline - begin)) continue;
        line = std::string_view(buf_.get() + begin, newline - begin);
        return true;
    }
}

// Fills mask_ with the next chunk that holds a newline, reading more of the file as needed;
// false at the end of the file. The chunk at the end of the bytes read may be short: the
// bytes behind end_ are never taken for newlines.
bool LineReader::FindNewlines() {
    for (;;) {
        while (scanned_ < end_) {
            chunk_ = scanned_;
            std::size_t size = std::min(kChunk, end_ - scanned_);
            mask_ = NewlineMask(buf_.get() + chunk_);
            if (size < kChunk) mask_ &= (std::uint64_t(1) << size) - 1;
            scanned_ += size;
            if (mask_ != 0) return true;
        }
        if (!Refill()) return false;
    }
}

// Counts a line longer than kMaxLine, which is never handed out.
bool LineReader::TooLong(std::size_t length) {
    if (length <= kMaxLine) return false;
    ++long_lines_skipped_;
    return true;
}

// Keeps the unfinished line at the front of the buffer and reads more behind it. A line
// that has grown past kMaxLine is dropped, and the rest of it up to its '\n' with it.
bool LineReader::Refill() {
    if (eof_) return false;
    std::size_t carry = end_ - line_begin_;
    if (!skipping_ && TooLong(carry)) skipping_ = true;
    if (skipping_) carry = 0;
    std::memmove(buf_.get(), buf_.get() + end_ - carry, carry);
    line_begin_ = 0;
    end_ = scanned_ = carry;
    std::size_t room = buf_size_ - kChunk;
    if (end_ == room) {
        std::size_t grown = std::min(2 * room, kMaxLine + kBlock) + kChunk;
        std::unique_ptr<char[]> bigger(new char[grown]);
        std::memcpy(bigger.get(), buf_.get(), end_);
        buf_ = std::move(bigger);
        buf_size_ = grown;
    }

    std::uint64_t want = std::min<std::uint64_t>(buf_size_ - kChunk - end_, unread_);
    std::streamsize got = 0;
    if (want > 0) {
        file_.read(buf_.get() + end_, static_cast<std::streamsize>(want));
        got = file_.gcount();
    }
    if (got <= 0) {
        eof_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    unread_ -= static_cast<std::uint64_t>(got);
    // The scan looks at a whole chunk, never a stale byte.
    std::memset(buf_.get() + end_, 0, kChunk);
    if (at_start_) {
        at_start_ = false;
        if (end_ >= 3 && std::memcmp(buf_.get(), "\xEF\xBB\xBF", 3) == 0)
            line_begin_ = scanned_ = 3;
    }
    return true;
}
