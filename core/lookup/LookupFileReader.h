// Reading a lookup file: the one reader behind both the Lookup table window (Open
// Lookup Table, OPENLOOK, $OPENLOOKUP) and the lookup functions of the equations. A
// file is read into a Lookup table section (titles as the Lookup table keeps them:
// name, CR and the units in brackets; formats, values, string cells); the lookup
// functions take their columns from it.
//
// The three forms, told by the extension: ".LKT" (or none) binary: a version tag,
// one table section and the window's rectangle; ".CSV": one line per row, values
// followed by a separator; any other extension text: a line with the row and column
// counts, one header line per column when the column count is negative, then the
// rows of values separated by blanks or tabs.
#pragma once
#include <string>
#include <vector>
#include "core/model/LookupFiles.h"
#include "core/model/TableSection.h"

namespace qel {

// I/O codes reported with ErrUnexpectedReadError for a text file.
inline constexpr int32_t IoCodeReadPastEnd = 100;
inline constexpr int32_t IoCodeBadNumber = 106;

// The three forms of a lookup file, told by the extension's first four characters
// (".LKTX" is binary too): ".LKT" or none binary, ".CSV" comma-separated values,
// anything else text.
enum class LookupFileForm { Binary, Csv, Text };
LookupFileForm LookupFormOf(const std::string& path);

// Reads the file at path (an existing file) by its extension into section (window
// kind 6). On failure ErrorCode is set (the message names the file) and section is
// left as it was.
bool ReadLookupFileSection(const std::string& path, TTableSection& section);

// The forms alone, from the file's content; shownName names the file in messages.
// Text form: a header line whose letter is F is fixed, E exponential, S string, any
// other automatic; its one digit (3 without one) the digits; the rest from its
// fourth character on the title, split into name and units at a blank before "[".
// Values are read cell by cell: blanks, the list separator and line ends separate
// cells, a tab always ends one (two tabs enclose an empty cell), a text in single
// (or double) quotes is a string cell; a line's cells beyond the columns are passed
// over, a line with too few continues on the next.
bool ParseLookupText(const std::string& text, const std::string& shownName, TTableSection& section);
// Comma-separated form: the first line's separators give the columns (a separator at
// the end of a line counts for nothing); a first line holding ";" is separated by
// ";" and its values may have decimal commas, any other by ",".
bool ParseLookupCsv(const std::string& text, const std::string& shownName, TTableSection& section);
bool ParseLookupBinary(const std::vector<uint8_t>& bytes, const std::string& shownName, TTableSection& section);

// The lookup functions' record of the file at path: its columns, rows and cols
// (names and units apart, units without brackets); nothing else of record changes.
// On failure ErrorCode is set and record is left as it was.
bool ReadLookupFileContent(const std::string& path, TLookupFile& record);
// The same record from a section already read.
void TakeLookupColumns(TTableSection& section, TLookupFile& record);
// The text forms into a record, as ParseLookupText and TakeLookupColumns together.
bool ParseLookupText(const std::string& text, const std::string& shownName, TLookupFile& record);

}  // namespace qel
