// Control API of the substitute host, for tests and tools: the simulator root that
// XPLMGetSystemPath reports, and the log that XPLMDebugString writes.
#pragma once

#include <string>
#include <vector>

namespace sim {

// Sets the simulator root; a missing trailing '/' is added. The log file becomes
// root + "Log.txt".
void SetSystemRoot(const std::string& root);
const std::string& SystemRoot();

// The completed lines written through XPLMDebugString since the last ClearLog, without
// their '\n'. Text after the last '\n' waits for the rest of its line.
const std::vector<std::string>& LogLines();
void ClearLog();

}  // namespace sim
