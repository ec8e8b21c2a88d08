/*
 * Prints two listings from the plugin's own airport data: the scenery packs with the airports they
 * supply, and the stands of one airport with their settings. Both fill the shared airport table
 * through CollectAirports and report failure on stderr with a return of 1. ListAirports first
 * parses each pack alone to learn who supplies what, then collects everything anew. ListStands
 * also sets up the plugin's global state before it loads the airport. The simulator log is shared
 * too, so it is cleared between steps to keep one step's lines out of the next.
 */
#include "inspect.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "airport.h"
#include "apt_airport.h"
#include "apt_airport_internal.h"
#include "file_io.h"
#include "sim_host.h"
#include "ulvaron.h"

namespace {

// The pack each airport of the table is served from: the first pack, in priority order, whose
// own file serves it, as the collection lets the first reading of an id win; an airport of no
// pack comes from the global airports. Leaves the table empty.
std::map<std::string, std::string> PackOfEachAirport(const std::vector<std::string>& packs) {
    std::map<std::string, std::string> pack_of;
    for (const std::string& pack : packs) {
        // Emptied for each pack, so that the records read below are this pack's own.
        ResetAirportTable();
        if (!ParseAptDat(pack + "Earth nav data/apt.dat", false)) continue;
        // The pack's folder name: its path ends with '/'.
        const std::string folder = pack.substr(0, pack.size() - 1);
        // With the final '/' gone, the last slash left is the one before the folder: ".../Custom
        // Scenery/Foo/" gives "Foo". emplace keeps an id's first entry, so the order of the packs
        // decides the owner.
        const std::string name = folder.substr(folder.rfind('/') + 1);
        for (const AptAirport* a : AirportRecords()) pack_of.emplace(a->id, name);
    }
    ResetAirportTable();
    // Drops the lines logged by these separate parses, which ListAirports would otherwise print
    // along with those of the real collection.
    sim::ClearLog();
    return pack_of;
}

}  // namespace

int ListAirports(const std::string& xp_root, const std::string& shown_root, std::ostream& out) {
    SceneryPacks packs(xp_root);
    // The reader turns every '\\' of the packs' paths into '/', so compare with the root turned
    // too.
    std::string slashed_root = xp_root;
    std::replace(slashed_root.begin(), slashed_root.end(), '\\', '/');
    for (const std::string& pack : packs.sc_paths) {
        std::string markers;
        for (const char* m :
             {"no_ulvaron", "no_ulvaron.txt", "sam.xml", "use_ulvaron", "use_ulvaron.txt"})
            if (PathExists(pack + m)) markers += std::string(markers.empty() ? "" : ", ") + m;
        bool apt = PathExists(pack + "Earth nav data/apt.dat");
        // Only the root's part of the path is swapped for shown_root; a pack outside the root is
        // shown with its full path.
        std::string shown =
            pack.starts_with(slashed_root) ? shown_root + pack.substr(slashed_root.size()) : pack;
        out << (apt ? "pack    " : "no data ") << shown
            << (markers.empty() ? "" : "  [" + markers + "]") << "\n";
    }
    // Must run before CollectAirports, because it leaves empty the table that the listing below
    // walks.
    const std::map<std::string, std::string> pack_of = PackOfEachAirport(packs.sc_paths);
    bool ok = AptAirport::CollectAirports(xp_root);
    for (const std::string& line : sim::LogLines())
        if (line.find("CollectAirports:") != std::string::npos ||
            line.find("Can't") != std::string::npos)
            out << line.substr(line.find(": ") + 2) << "\n";
    sim::ClearLog();
    // Tested only after the log lines are out, so a failed collection still shows its messages.
    if (!ok) {
        std::cerr << "ulvaron-sim: no global airports file in " << xp_root << "\n";
        return 1;
    }
    out << "airport  stands  pack\n";
    for (const AptAirport* a : AirportRecords()) {
        if (a->ignore) continue;
        const auto pack = pack_of.find(a->id);
        char row[32];
        // The widths 7, 2, 6 and 2 match the header, so the pack names start under "pack".
        std::snprintf(row, sizeof row, "%-7s  %6zu  ", a->id.c_str(), a->stands.size());
        out << row << (pack != pack_of.end() ? pack->second : "(global airports)") << "\n";
    }
    return 0;
}

