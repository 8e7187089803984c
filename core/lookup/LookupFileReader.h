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

// Reads the file at path (an existing file) by its extension into columns, rows and
// cols of record; nothing else of record changes. On failure ErrorCode is set (the
// message names the file) and record is left as it was.
bool ReadLookupFileContent(const std::string& path, TLookupFile& record);

// The text form alone and the binary form alone, from the file's bytes.
bool ParseLookupText(const std::string& text, const std::string& shownName, TLookupFile& record);
bool ParseLookupBinary(const std::vector<uint8_t>& bytes, const std::string& shownName, TLookupFile& record);

}  // namespace qel
