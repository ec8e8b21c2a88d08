// ulvaron-sim flying whole arrivals with the plugin binary, checked from its output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs ulvaron-sim with `args`; its standard output, and the exit status in `status`.
std::string RunSim(const std::string& args, int& status) {
    std::string command = std::string("'") + ULVARON_SIM + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    status = pclose(pipe);
    return out;
}

// The states the output reports, in order.
std::vector<std::string> States(const std::string& out) {
    std::vector<std::string> states;
    for (std::size_t at = 0; (at = out.find("  state ", at)) != std::string::npos;) {
        at += 8;
        states.push_back(out.substr(at, out.find('\n', at) - at));
    }
    return states;
}

const std::string kDemo = std::string("--xp-root '") + ULVARON_FIXTURES_DIR + "/demo'";

TEST(UlvaronSim, ArrivalAtAJetwayStandEndsWithTheJetway) {
    struct {
        const char* what;
        const char* args;
        const char* jetway;
    } cases[] = {
        {"Automatic mode", "arrive --airport XUDF --stand A1", "jetway commands: 1"},
        {"Manual mode", "arrive --airport XUDF --stand A1 --manual", "jetway commands: 0"},
        {"a marshaller stand, 2 m off the line", "arrive --airport XUDF --stand B2 --offset 1.5 --from 90",
         "jetway commands: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int status = 0;
        std::string out = RunSim(kDemo + " " + c.args, status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(States(out), (std::vector<std::string>{"ACTIVE", "ENGAGED", "TRACK", "GOOD", "PARKED", "DONE",
                                                         "INACTIVE"}))
            << out;
        EXPECT_NE(out.find(c.jetway), std::string::npos) << out;
        EXPECT_NE(out.find("dgs   status 2 track 0 lr 3"), std::string::npos) << out;  // STOP
    }
}

TEST(UlvaronSim, StartPrintsTheLogAndRefusesBadArguments) {
    int status = 0;
    std::string out = RunSim(kDemo + " start", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("Ulvaron: startup v3.0.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Ulvaron: CollectAirports: # of airports: 2, # of stands: 8"), std::string::npos) << out;

    RunSim("start", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    out = RunSim(kDemo + " arrive --airport XUDF --stand Z9", status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("XUDF has no stand 'Z9'"), std::string::npos) << out;
}

}  // namespace
