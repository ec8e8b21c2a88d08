// The words the harness prints for what a DGS shows, beside its codes.
#include "dgs_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// status, lr, track, azimuth, distance, "A320", brightness, slow
std::vector<float> Values(float status, float lr, float track, float distance, float slow = 0) {
    // The position in the vector gives the meaning: the type's letters are character codes at 5 to
    // 8, and slow comes last, at 10, so a vector of ten values simply lacks it. Azimuth stays 0
    // and brightness 1.
    return {status, lr, track, 0.0f, distance, 'A', '3', '2', '0', 1.0f, slow};
}

// With status 1, track 1 shows the type alone; above that, lr picks the arrow, 2 for left, 1 for
// right and 0 for neither. Cue and distance together fill 18 columns, so "12.0" follows "steer
// left" after four blanks and "9.0" after five. SLOW takes the place of the type.
TEST(DgsWords, SayWhatTheVdgsShows) {
    struct {
        const char* what;
        std::vector<float> values;
        const char* words;
    } cases[] = {
        {"dark", Values(0, 0, 0, 0), "dark"},
        {"identified", Values(1, 0, 1, 0), "A320"},
        {"steer left", Values(1, 2, 2, 12), "A320  ◀ steer left    12.0 m"},
        {"steer right", Values(1, 1, 3, 4.5f), "A320  ▶ steer right    4.5 m"},
        {"no steering cue", Values(1, 0, 2, 8), "A320  │ hold heading   8.0 m"},
        {"closing too fast", Values(1, 2, 2, 9, 1), "SLOW  ◀ steer left     9.0 m"},
        {"stop", Values(2, 3, 0, 0), "STOP"},
        {"parked", Values(3, 0, 0, 0), "OK"},
        {"overshoot", Values(4, 3, 0, 0), "TOO FAR"},
        {"a vector without slow",
         {1, 2, 2, 0, 12, 'A', '3', '2', '0', 1},
         "A320  ◀ steer left    12.0 m"},
    };
    for (const auto& c : cases) EXPECT_EQ(DgsWords(c.values, false), c.words) << c.what;
}

TEST(DgsWords, AMarshallerGivesItsSignal) {
    EXPECT_EQ(DgsWords(Values(1, 2, 2, 10), true), "marshaller: come ahead, turn left");
    EXPECT_EQ(DgsWords(Values(2, 3, 0, 0), true),
              "marshaller: STOP (wands crossed above the head)");
}

TEST(DgsWords, TheLineKeepsTheCodesInAColumn) {
    const std::string left = DgsLine(Values(1, 2, 2, 12), false);
    const std::string stop = DgsLine(Values(2, 3, 0, 0), false);
    // Searching backwards from position 0 can match only there, so this tests how the line starts.
    EXPECT_EQ(left.rfind("dgs  A320  ◀ steer left    12.0 m ", 0), 0u) << left;
    // The codes are printed in an order of their own, track before lr, and the azimuth keeps its
    // sign even at zero.
    EXPECT_NE(left.find("  status 1 track 2 lr 2 azimuth +0.0 distance 12.0"), std::string::npos);
    EXPECT_EQ(stop.rfind("dgs  STOP ", 0), 0u) << stop;
    // The arrows take three bytes and one column: the codes start in the same column.
    EXPECT_EQ(left.find("status") - 2, stop.find("status")) << left << "\n" << stop;
}

}  // namespace
