// Sets the plugin's process-wide state up over a fresh substitute world, as the plugin's
// start does: a simulator root holding the two object files, the directories, the dataref
// handles, the objects, the jetway command and a terrain probe. For tests and benchmarks.
#pragma once

#include <string>

// `root` ends with '/'. False when the objects cannot be loaded.
bool SetUpPluginState(const std::string& root);

// Releases the probe, the objects and the marshaller, and empties the airport table.
void TearDownPluginState();
