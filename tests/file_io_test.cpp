#include "file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

using namespace std::string_literals;

namespace {

// The lines as Next hands them out; ForEachLine must hand out the same.
std::vector<std::string> LinesOf(const std::string& path, std::size_t* skipped = nullptr) {
    LineReader reader(path);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    if (skipped) *skipped = reader.long_lines_skipped();

    LineReader each(path);
    std::vector<std::string> each_lines;
    each.ForEachLine([&each_lines](std::string_view l) { each_lines.emplace_back(l); });
    EXPECT_EQ(each_lines, lines) << "ForEachLine differs from Next";
    EXPECT_EQ(each.long_lines_skipped(), reader.long_lines_skipped());
    return lines;
}

const std::size_t kMax = LineReader::kMaxLine;

TEST(LineReader, HandsOutEachLineAsWritten) {
    const std::string block_line(300 * 1024, 'b');  // longer than one read
    struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
        std::size_t skipped;
    } cases[] = {
        {"empty file", "", {}, 0},
        {"LF, an empty line, a last line without LF", "a\n\nc", {"a", "", "c"}, 0},
        {"CR stays before LF", "a\r\nb\r\n", {"a\r", "b\r"}, 0},
        {"a UTF-8 byte-order mark at the start is skipped",
         "\xEF\xBB\xBF"
         "1 x\n2\n",
         {"1 x", "2"},
         0},
        {"only at the start",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a",
          "\xEF\xBB\xBF"
          "b"},
         0},
        {"a lone byte-order mark", "\xEF\xBB\xBF", {}, 0},
        {"NUL bytes are kept", "a\0b\n"s, {"a\0b"s}, 0},
        {"a line across reads", "x\n" + block_line + "\ny\n", {"x", block_line, "y"}, 0},
        {"a line of the longest length is kept",
         std::string(kMax, 'k') + "\nz\n",
         {std::string(kMax, 'k'), "z"},
         0},
        {"a longer one is skipped to its end",
         "a\n" + std::string(kMax + 1, 'k') + "\nz\n",
         {"a", "z"},
         1},
        {"also at the end of the file", "a\n" + std::string(3 * kMax, 'k'), {"a"}, 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t skipped = 99;
        EXPECT_EQ(LinesOf(dir.Write("f.txt", c.text), &skipped), c.lines);
        EXPECT_EQ(skipped, c.skipped);
    }
}

TEST(LineReader, ReadsARangeAsIfItWereTheWholeFile) {
    const std::string text =
        "\xEF\xBB\xBF"
        "ab\ncd\n\nef\xEF\xBB\xBF\ngh";
    TempDir dir;
    const std::string path = dir.Write("f.txt", text);
    for (std::size_t begin = 0; begin <= text.size(); ++begin) {
        for (std::size_t end = begin; end <= text.size() + 2; ++end) {
            SCOPED_TRACE(std::to_string(begin) + ".." + std::to_string(end));
            // Expected: the lines of those bytes, a byte-order mark skipped only at 0.
            std::string part = text.substr(begin, end - begin);
            if (begin == 0 && part.starts_with("\xEF\xBB\xBF")) part.erase(0, 3);
            std::vector<std::string> expected;
            std::size_t from = 0;
            while (from < part.size()) {
                std::size_t nl = part.find('\n', from);
                if (nl == std::string::npos) nl = part.size();
                expected.push_back(part.substr(from, nl - from));
                from = nl + 1;
            }
            LineReader reader(path);
            reader.ReadRange(begin, end);
            std::vector<std::string> lines;
            reader.ForEachLine([&lines](std::string_view l) { lines.emplace_back(l); });
            EXPECT_EQ(lines, expected);
        }
    }
}

