// ulvaron-sim: runs the Ulvaron plugin binary as the simulator does, in a simulator root of
// the user's (never written: the plugin runs in a scratch copy of its own), and shows what
// it does. `ulvaron-sim --help` lists the commands.
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "apt_airport.h"
#include "arrival.h"
#include "file_io.h"
#include "inspect.h"
#include "overlay.h"
#include "sim_host.h"
#include "soak.h"
#include "sweep.h"

namespace {

// The keys double as the list of commands: Main takes a word as the command only if it is a key
// here. PrintUsage cuts the synopsis out of each text, so an entry starts with its synopsis, goes
// on in lines indented by three blanks or more, and indents its description by exactly two. A new
// command needs an entry here, its name in PrintUsage's list and a branch in Main.
const std::map<std::string, std::string> kHelp = {
    {"demo",
     "ulvaron-sim demo [--realtime] [--log]\n"
     "  Flies one arrival at a real airport of the bundled demo simulator: "
     "landing roll, activation,\n"
     "  taxi, docking guidance, stop, parking brake, beacon off, jetway. "
     "Shows the DGS as the pilot\n"
     "  sees it. Faster than real time unless --realtime."},
    {"start",
     "ulvaron-sim --xp-root DIR [--plugin FOLDER] start [--log]\n"
     "  Starts and enables the plugin in the root and prints the simulator log. The plugin folder\n"
     "  (--plugin; the build's by default) keeps its own name there, as a renamed install would."},
    {"airports",
     "ulvaron-sim --xp-root DIR airports\n"
     "  The scenery packs read, with their markers, the counts of airports and stands found,\n"
     "  then each airport served: its id, its stands and the pack it comes from."},
    {"stands",
     "ulvaron-sim --xp-root DIR [--plugin FOLDER] stands ID [--tsv]\n"
     "  The stands of airport ID as the plugin builds them: index, name, DGS type and distance,\n"
     "  jetway, water, and where type and distance came from (user, shipped, default)."},
    {"arrive",
     "ulvaron-sim --xp-root DIR [--plugin FOLDER] arrive --airport ID --stand NAME\n"
     "            [--from METRES] [--offset METRES] [--heading-error DEGREES] "
     "[--starts random|aligned|turn-in]\n"
     "            [--type ICAO] [--manual] [--select NAME] [--pilot] [--cycle-dgs] "
     "[--frames DIR] [--log]\n"
     "            [--fast] [--press next_stand|previous_stand]... [--write-selected NAME]...\n"
     "  Taxis from METRES (150) before the stand, OFFSET to the right, and docks; "
     "prints each state,\n"
     "  each change of what the DGS shows and where the nose wheel stopped. --heading-error heads\n"
     "  DEGREES off the stand's heading, on the straight line that reaches the stop OFFSET to\n"
     "  its right. "
     "--starts turn-in starts on a taxilane across the stand's line\n"
     "  METRES out, OFFSET metres along it before the turn "
     "(negative: coming from the left), and turns\n"
     "  onto the line with a 25 m radius. --select picks the stand in the control window first;\n"
     "  --pilot lets a pilot model steer and brake from what the stand's own DGS shows "
     "(until it guides,\n"
     "  the pilot keeps to the stand's line for aligned and turn-in starts, "
     "else to its start track);\n"
     "  --frames draws the DGS object into DIR at each change of what it shows; "
     "--cycle-dgs switches\n"
     "  the stand between VDGS and marshaller once it is engaged; "
     "--fast closes at 5 m/s until the DGS\n"
     "  shows SLOW; --press presses Ulvaron/NAME and --write-selected writes NAME "
     "(\"\" for Automatic) to\n"
     "  Ulvaron/selected_stand, in the order given, after --select. "
     "Then shows the airport's user stand file.\n"
     "  In an ID or a NAME, \\xNN (two hex digits) is the byte NN: ids that are not UTF-8 "
     "can be given."},
    {"sweep",
     "ulvaron-sim --xp-root DIR [--plugin FOLDER] sweep --airport ID [--count N] [--seed S]\n"
     "            [--starts random|aligned|turn-in] [--aircraft ICAO] [--replay SEED [--log]]\n"
     "  N pilot arrivals (--pilot) at random stands from starts of one kind: "
     "random (60 to 150 m out,\n"
     "  up to 6 m aside, up to 10 degrees off), aligned (60 to 150 m out, up to 2 m aside, up to\n"
     "  3 degrees off) or turn-in (from a taxilane 50 to 95 m out, farther for longer aircraft).\n"
     "  At each stand flies a type of the stand's width class and kinds (CRJ2, A320, B763, B77W,\n"
     "  A388, or DHC6, AT76, B752, C130; the A320 where it gives no class; stands of class A and\n"
     "  for helicopters are left out), or --aircraft to every stand that takes that type.\n"
     "  Prints each arrival that failed, whose display another stand took over (a flip) or went\n"
     "  dark in the last 10 m, with its seed, and a summary. Stop and lateral errors are the\n"
     "  nose wheel's. --replay flies the one arrival of SEED again and shows it as arrive does,\n"
     "  with the simulator log after --log."},
    {"soak",
     "ulvaron-sim --xp-root DIR [--plugin FOLDER] soak (--arrivals N | --hours H) [--seed S]\n"
     "  In one process, arrivals at random stands of random airports, "
     "with take-offs, airport changes,\n"
     "  aircraft reloads, window clicks, mode switches and disable/enable cycles; checks the live\n"
     "  instances after each cycle and the heap over the last half. "
     "Build with the asan preset for leaks."},
    {"window",
     "ulvaron-sim --xp-root DIR [--plugin FOLDER] window --airport ID "
     "[--stand NAME] [--select NAME]\n"
     "            --png FILE\n"
     "  Draws the plugin's control window, with the stand NAME picked, into a PNG picture."},
};

// Each command's synopsis: its help up to the first line of description, which is indented
// by two blanks (a synopsis goes on in lines indented further).
void PrintUsage(std::ostream& out) {
    out << "usage:\n";
    // The names are listed by hand to set their order, as the map would give them alphabetically.
    // at() throws for a name without an entry in kHelp.
    for (const char* c :
         {"demo", "start", "airports", "stands", "arrive", "sweep", "soak", "window"}) {
        const std::string& help = kHelp.at(c);
        std::size_t end = help.find('\n');
        // Passes each line break that is followed by three blanks. For arrive that is three
        // breaks, and the fourth, before "  Taxis from", ends the synopsis. A text without a
        // description leaves `end` at npos, and substr then takes all of it.
        while (end != std::string::npos && help.compare(end + 1, 3, "   ") == 0)
            end = help.find('\n', end + 1);
        std::string synopsis = help.substr(0, end);
        // Shifts the continuation lines by the two blanks that the first line gets below, so they
        // stay aligned. The step of 3 passes the line break and the two blanks just put in;
        // without it the search would find the same break again and never end.
        for (std::size_t at = 0; (at = synopsis.find('\n', at)) != std::string::npos; at += 3)
            synopsis.insert(at + 1, "  ");
        out << "  " << synopsis << "\n";
    }
    out << "ulvaron-sim COMMAND --help tells more.\n";
}

// Returns 2, the exit code for a bad command line, so that callers can write `return Usage(...)`.
// Failures after the arguments are accepted return 1 from Main instead. The text goes to stderr,
// while usage asked for with --help goes to stdout.
int Usage(const std::string& why) {
    std::cerr << "ulvaron-sim: " << why << "\n";
    PrintUsage(std::cerr);
    return 2;
}

bool ToFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The whole text has to be a number: for "12m" `end` stops at the 'm' and the result is false.
    // Empty text needs its own test, because there `end` already points at the closing zero. `out`
    // is written even when the result is false.
    return !text.empty() && *end == '\0';
}

