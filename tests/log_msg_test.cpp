// The log line format: prefix, bounded text, one newline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_msg.h"
#include "sim_host.h"
#include "test_support.h"

namespace {

TEST(LogMsg, WritesOnePrefixedLinePerCall) {
    TakeLog();
    LogMsg("XP11 detected");
    LogMsg("transition to on_ground: %d", 1);
    LogMsg("a%sb", "\n");
    EXPECT_EQ(sim::LogLines(), (std::vector<std::string>{
                                   "Ulvaron: XP11 detected",
                                   "Ulvaron: transition to on_ground: 1",
                                   "Ulvaron: a",
                                   "b",
                               }));
    TakeLog();
}

TEST(LogMsg, CutsTextAt1020Characters) {
    struct {
        std::size_t length;
        std::size_t written;
    } cases[] = {{1019, 1019}, {1020, 1020}, {1021, 1020}, {1500, 1020}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TakeLog();
        std::string text(c.length, 'x');
        text[0] = 'a';
        LogMsg("%s", text.c_str());
        EXPECT_EQ(TakeLog(), std::vector<std::string>{text.substr(0, c.written)});
    }
}

}  // namespace
