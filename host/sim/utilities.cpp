// The simulator root and the log that XPLMDebugString writes, in memory and in Log.txt.
#include <fstream>

#include "XPLMUtilities.h"
#include "sim_host.h"
#include "utf8_path.h"
#include "world.h"

namespace {

struct Log {
    std::vector<std::string> lines;
    // Text after the last newline so far; it joins LogLines only once its own newline arrives.
    std::string pending;
    std::ofstream file;
};

std::string system_root;

Log& TheLog() {
    static Log log;
    return log;
}

}  // namespace

namespace sim {

void SetSystemRoot(const std::string& root) {
    system_root = root;
    Log& log = TheLog();
    // Closing a stream with no open file sets its fail bit, so the state is cleared here, also for
    // an empty root, which leaves no file open.
    log.file.close();
    log.file.clear();
    if (system_root.empty()) return;
    if (system_root.back() != '/') system_root += '/';
    log.file.open(Utf8Path(system_root + "Log.txt"), std::ios::app | std::ios::binary);
}

const std::string& SystemRoot() { return system_root; }

const std::vector<std::string>& LogLines() { return TheLog().lines; }

void ClearLog() {
    // Only the record in memory is emptied; the file keeps its text and stays open.
    TheLog().file.flush();
    TheLog().lines.clear();
    TheLog().pending.clear();
}

}  // namespace sim

namespace sim::internal {

// The file gets the text as it comes, while memory is split at newlines. Writing "a\nb" adds the
// line "a" and leaves "b" pending; "c\n" then adds "bc".
void WriteLog(const char* inString) {
    Log& log = TheLog();
    if (log.file.is_open()) {
        log.file << inString;
    }
    log.pending += inString;
    std::size_t start = 0;
    for (std::size_t nl; (nl = log.pending.find('\n', start)) != std::string::npos; start = nl + 1)
        log.lines.emplace_back(log.pending, start, nl - start);
    log.pending.erase(0, start);
}

}  // namespace sim::internal

void XPLMGetSystemPath(char* outSystemPath) {
    sim::internal::LogAndContinue("XPLMGetSystemPath", [&] {
        sim::internal::CopyBounded(system_root, outSystemPath, 512);  // the simulator's buffer
    });
}

void XPLMDebugString(const char* inString) {
    sim::internal::LogAndContinue("XPLMDebugString", [&] {
        if (inString) sim::internal::WriteLog(inString);
    });
}
