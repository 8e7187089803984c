// Reading a lookup file into a record: the binary form (.LKT: a version tag and one
// table section) and the text form (a line with the row and column counts, optional
// header lines with format, name and units, then the rows of numbers).
#pragma once
#include <string>
#include "core/model/LookupFiles.h"

namespace qel {

// I/O codes reported with ErrUnexpectedReadError for a text file.
inline constexpr int32_t IoCodeReadPastEnd = 100;
inline constexpr int32_t IoCodeBadNumber = 106;

// The three forms of a lookup file, told by the extension's first four characters
// (".LKTX" is binary too): ".LKT" or none binary, ".CSV" comma-separated values,
// anything else text.
enum class LookupFileForm { Binary, Csv, Text };
LookupFileForm LookupFormOf(const std::string& path);

// Reads the file at path (an existing file) by its extension into columns, rows and
// cols of record; nothing else of record changes. On failure ErrorCode is set (the
// message names the file) and record is left as it was.
bool ReadLookupFileContent(const std::string& path, TLookupFile& record);

// The text form alone and the binary form alone, from the file's bytes.
bool ParseLookupText(const std::string& text, const std::string& shownName, TLookupFile& record);
// The comma-separated form: no header, one line per row, each value followed by the
// list separator (the last one of a line may lack it); the first line's separators
// give the column count. A value in quotes is a string cell.
bool ParseLookupCsv(const std::string& text, const std::string& shownName, TLookupFile& record);
bool ParseLookupBinary(const std::vector<uint8_t>& bytes, const std::string& shownName, TLookupFile& record);

}  // namespace qel