TEST(LineReader, FindsEveryNewlineWhereverItFalls) {
    // Lines of every length from 0 to 199 put the newlines at every offset of a 64-byte chunk,
    // and, repeated past several reads of the file, on both sides of where a read ends.
    std::string text;
    std::vector<std::string> lines;
    for (int n = 0; text.size() < 800 * 1024; n = (n + 1) % 200) {
        lines.push_back(std::string(static_cast<std::size_t>(n), char('a' + n % 26)));
        text += lines.back() + "\n";
    }
    TempDir dir;
    EXPECT_EQ(LinesOf(dir.Write("f.txt", text)), lines);

    // The last read is short, over a buffer full of newlines from the read before it: none of
    // those is taken for a line end.
    std::string dense;
    std::vector<std::string> short_lines(140 * 1024, "x");
    for (std::size_t i = 0; i < short_lines.size(); ++i) dense += "x\n";
    dense += "end";
    short_lines.push_back("end");
    EXPECT_EQ(LinesOf(dir.Write("g.txt", dense)), short_lines);
}

// A first long line grows the buffer to its largest; short lines after it put the start of a
// read somewhere among them, and a second long line may then lie whole within one read.
TEST(LineReader, SkipsLongLinesWhereverTheReadsFall) {
    const std::string long_line(kMax + 1, 'k');
    TempDir dir;
    for (std::size_t shorts = 0; shorts <= 1536 * 1024; shorts += 128 * 1024) {
        SCOPED_TRACE(shorts);
        std::string text = long_line + "\n";
        for (std::size_t i = 0; i < shorts / 2; ++i) text += "s\n";
        text += long_line + "\n";
        for (int i = 0; i < 100; ++i) text += "z\n";  // the long line's end not in the last bytes
        std::vector<std::string> lines(shorts / 2, "s");
        lines.resize(lines.size() + 100, "z");
        std::size_t skipped = 0;
        EXPECT_EQ(LinesOf(dir.Write("f.txt", text), &skipped), lines);
        EXPECT_EQ(skipped, 2u);
    }
}

// The processor's mask and the portable one agree, newlines or not, bytes above 0x7f too.
TEST(LineScan, BothNewlineMasksMarkTheSameBytes) {
    std::mt19937 random(7);
    const char bytes[] = {'\n', '\n', 'a', '\r', '\0', '\x8a', '\xff', '\x0b'};
    for (int round = 0; round < 2000; ++round) {
        char block[line_scan::kChunk];
        std::uint64_t expected = 0;
        for (std::size_t i = 0; i < line_scan::kChunk; ++i) {
            block[i] = bytes[random() % sizeof bytes];
            if (block[i] == '\n') expected |= std::uint64_t(1) << i;
        }
        ASSERT_EQ(line_scan::NewlineMask(block), expected) << round;
        ASSERT_EQ(line_scan::PortableNewlineMask(block), expected) << round;
    }
}

// Only regular files are read, so neither a FIFO nor a device can hold up the start.
TEST(LineReader, ReadsRegularFilesOnly) {
    TempDir dir;
    dir.Write("file.txt", "a\n");
    dir.MakeDir("folder");
    ASSERT_EQ(mkfifo((dir.path() + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() + "zero");
    std::filesystem::create_symlink("file.txt", dir.path() + "link");
    struct {
        const char* name;
        FileStatus status;
    } cases[] = {
        {"file.txt", FileStatus::kOpen},   {"link", FileStatus::kOpen},
        {"missing", FileStatus::kMissing}, {"folder", FileStatus::kNotRegular},
        {"fifo", FileStatus::kNotRegular}, {"zero", FileStatus::kNotRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineReader reader(dir.path() + c.name);
        EXPECT_EQ(reader.status(), c.status);
        std::string_view line;
        EXPECT_EQ(reader.Next(line), c.status == FileStatus::kOpen);
    }
}

TEST(FileIo, TakesPathsAsUtf8) {
    TempDir dir;
    const std::string folder = dir.path() + "J\xC3\xB6rg/\xE6\x97\xA5\xE6\x9C\xAC X-Plane 12/";
    const std::string file =
        dir.Write("J\xC3\xB6rg/\xE6\x97\xA5\xE6\x9C\xAC X-Plane 12/a.txt", "ok\n");
    EXPECT_TRUE(PathExists(folder));
    EXPECT_FALSE(PathExists(folder + "b.txt"));
    EXPECT_EQ(LinesOf(file), std::vector<std::string>{"ok"});
    EXPECT_TRUE(Utf8Path(file).u8string() == std::u8string(file.begin(), file.end()));
}

}  // namespace
