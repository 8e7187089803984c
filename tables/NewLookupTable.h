// A new, empty Lookup table of a chosen size: what the New Lookup Table dialog checks
// and makes, apart from the dialog. Columns 1 to 500, rows from 1; each column a new
// Lookup column (Column1, Column2 ... in the default format).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "tables/TableForm.h"

namespace qel {

inline constexpr int32_t MaxNewLookupColumns = 500;
inline constexpr const char* NewLookupDefaultColumns = "2";
inline constexpr const char* NewLookupDefaultRows = "24";

// A whole number typed in an entry (blanks around it allowed); false for anything
// else, a fraction or a number beyond int32.
bool WholeNumberEntry(const std::string& text, int32_t& value);

// Which entry of the dialog is refused: none, the columns or the rows.
enum class NewLookupField { None, Columns, Rows };

// Reads the two entries: columns a whole number from 1 to 500, then rows a whole
// number of at least 1. The first entry refused is returned; the numbers are set only
// when both are good.
NewLookupField CheckNewLookupEntries(const std::string& columnsText, const std::string& rowsText, int32_t& columns,
                                     int32_t& rows);

// The dialog opening and cancelled: an open Lookup table keeps an undo copy while it
// is open, dropped on Cancel.
void NewLookupDialogOpened();
void NewLookupDialogCancelled();

// A new Lookup table of rows x columns, registered in place of an open one (which the
// caller frees), the document marked changed; nullptr with message 75 in ErrorCode
// when memory cannot hold it (the open table stays).
std::unique_ptr<TTableForm> CreateLookupTable(int32_t rows, int32_t columns);

// The macro line of a new Lookup table.
std::string NewLookupMacroLine(int32_t rows, int32_t columns);

}  // namespace qel
