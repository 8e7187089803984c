// The Lookup table saved to and opened from a lookup file, in the form its extension
// chooses: ".LKT" a version tag, the table section and the window's rectangle (written,
// never applied); ".CSV" one line per row, each value followed by the list separator;
// any other extension text (the counts, a header line per column with format, name and
// units, the rows of values each followed by a tab). String cells are written between
// single quotes. Files are read by the same reader as the lookup functions use, and
// written to a temporary file that is then renamed over the old one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "tables/TableForm.h"

namespace qel {

// The caption of a Lookup table read from or saved to a file.
inline constexpr const char* LookupCaptionPrefix = "Lookup Table: ";

// The three forms of the table.
std::string LookupTableText(const TTableForm& table);
std::string LookupTableCsv(const TTableForm& table);
std::vector<uint8_t> LookupTableBinary(const TTableForm& table);

// The message of a file that could not be written (an I/O code of the file writers),
// naming the file, left in ErrorCode.
void SetFileWriteError(const std::string& path, int code);

// Writes the table to path by its extension; false with the I/O message in
// ErrorCode (nothing is shown). A table too large for the binary form is refused.
bool SaveLookupTable(const TTableForm& table, const std::string& path);

// Adds the table's rows to the lookup file at path in the file's own form: a text
// file takes them after its rows, with the row count of its first line raised (a
// negative count, which has the reader count the rows, stays as it is); a .CSV file
// after its lines, separated as its first line is. False with the message set as
// SaveLookupTable sets it, the file left as it was, for a binary file (message 1107)
// and a file that does not read as a lookup file, has another number of columns than
// the table, does not hold one line for each of its rows, or whose separator is not
// this system's. A file that does not exist yet is written whole, as SaveLookupTable
// does.
bool AppendLookupTable(const TTableForm& table, const std::string& path);

// Reads path into a new Lookup table and registers it (the caller keeps it; the table
// it replaces goes when the caller frees it). On failure nullptr with the message in
// ErrorCode, and the open Lookup table stays as it was. The table's LookupFile is the
// upper-case name and its caption "Lookup Table: " + the name (upper case for the
// binary form); LookupFileName is set to path.
std::unique_ptr<TTableForm> OpenLookupTable(const std::string& path);

// Saves the open Lookup table to LookupFileName; a failure is shown. After a save
// the equations that call the lookup functions are compiled anew at the next check,
// and the caption names the file. False when nothing was written.
bool SaveLookupTableFile();

// What Solve does after a solve while a lookup save is in force: SaveLookupTableFile
// when a Lookup table is open, with a failure left in ErrorCode for the solve to
// report (as it reports an export file that was not written).
void SaveLookupTableAfterSolve();

}  // namespace qel
