// The airport table's operations beyond the plugin's own use of it, for the programs built
// around the plugin: the harness (tools/ulvaron-sim) lists the records to fly to, the
// benchmarks and the fuzz targets parse one file into a fresh table, and the tests do all
// of these. Not the plugin's API: the plugin only collects and looks up (apt_airport.h).
#pragma once

#include <string>
#include <vector>

class AptAirport;

// Parses one apt.dat file into the table; false when it cannot be opened.
bool ParseAptDat(const std::string& file_name, bool ignore);

// The same for a file never ignored, cut at airport headers into up to `pieces` pieces that are
// parsed at once, as the start does with the global airports; the table and the log come out
// the same. The number of pieces parsed; 0 when the file cannot be opened.
int ParseAptDatInPieces(const std::string& file_name, int pieces);

// Empties the table and the stand count, so that each run starts from a fresh table.
void ResetAirportTable();

// Every record in the table, ignored ones included, ordered by id.
std::vector<const AptAirport*> AirportRecords();

// The stands the table holds, over all its records.
int CollectedStandCount();