// A seed: decimal digits only, within 32 bits.
bool ToSeed(const std::string& text, unsigned& out) {
    // strtoull alone would take signs and leading blanks, hence the digit test. Ten digits are
    // enough for 4294967295, the largest seed, and keep the conversion below from overflowing.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 10)
        return false;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // Stored before the range check: 4294967296 leaves 0 in `out` and returns false, so the value
    // counts only when the result is true.
    out = unsigned(value);
    return value <= 0xffffffffull;
}

// An airport id or a stand name as given, with each "\xNN" (two hex digits) the byte NN: an id
// cut in the middle of a UTF-8 character cannot be given on every command line as it is.
std::string WithBytes(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The order of the tests matters: the length is checked before the two digits are read, so
        // a text ending in "\x4" is not read past its end. The casts are needed because isxdigit
        // is undefined for negative char values, which bytes of UTF-8 text can be.
        const bool escape = text.compare(i, 2, "\\x") == 0 && i + 4 <= text.size() &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 3]));
        if (!escape) {
            // Whatever is not a complete escape stays as it is, a lone backslash included.
            bytes += text[i];
            continue;
        }
        // stoi can't throw here, as both characters are known to be hex digits. The result is 0 to
        // 255, so "\xC3" becomes the single byte C3.
        bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
        // With the loop's own step this passes the four characters of the escape: one that starts
        // at 0 goes on at 4.
        i += 3;
    }
    return bytes;
}

}  // namespace

