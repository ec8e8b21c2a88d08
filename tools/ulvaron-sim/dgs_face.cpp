/*
 * Renders one snapshot of DGS values as terminal text and keeps no state between calls. VdgsFace
 * builds a boxed picture of seven lines whatever the status, while MarshallerSignal returns one
 * sentence, testing the final statuses before the movement signals. Both ask ShowsSlow, and they
 * need at least nine and five values respectively.
 */
#include "dgs_face.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dgs_datarefs.h"

namespace {

constexpr int kWidth = 17;  // inside the display's frame

std::string Centred(const std::string& text) {
    // "STOP" gets (17 - 4) / 2 = 6 spaces before it and 7 after; text over 17 characters is cut,
    // so the frame stays straight.
    int pad = (kWidth - int(text.size())) / 2;
    std::string line(std::max(pad, 0), ' ');
    line += text;
    line.resize(kWidth, ' ');
    return "|" + line + "|";
}

}  // namespace

std::vector<std::string> VdgsFace(const std::vector<float>& v) {
    const int status = int(v[0]), lr = int(v[1]), track = int(v[2]);
    const float azimuth = v[3], distance = v[4];
    std::string type;
    for (int i = 5; i < 9; ++i)
        if (v[i] > 0) type += char(int(v[i]));

    const bool slow = status == 1 && ShowsSlow(v);

    std::vector<std::string> face = {"+" + std::string(kWidth, '-') + "+"};
    face.push_back(Centred(slow ? "SLOW" : status == 1 || track ? type : ""));
    switch (status) {
        case 2: face.push_back(Centred("STOP")); break;
        case 3: face.push_back(Centred("OK")); break;
        case 4: face.push_back(Centred("TOO FAR")); break;
        default: face.push_back(Centred(track == 1 ? "WAIT" : "")); break;
    }
    // Steering arrows and the azimuth mark: the mark sits where the aircraft is, left or
    // right of the centre line, a column a half step.
    std::string mark(9, ' ');
    if (track >= 2) {
        mark[4] = '|';
        // An azimuth of -2.6 gives lround(1.4) = 1, three columns left of the bar; beyond 4 either
        // way the mark stays at the edge.
        mark[std::clamp<long>(std::lround(4 + azimuth), 0, 8)] = '^';
    }
    face.push_back("|" + std::string(lr == 2 ? "<<< " : "    ") + mark +
                   (lr == 1 ? " >>>" : "    ") + "|");
    // The closing-rate bar: one block a half metre of the last 12 m.
    if (track >= 2) {
        // At 3.2 m, ceil(6.4) gives 7 half metres, drawn as "###+"; a negative distance leaves the
        // bar empty.
        int rows = std::clamp(int(std::ceil(distance / 0.5f)), 0, 24);
        std::string bar = std::string(rows / 2, '#') + (rows % 2 ? "+" : "");
        char metres[16];
        std::snprintf(metres, sizeof metres, "%5.1f m", distance);
        face.push_back(Centred(bar));
        face.push_back(Centred(metres));
    } else {
        face.push_back(Centred(""));
        face.push_back(Centred(""));
    }
    face.push_back(face.front());
    return face;
}

std::string MarshallerSignal(const std::vector<float>& v) {
    const int status = int(v[0]), lr = int(v[1]), track = int(v[2]);
    const float distance = v[4];
    if (status == 2) return "marshaller: STOP (wands crossed above the head)";
    if (status == 3) return "marshaller: parked, chocks in";
    if (status == 4) return "marshaller: STOP, too far";
    if (status == 0) return "marshaller: standing still";
    std::string turn = lr == 1 ? ", turn right" : lr == 2 ? ", turn left" : "";
    // Tested before track, so SLOW replaces both the arms-up signal and the distance call.
    if (ShowsSlow(v)) return "marshaller: SLOW DOWN (arms down, waved up and down)" + turn;
    if (track == 1) return "marshaller: this stand (arms up)";
    if (track == 3) {
        char text[80];
        std::snprintf(text, sizeof text, "marshaller: slow down, %.1f m%s", distance, turn.c_str());
        return text;
    }
    return "marshaller: come ahead" + turn;
}

bool ShowsSlow(const std::vector<float>& values) {
    // The size test comes first, so a vector of another length counts as not slow.
    return values.size() == obj8::kDgsValueCount && values[obj8::kDgsSlowValue] == 1.0f;
}
