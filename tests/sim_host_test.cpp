// The substitute host's simulator root and log.
#include <gtest/gtest.h>

#include <string>

#include "XPLMUtilities.h"
#include "sim_host.h"
#include "test_support.h"

namespace {

TEST(SimHost, SystemPathEndsWithASeparator) {
    TempDir dir;
    // Both forms of the root are tried: one without the separator, which has to be added, and then
    // one that has it, which must not get a second.
    std::string root = dir.path().substr(0, dir.path().size() - 1);  // without its '/'
    sim::SetSystemRoot(root);
    char path[512];
    XPLMGetSystemPath(path);
    EXPECT_EQ(std::string(path), root + "/");
    sim::SetSystemRoot(dir.path());
    XPLMGetSystemPath(path);
    EXPECT_EQ(std::string(path), dir.path());
}

TEST(SimHost, DebugStringsBecomeLinesInMemoryAndInLogTxt) {
    TempDir dir;
    sim::SetSystemRoot(dir.path());
    sim::ClearLog();
    XPLMDebugString("Ulvaron: ");
    XPLMDebugString("one\ntwo\nthr");
    // "thr" has no newline yet, so it stays out of the lines until "ee" and a newline complete it.
    EXPECT_EQ(sim::LogLines(), (std::vector<std::string>{"Ulvaron: one", "two"}));
    XPLMDebugString("ee\n");
    EXPECT_EQ(sim::LogLines().back(), "three");
    sim::ClearLog();
    // ClearLog empties the lines in memory but leaves the file whole.
    EXPECT_EQ(ReadFile(dir.path() + "Log.txt"), "Ulvaron: one\ntwo\nthree\n");
}

}  // namespace
