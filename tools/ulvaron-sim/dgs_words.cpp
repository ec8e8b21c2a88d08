#include "dgs_words.h"

#include <algorithm>
#include <cstdio>

#include "dgs_face.h"

namespace {

constexpr std::size_t kValues = 11;
constexpr std::size_t kWordsColumns = 34;  // the codes' column, past most marshaller signals
constexpr std::size_t kCueColumns = 14;    // the longest steering cue

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t Columns(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The values with zeros past the end of a short vector.
std::vector<float> Complete(std::vector<float> values) {
    values.resize(std::max(values.size(), kValues), 0.0f);
    return values;
}

}  // namespace

std::string DgsWords(const std::vector<float>& values, bool marshaller) {
    const std::vector<float> v = Complete(values);
    if (marshaller) return MarshallerSignal(v);
    const int status = int(v[0]), lr = int(v[1]), track = int(v[2]);
    switch (status) {
        case 2: return "STOP";
        case 3: return "OK";
        case 4: return "TOO FAR";
    }
    if (status == 0 && track == 0) return "dark";
    // The type, or SLOW in its place while the aircraft closes too fast.
    std::string words;
    if (v[10] == 1.0f)
        words = "SLOW";
    else
        for (int i = 5; i < 9; ++i)
            if (v[i] > 0) words += char(int(v[i]));
    if (track < 2) return words.empty() ? "identified" : words;
    // No arrow: the heading is within 1.5 degrees of what the stand asks.
    std::string cue = lr == 1 ? "▶ steer right" : lr == 2 ? "◀ steer left" : "│ hold heading";
    cue.append(kCueColumns - Columns(cue), ' ');
    char distance[16];
    std::snprintf(distance, sizeof distance, "  %4.1f m", v[4]);
    return (words.empty() ? "" : words + "  ") + cue + distance;
}

std::string DgsLine(const std::vector<float>& values, bool marshaller) {
    std::string words = DgsWords(values, marshaller);
    const std::vector<float> v = Complete(values);
    const std::size_t columns = Columns(words);
    if (columns < kWordsColumns) words.append(kWordsColumns - columns, ' ');
    char codes[96];
    std::snprintf(codes, sizeof codes, "  status %g track %g lr %g azimuth %+.1f distance %.1f",
                  v[0], v[2], v[1], v[3], v[4]);
    return "dgs  " + words + codes;
}
