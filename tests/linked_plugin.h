// The plugin's units linked into this process, their process-wide state set up over a fresh
// substitute world as the plugin's start does: a simulator root holding two stub object
// files, the directories, the dataref handles, the objects, the jetway command and a terrain
// probe. For the tests (through LinkedPluginTest in test_support.h), the benchmarks and the
// fuzz targets, so it needs no test framework.
#pragma once

#include <string>

// `root` ends with '/'. False when the objects cannot be loaded.
bool SetUpLinkedPlugin(const std::string& root);

// Releases the probe, the objects and the marshaller, and empties the airport table.
void TearDownLinkedPlugin();
