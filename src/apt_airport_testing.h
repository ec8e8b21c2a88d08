// Test-only access to the airport database's internals.
#pragma once

#include <string>
#include <vector>

class AptAirport;

// Parses one apt.dat file into the table; false when it cannot be opened.
bool ParseAptDat(const std::string& file_name, bool ignore);

// Empties the table and the stand count, so that each test starts from a fresh table.
void ResetAirportTable();

// Every record in the table, ignored ones included, ordered by id.
std::vector<const AptAirport*> AirportRecords();

int CollectedStandCount();