int ListStands(const std::string& xp_root, const std::string& plugin_dir, const std::string& id,
               bool tsv, std::ostream& out) {
    if (!AptAirport::CollectAirports(xp_root)) {
        std::cerr << "ulvaron-sim: no global airports file in " << xp_root << "\n";
        return 1;
    }
    // The plugin's own state, as its start and enable make it.
    set_directories(xp_root, plugin_dir);
    find_drefs();
    if (!load_dgs_objects()) {
        std::cerr << "ulvaron-sim: the plugin's objects are missing\n";
        return 1;
    }
    // The probe is in place before the airport is loaded and is destroyed only after the airport
    // is gone.
    probe_ref = XPLMCreateProbe(xplm_ProbeY);
    sim::ClearLog();

    std::unique_ptr<Airport> airport = Airport::LoadAirport(id);
    if (!airport) {
        std::cerr << "ulvaron-sim: '" << id << "' is not an airport Ulvaron serves in this root\n";
        return 1;
    }
    // Where each stand's settings came from, by the plugin's own reading.
    bool from_user = false;
    // One flag covers the whole reading, so every stand named in cfg shows the same source, "user"
    // or "shipped"; a stand absent from it shows "default" whatever the flag says.
    const StandCfg cfg = ReadStandCfg(id, &from_user);
    sim::ClearLog();

    out << (tsv ? "index\tname\ttype\tdgs_dist\tjetway\twet\tsource\tstand_type\tkinds\twidth"
                  "\toperation\tairlines\n"
                : "   #  name                     DGS        jetway water source\n");
    const AptAirport& record = *AptAirport::LookupAirport(id);
    // What the data does not give shows as "-".
    auto given = [](std::string_view text) { return text.empty() ? std::string_view("-") : text; };
    for (int i = 0; i < airport->nstands(); ++i) {
        const Stand& s = airport->stand(i);
        const char* source = !cfg.contains(s.name()) ? "default" : from_user ? "user" : "shipped";
        const char type = s.dgs_type() == kMarshaller ? 'M' : 'V';
        char dist[16];
        std::snprintf(dist, sizeof dist, tsv ? "%.1f" : "%5.1f m", s.dgs_dist());
        if (tsv) {
            // The fields must keep the order of the twelve names in the header. A width_class of
            // zero makes a view of length 0, which given turns into "-".
            const AptStand& as = s.record();
            out << i << '\t' << s.name() << '\t' << type << '\t' << dist << '\t' << as.has_jw
                << '\t' << s.is_wet() << '\t' << source << '\t' << given(StandTypeWord(as.type))
                << '\t' << given(KindsWords(as.kinds)) << '\t'
                << given(std::string_view(&as.width_class, as.width_class ? 1 : 0)) << '\t'
                << given(OperationWord(as.operation)) << '\t' << given(record.Airlines(as)) << '\n';
            continue;
        }
        std::string name = s.name();
        // Shorter names are padded to 24 columns; a longer one is kept whole and pushes the rest
        // of its row to the right.
        if (name.size() < 24) name.resize(24, ' ');
        // Right-aligns the index in four columns: 7 gives "   7" and 42 gives "  42".
        out << (i < 10    ? "   "
                : i < 100 ? "  "
                          : " ")
            << i << "  " << name << ' ' << type << ' ' << dist << "  "
            << (s.record().has_jw ? "jetway " : "-      ") << (s.is_wet() ? "water " : "-     ")
            << source << '\n';
    }
    airport.reset();
    XPLMDestroyProbe(probe_ref);
    sim::ClearLog();
    return 0;
}
