// The log line format: prefix, bounded text, one newline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_msg.h"
#include "sim_host.h"
#include "test_support.h"

namespace {

TEST(LogMsg, WritesOnePrefixedLinePerCall) {
    // Empties the log, so that the comparison below sees these three calls alone.
    TakeLog();
    LogMsg("XP11 detected");
    LogMsg("transition to on_ground: %d", 1);
    LogMsg("a%sb", "\n");  // a newline of outside text cannot start a line of its own
    EXPECT_EQ(sim::LogLines(), (std::vector<std::string>{
                                   "Ulvaron: XP11 detected",
                                   "Ulvaron: transition to on_ground: 1",
                                   "Ulvaron: a\\x0ab",
                               }));
    TakeLog();
}

// A control byte takes four characters, \x and two hex digits, and the limit counts all four.
// After 1018 characters an escape would end at 1022, so it is left out whole and the line stops at
// 1018; after 1016 it ends at 1020 and stays.
TEST(LogMsg, WritesControlBytesAsHexEscapes) {
    struct {
        const char* what;
        std::string text;
        std::string logged;
    } cases[] = {
        {"a terminal escape sequence", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"CR, tab and DEL", "a\rb\tc\x7f", "a\\x0db\\x09c\\x7f"},
        {"UTF-8 and other high bytes stay", "K\xc3\xb6ln \xff", "K\xc3\xb6ln \xff"},
        // The text still ends at 1020 characters, and never inside an escape.
        {"escapes at the end of a full line", std::string(1018, 'x') + "\x01\x02",
         std::string(1018, 'x')},
        {"an escape that just fits", std::string(1016, 'x') + "\x01",
         std::string(1016, 'x') + "\\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TakeLog();
        LogMsg("%s", c.text.c_str());
        EXPECT_EQ(TakeLog(), std::vector<std::string>{c.logged});
    }
}

// The expected text carries no prefix, unlike the lines of sim::LogLines, so 1020 counts the text
// alone.
TEST(LogMsg, CutsTextAt1020Characters) {
    struct {
        std::size_t length;
        std::size_t written;
    } cases[] = {{1019, 1019}, {1020, 1020}, {1021, 1020}, {1500, 1020}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TakeLog();
        std::string text(c.length, 'x');
        // A first character unlike the rest shows that the cut takes the end and keeps the start.
        text[0] = 'a';
        LogMsg("%s", text.c_str());
        EXPECT_EQ(TakeLog(), std::vector<std::string>{text.substr(0, c.written)});
    }
}

}  // namespace
