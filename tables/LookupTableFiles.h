// The Lookup table saved to and opened from a lookup file: ".LKT" holds a version
// tag and the table section, ".CSV" comma-separated values, any other extension the
// text form that lookup files are also read in (counts, header lines with format,
// name and units, rows of values; string cells in double quotes). Files are written to a temporary file that is then
// renamed over the old one.
#pragma once
#include <memory>
#include <string>
#include "tables/TableForm.h"

namespace qel {

// The text form of a Lookup table.
std::string LookupTableText(const TTableForm& table);
// The comma-separated form (".CSV"): one line per row, each value followed by the
// list separator.
std::string LookupTableCsv(const TTableForm& table);
// Writes the table to path by its extension; false with the I/O message in ErrorCode.
bool SaveLookupTable(const TTableForm& table, const std::string& path);
// Reads path into a new Lookup table (which replaces the one open); nullptr with the
// message in ErrorCode. LookupFileName and the table's LookupFile name the file.
std::unique_ptr<TTableForm> OpenLookupTable(const std::string& path);

// What Solve does after a solve while a lookup save is in force: the open Lookup table
// goes to the file named by LookupFileName.
void SaveLookupTableAfterSolve();

}  // namespace qel
