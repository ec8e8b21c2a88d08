#include "sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <vector>

#include "aircraft.h"
#include "aircraft_types.h"

namespace {

// A turn-in's taxilane lies farther out by as much as the aircraft's wheelbase exceeds the
// A320's (m): a longer aircraft needs more room between the taxilane and the stop to line up.
constexpr float kA320Wheelbase = 12.6f;

// Where one arrival of a sweep starts and what flies it, drawn from its own seed, the start
// kind and the stands drawn from alone, so that it can be flown again by that seed.
struct SweepStart {
    const AptStand* stand;
    const AircraftType* type;
    StartPlace place;
};

// The type that flies to `stand` when none is given: of the harness's types of classes B to F
// that the stand takes, one of the widest class up to the stand's (up to the A320's where it
// gives none), the first in the table among equals. Null for a stand that takes none: one for
// helicopters, or a light aircraft's (class A) on a ramp whose stands lie a few metres apart,
// where the starts drawn for airliner stands lead to other stands.
const AircraftType* FittingType(const AptStand& stand) {
    const char limit = stand.width_class ? stand.width_class : AircraftSizeOf("A320").width_class;
    const AircraftType* fitting = nullptr;
    char fitting_class = 'A';
    for (const AircraftType& t : AircraftTypes()) {
        const AircraftSize size = AircraftSizeOf(t.icao);
        if (size.width_class <= limit && size.width_class > fitting_class &&
            StandTakes(stand, size)) {
            fitting = &t;
            fitting_class = size.width_class;
        }
    }
    return fitting;
}

SweepStart StartOf(const std::vector<const AptStand*>& stands, const AircraftType* given,
                   unsigned seed, StartKind kind) {
    std::mt19937 r(seed);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(r);
    };
    SweepStart start{};
    start.stand = stands[std::uniform_int_distribution<std::size_t>(0, stands.size() - 1)(r)];
    start.type = given ? given : FittingType(*start.stand);
    start.place.kind = kind;
    switch (kind) {
        case StartKind::kRandom:
            start.place.from = uniform(60.0f, 150.0f);
            start.place.offset = uniform(-6.0f, 6.0f);
            start.place.heading_error = uniform(-10.0f, 10.0f);
            break;
        case StartKind::kAligned:
            start.place.from = uniform(60.0f, 150.0f);
            start.place.offset = uniform(-2.0f, 2.0f);
            start.place.heading_error = uniform(-3.0f, 3.0f);
            break;
        case StartKind::kTurnIn: {
            // The taxilane's distance out; 5 to 40 m along it to the turn, from either side.
            const float longer =
                std::max(0.0f, start.type->nw_z - start.type->mw_z - kA320Wheelbase);
            start.place.from = uniform(50.0f, 95.0f) + longer;
            start.place.offset = uniform(5.0f, 40.0f) * (uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
            break;
        }
    }
    return start;
}

std::string Describe(const SweepStart& start) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "stand '%s' from %.1f offset %.1f heading error %.1f, aircraft %s",
                  start.stand->name.c_str(), start.place.from, start.place.offset,
                  start.place.heading_error, start.type->icao);
    return text;
}

// The served stand, where the aircraft stopped and the takeovers, as one line tells them.
std::string Outcome(const PilotArrival& result) {
    char text[300];
    std::snprintf(text, sizeof text, "served '%s', stop error %.2f, lateral %.2f%s",
                  result.served.c_str(), result.stop.nose_dist, result.stop.nose_lateral,
                  result.dark ? ", dark before the stop" : "");
    std::string line = text;
    for (std::size_t i = 0; i < result.takeovers.size(); ++i) {
        std::snprintf(text, sizeof text, "%s'%s' at %.1f m", i == 0 ? ", taken over by " : ", ",
                      result.takeovers[i].by.c_str(), result.takeovers[i].nose_dist);
        line += text;
    }
    return line;
}

// Median, 95th percentile and maximum of `v`.
std::string Stats(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v.empty() ? 0.0f : v[std::min(v.size() - 1, std::size_t(q * (v.size() - 1) + 0.5))];
    };
    char text[80];
    std::snprintf(text, sizeof text, "median %.2f p95 %.2f max %.2f", at(0.5), at(0.95),
                  v.empty() ? 0.0f : v.back());
    return text;
}

}  // namespace

int Sweep(const std::string& xp_root, const std::string& plugin_path, const SweepOptions& o,
          std::ostream& out) {
    const AptAirport* airport = AptAirport::LookupAirport(o.airport);
    if (!airport) {
        std::cerr << "ulvaron-sim: '" << o.airport
                  << "' is not an airport Ulvaron serves in this root\n";
        return 1;
    }
    const AircraftType* given = nullptr;
    if (!o.aircraft.empty() && !(given = FindAircraftType(o.aircraft))) {
        std::cerr << "ulvaron-sim: no aircraft type '" << o.aircraft << "' in the harness\n";
        return 1;
    }
    std::vector<const AptStand*> stands;
    for (const AptStand& s : airport->stands)
        if (given ? StandTakes(s, AircraftSizeOf(given->icao)) : FittingType(s) != nullptr)
            stands.push_back(&s);
    if (stands.empty()) {
        std::cerr << "ulvaron-sim: no stand of " << o.airport << " takes "
                  << (given ? o.aircraft : "any of the harness's types") << "\n";
        return 1;
    }
    auto fly = [&](const SweepStart& start, std::ostream* shown) {
        return FlyPilotArrival(xp_root, plugin_path, *airport, *start.stand, start.type->icao,
                               start.place, shown, o.verbose);
    };
    if (o.replay) {
        const SweepStart start = StartOf(stands, given, *o.replay, o.starts);
        out << Describe(start) << "\n";
        const PilotArrival result = fly(start, &out);
        out << (result.ok ? "parked: " : "failed: ") << Outcome(result)
            << ", jetway commands: " << result.jetways << "\n";
        return result.ok ? 0 : 1;
    }
    std::mt19937 random(o.seed);
    std::vector<float> stop_errors, lateral_errors;
    int parked = 0, jetways = 0, flipped = 0, slowed = 0, dark = 0;
    bool listed = false;
    for (int n = 0; n < o.count; ++n) {
        const unsigned seed = random();
        const SweepStart start = StartOf(stands, given, seed, o.starts);
        const PilotArrival result = fly(start, nullptr);
        jetways += result.jetways;
        stop_errors.push_back(std::abs(result.stop.nose_dist));
        lateral_errors.push_back(std::abs(result.stop.nose_lateral));
        parked += result.ok;
        flipped += !result.takeovers.empty();
        slowed += result.slow;
        dark += result.dark;
        if (result.ok && result.takeovers.empty() && !result.dark) continue;
        const char* what = !result.ok ? "failed" : !result.takeovers.empty() ? "flipped" : "dark";
        out << what << ": seed " << seed << " " << Describe(start) << ": " << Outcome(result)
            << "\n";
        listed = true;
    }
    if (listed)
        out << "each flies again with: sweep --airport " << o.airport << " --starts "
            << StartKindName(o.starts) << (given ? " --aircraft " + o.aircraft : "")
            << " --replay SEED\n";
    out << "jetway commands: " << jetways << " in " << o.count << " arrivals\n";
    out << "parked: " << parked << "/" << o.count << ", stop error m: " << Stats(stop_errors)
        << ", lateral m: " << Stats(lateral_errors) << ", flips: " << flipped
        << ", slow: " << slowed << ", dark: " << dark << "\n";
    return parked == o.count ? 0 : 1;
}