// Options may stand before or after the command and are parsed the same way for all commands; one
// that the command has no use for is ignored. Checks that need only the arguments come first, then
// those of the user's folder, and only then is the scratch root made. The result is the exit code:
// 0, 1 for a failed run or 2 for wrong usage where Main decides it, else what the command's
// function returns.
int Main(const std::vector<std::string>& args) {
    std::string xp_root, plugin_dir = ULVARON_PLUGIN_DIR, command, stands_id, png;
    ArrivalOptions arrival;
    SweepOptions sweep;
    SoakOptions soak;
    bool help = false, log = false, tsv = false, realtime = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop doesn't see it again. A value
        // may begin with '-', which lets `--offset -3` work. False when the option is the last
        // argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        // For ids and names of airports and stands, which may hold \xNN escapes; folders and
        // aircraft types go through value() unchanged.
        auto name = [&](std::string& into) {
            if (!value(into)) return false;
            into = WithBytes(into);
            return true;
        };
        std::string number;
        bool ok = true;
        // A plain word is first tried as the command. After `stands` the next plain word is the
        // airport id, even if it is also a command's name: `stands demo` asks for airport "demo".
        // Other leftover words end in Usage.
        if (a == "--xp-root")
            ok = value(xp_root);
        else if (a == "--plugin")
            ok = value(plugin_dir);
        else if (a == "--airport")
            ok = name(arrival.airport);
        else if (a == "--stand")
            ok = name(arrival.stand);
        else if (a == "--type")
            ok = value(arrival.type);
        else if (a == "--aircraft")
            ok = value(sweep.aircraft);
        else if (a == "--select")
            ok = name(arrival.select);
        else if (a == "--png")
            ok = value(png);
        else if (a == "--from")
            ok = value(number) && ToFloat(number, arrival.from) && arrival.from > 0;
        else if (a == "--offset")
            ok = value(number) && ToFloat(number, arrival.offset);
        else if (a == "--heading-error")
            ok = value(number) && ToFloat(number, arrival.heading_error);
        else if (a == "--starts")
            ok = value(number) && ParseStartKind(number, arrival.starts);
        else if (a == "--count")
            ok = value(number) && (sweep.count = std::atoi(number.c_str())) > 0;
        else if (a == "--seed")
            ok = value(number) && ToSeed(number, sweep.seed);
        else if (a == "--replay")
            ok = value(number) && ToSeed(number, sweep.replay.emplace());
        else if (a == "--arrivals")
            ok = value(number) && (soak.arrivals = std::atoi(number.c_str())) > 0;
        else if (a == "--hours")
            ok = value(number) && ToFloat(number, soak.hours) && soak.hours > 0;
        else if (a == "--pilot")
            arrival.pilot = true;
        else if (a == "--cycle-dgs")
            arrival.cycle_dgs = true;
        else if (a == "--fast")
            arrival.fast = true;
        else if (a == "--press")
            ok = value(arrival.picks.emplace_back().what) && !arrival.picks.back().what.empty();
        else if (a == "--write-selected") {
            // Presses and writes share one list, which keeps them in the order given. The entry is
            // added first and the name then read into it. An empty name is valid here, unlike for
            // --press.
            arrival.picks.push_back({true, ""});
            ok = name(arrival.picks.back().what);
        } else if (a == "--frames")
            ok = value(arrival.frames);
        else if (a == "--manual")
            arrival.manual = true;
        else if (a == "--log" || a == "--verbose")
            log = true;
        else if (a == "--tsv")
            tsv = true;
        else if (a == "--realtime")
            realtime = true;
        else if (a == "-h" || a == "--help")
            help = true;
        else if (command.empty() && kHelp.contains(a))
            command = a;
        else if (command == "stands" && stands_id.empty() && !a.starts_with("-"))
            stands_id = WithBytes(a);
        else if (command.empty() && !a.starts_with("-"))
            return Usage("unknown command '" + a + "'");
        else
            return Usage("unknown argument '" + a + "'");
        // One check serves all options: a missing value, one that can't be read or one out of
        // range, such as `--from 0`. `a` still refers to the option, although value() has moved
        // `i` on.
        if (!ok) return Usage("'" + a + "' needs a valid value");
    }
    // Handled after the loop so that --help works before or after the command, and ahead of the
    // checks below so that it needs no --xp-root. An unknown argument still ends in Usage first.
    if (help) {
        if (command.empty()) {
            PrintUsage(std::cout);
            return 0;
        }
        std::cout << kHelp.at(command) << "\n";
        return 0;
    }
    if (command.empty()) return Usage("no command");
    // Comes before the check for an empty root, which it satisfies; a root given with --xp-root is
    // replaced.
    if (command == "demo") xp_root = ULVARON_DEMO_ROOT;
    if (xp_root.empty()) return Usage("--xp-root is missing");
    if (command == "arrive" && (arrival.airport.empty() || arrival.stand.empty()))
        return Usage("arrive needs --airport and --stand");
    if (command == "window" && (arrival.airport.empty() || png.empty()))
        return Usage("window needs --airport and --png");
    if (command == "stands" && stands_id.empty()) return Usage("stands needs an airport id");
    if (command == "sweep" && arrival.airport.empty()) return Usage("sweep needs --airport");
    // --arrivals and --hours accept only values above 0, so zero in both means that neither was
    // given.
    if (command == "soak" && soak.arrivals == 0 && soak.hours == 0)
        return Usage("soak needs --arrivals or --hours");
    // A root without the global airports is no simulator root: say so before anything runs.
    const std::filesystem::path given = Utf8Path(xp_root);
    // With an error code the filesystem calls don't throw; a folder that can't be examined is
    // reported like one that isn't there.
    std::error_code ec;
    if (!std::filesystem::is_directory(given, ec)) {
        std::cerr << "ulvaron-sim: no folder '" << xp_root << "'\n";
        return 1;
    }
    if (!std::filesystem::exists(
            given / "Global Scenery" / "Global Airports" / "Earth nav data" / "apt.dat", ec)) {
        std::cerr << "ulvaron-sim: '" << xp_root
                  << "' is no X-Plane folder: it has no "
                     "Global Scenery/Global Airports/Earth nav data/apt.dat\n";
        return 1;
    }
    // Only a note: the run goes on without the file.
    if (!std::filesystem::exists(given / "Custom Scenery" / "scenery_packs.ini", ec))
        std::cerr << "ulvaron-sim: note: no Custom Scenery/scenery_packs.ini in '" << xp_root
                  << "': only the global airports are read\n";

    // Has to outlive all that uses its paths. `plugin` is declared later and so destroyed earlier,
    // which means the scratch folder goes only after the plugin object, on every return below.
    OverlayRoot root(xp_root, plugin_dir);
    if (root.path().empty()) {
        std::cerr << "ulvaron-sim: " << root.error() << "\n";
        return 1;
    }
    sim::ResetWorld();
    // Passed just as OverlayRoot holds it, because its destructor clears the system root only if
    // the two strings are equal.
    sim::SetSystemRoot(root.path());
    if (command == "airports") {
        // root.path() ends with '/', so the shown root gets one too and either can stand in front
        // of the same relative path.
        std::string shown = xp_root.ends_with('/') ? xp_root : xp_root + "/";
        return ListAirports(root.path(), shown, std::cout);
    }
    if (command == "stands")
        return ListStands(root.path(), root.plugin_dir(), stands_id, tsv, std::cout);

    if (command == "sweep") {
        // The sweep needs the airports read first. Clearing the log afterwards drops the lines
        // written until then. The plugin isn't loaded here: Sweep gets the path of the binary.
        AptAirport::CollectAirports(root.path());
        sim::ClearLog();
        // --airport and --starts are parsed into `arrival` whatever the command, so they are
        // handed over here; --seed and --count are in `sweep` already.
        sweep.airport = arrival.airport;
        sweep.starts = arrival.starts;
        sweep.verbose = log;
        return Sweep(root.path(), root.plugin_binary(), sweep, std::cout);
    }

    if (command == "soak") {
        AptAirport::CollectAirports(root.path());
        sim::ClearLog();
        // --seed is parsed into `sweep`, which soak shares for this one value.
        soak.seed = sweep.seed;
        return Soak(root.path(), root.plugin_binary(), soak, std::cout);
    }

    sim::PluginBinary plugin(root.plugin_binary());
    if (!plugin.loaded()) {
        std::cerr << "ulvaron-sim: can't load the plugin: " << plugin.error() << "\n";
        return 1;
    }
    if (command == "start") {
        int started = plugin.Start();
        // Enable and Disable are called only after a successful Start, but Stop in either case.
        // The log is printed before Disable, so lines written while shutting down don't appear.
        if (started) plugin.Enable();
        for (const std::string& line : sim::LogLines()) std::cout << line << "\n";
        if (started) plugin.Disable();
        plugin.Stop();
        if (!started) std::cerr << "ulvaron-sim: the plugin refused to start\n";
        return started ? 0 : 1;
    }

    // The harness knows the root's airports as the plugin will: read the same way.
    AptAirport::CollectAirports(root.path());
    sim::ClearLog();
    arrival.verbose = log;
    if (command == "demo") {
        DemoOptions demo;
        demo.in_place = isatty(STDOUT_FILENO);
        // --realtime gives 1 wherever the output goes. Without it the value is 4 on a terminal and
        // 0 when the output goes to a pipe or a file.
        demo.speedup = realtime ? 1.0f : demo.in_place ? 4.0f : 0.0f;
        demo.verbose = log;
        return FlyDemo(root.path(), plugin, demo, std::cout);
    }
    if (command == "window")
        return DrawWindow(root.path(), plugin,
                          {arrival.airport, arrival.stand, arrival.select, png, log}, std::cout);
    // Only arrive should get this far, as each other command has returned above. A command added
    // to kHelp without a branch of its own would end up here.
    return FlyArrival(root.path(), plugin, arrival, std::cout);
}

// Arguments as UTF-8: on Windows they arrive as UTF-16 (the narrow ones would be in the ANSI
// code page), elsewhere as they are. The output is UTF-8 everywhere; a Windows console is
// told so.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // The path serves only as a converter from UTF-16 to UTF-8. Its result is made of char8_t,
        // hence the copy by iterators into a plain string.
        const std::u8string utf8 = std::filesystem::path(argv[i]).u8string();
        args.emplace_back(utf8.begin(), utf8.end());
    }
    return Main(args);
}
#else
int main(int argc, char** argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
