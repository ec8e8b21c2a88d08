// ulvaron-sim: runs the plugin binary as the simulator does, in a simulator root of the
// user's, and shows what it does.
//
//   ulvaron-sim --xp-root DIR [--plugin FOLDER] start
//   ulvaron-sim --xp-root DIR [--plugin FOLDER] arrive --airport ID --stand NAME
//               [--from METRES] [--offset METRES] [--type ICAO] [--manual] [--select NAME] [--verbose]
//   ulvaron-sim --xp-root DIR [--plugin FOLDER] window --airport ID [--stand NAME] [--select NAME] --png FILE
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apt_airport.h"
#include "arrival.h"
#include "overlay.h"
#include "sim_host.h"

namespace {

int Usage(const char* why) {
    std::cerr << "ulvaron-sim: " << why << "\n"
              << "usage: ulvaron-sim --xp-root DIR [--plugin FOLDER] start\n"
              << "       ulvaron-sim --xp-root DIR [--plugin FOLDER] arrive --airport ID --stand NAME\n"
              << "                   [--from METRES] [--offset METRES] [--type ICAO] [--manual] [--select NAME]\n"
              << "                   [--verbose]\n"
              << "       ulvaron-sim --xp-root DIR [--plugin FOLDER] window --airport ID [--stand NAME]\n"
              << "                   [--select NAME] --png FILE\n";
    return 2;
}

bool ToFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

void PrintLog(std::ostream& out) {
    for (const std::string& line : sim::LogLines()) out << line << "\n";
    sim::ClearLog();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string xp_root, plugin_dir = ULVARON_PLUGIN_DIR, command;
    ArrivalOptions arrival;
    std::string png;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string number;
        bool ok = true;
        if (a == "--xp-root") ok = value(xp_root);
        else if (a == "--plugin") ok = value(plugin_dir);
        else if (a == "--airport") ok = value(arrival.airport);
        else if (a == "--stand") ok = value(arrival.stand);
        else if (a == "--type") ok = value(arrival.type);
        else if (a == "--from") ok = value(number) && ToFloat(number, arrival.from) && arrival.from > 0;
        else if (a == "--offset") ok = value(number) && ToFloat(number, arrival.offset);
        else if (a == "--select") ok = value(arrival.select);
        else if (a == "--png") ok = value(png);
        else if (a == "--manual") arrival.manual = true;
        else if (a == "--verbose") arrival.verbose = true;
        else if (a == "-h" || a == "--help") return Usage("runs the Ulvaron plugin in a simulator root");
        else if (command.empty() && (a == "start" || a == "arrive" || a == "window")) command = a;
        else return Usage(("unknown argument '" + a + "'").c_str());
        if (!ok) return Usage(("'" + a + "' needs a valid value").c_str());
    }
    if (xp_root.empty()) return Usage("--xp-root is missing");
    if (command.empty()) return Usage("no command");
    if (command == "arrive" && (arrival.airport.empty() || arrival.stand.empty()))
        return Usage("arrive needs --airport and --stand");
    if (command == "window" && (arrival.airport.empty() || png.empty()))
        return Usage("window needs --airport and --png");

    OverlayRoot root(xp_root, plugin_dir);
    if (root.path().empty()) {
        std::cerr << "ulvaron-sim: " << root.error() << "\n";
        return 1;
    }
    sim::ResetWorld();
    sim::SetSystemRoot(root.path());
    sim::PluginBinary plugin(root.plugin_binary());
    if (!plugin.loaded()) {
        std::cerr << "ulvaron-sim: can't load the plugin: " << plugin.error() << "\n";
        return 1;
    }

    if (command == "start") {
        int started = plugin.Start();
        if (started) plugin.Enable();
        PrintLog(std::cout);
        if (started) plugin.Disable();
        plugin.Stop();
        return started ? 0 : 1;
    }

    // The harness knows the root's airports as the plugin will: read the same way.
    AptAirport::CollectAirports(root.path());
    sim::ClearLog();
    if (command == "window")
        return DrawWindow(root.path(), plugin, {arrival.airport, arrival.stand, arrival.select, png, arrival.verbose},
                          std::cout);
    return FlyArrival(root.path(), plugin, arrival, std::cout);
}
