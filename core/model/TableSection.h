// The table section: the binary image of one table (column titles with widths and
// colours, cell values with their entered flags, formats, the texts of string
// columns, per-row settings, the Parametric table's column variables). Documents
// hold one per table; lookup-table files (.LKT) hold a version tag and one section.
// Fields are written one by one, little-endian; an extended value is 10 bytes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/Types.h"

namespace qel {

// Window kinds of the tables a section belongs to.
inline constexpr int32_t ParametricWindowKind = 4;
inline constexpr int32_t LookupWindowKind = 6;
inline constexpr int32_t ArraysWindowKind = 8;
// The width stored for a column whose width is unknown or out of range.
inline constexpr int32_t DefaultColumnWidth = 90;
// Files older than this version stored empty cells as 9.99E98.
inline constexpr double BlankValueChangeVersion = 4.72;
inline constexpr long double OldBlankValue = 9.99E98L;

struct TSectionColumn {
    std::string Name;               // Lookup and Arrays: name, CR, units
    int32_t Width = DefaultColumnWidth;
    int32_t ColorIndex = 0;         // 0 none, 1..7
    std::vector<Extended> Values;   // one per row; BlankValue empty; strings as pool indices
    std::vector<uint8_t> Entered;   // one per row
    TNumberFormat Format{};         // not stored for the Parametric table
    bool IsString = false;
};

struct TTableSection {
    int32_t WindowKind = LookupWindowKind;
    int32_t Rows = 0;
    std::vector<TSectionColumn> Columns;
    // Per data row: border flag, a reserved byte, int16 colour index (-1 the column's).
    // Stored only when some row has a border or a colour.
    std::vector<std::array<uint8_t, 4>> RowSettings;
    std::vector<int16_t> ParametricVars;  // Parametric only
    int16_t ArraysFirstRow = 0;           // Arrays only
};

// Appends the section. Texts of string cells come from the StringPool; an index
// outside it is stored as the empty string.
void WriteTableSection(ByteWriter& out, const TTableSection& section);

// Whether the main-program variable of a Parametric column is a string variable: the
// section does not say, yet a string column's texts follow its values.
using TStringVariableTest = std::function<bool(int32_t variable)>;

// Reads a section of the given window kind (4, 6, 8); version is the file's version
// number. Texts of string cells are pooled. Returns false when the data ends before
// the section does, or its counts cannot be right for the bytes that are left; what
// was read completely stays in section. Without isStringVariable no Parametric
// column is taken for a string column.
bool ReadTableSection(ByteReader& in, int32_t windowKind, double version, TTableSection& section,
                      const TStringVariableTest& isStringVariable = {});

// A lookup-table file (.LKT): the version tag "W" + version, then the section.
std::vector<uint8_t> EncodeLookupTableFile(const TTableSection& section);
// Name and units of a stored Lookup column title (split at its CR).
void SplitColumnTitle(const std::string& title, std::string& name, std::string& units);

}  // namespace qel
