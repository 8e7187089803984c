// Insert/Modify Array apart from its widgets: the names of the arrays of
// CurrentModule, a grid of value texts loaded from an array's fixed values, copy and
// paste of cells, the checks of OK and the block of assignments it writes into the
// Equations text between the lines "{Array X}" and "{Array X end}".
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/ShellServices.h"

namespace qel {

// The list entry that asks for a name to be typed.
inline constexpr const char* EnterArrayNameEntry = "-> Enter Array Name";
inline constexpr int32_t MaxArrayGridSize = 200;
inline constexpr std::size_t MaxArrayNameLength = 30;

// The name chosen at the last OK, preselected at the next opening.
extern std::string LastArrayName;

class InsertArray {
public:
    // The arrays of CurrentModule (the text before "[" of each used variable whose
    // name holds one, "@" names left out), sorted, then EnterArrayNameEntry. The grid
    // starts with 10 rows and 1 column, all blank.
    InsertArray();

    const std::vector<std::string>& Names() const { return names_; }
    // The entry to select at opening: LastArrayName when listed, else the first.
    int32_t InitialNameIndex() const;

    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    // Limited to 1..200; cells beyond the new size are kept until the grid shrinks
    // for good at OK (they are not written then).
    void SetRows(int32_t rows);
    void SetColumns(int32_t columns);
    // Cells are 1-based; outside the grid: empty text, and setting does nothing.
    std::string Cell(int32_t row, int32_t column) const;
    void SetCell(int32_t row, int32_t column, const std::string& text);

    // Fills the grid from the variables of CurrentModule named name[i] or name[i,j]
    // (any case): the grid grows to the largest indices, and each value set by the
    // model (SolvePos -1) shows in its cell in the variable's own format.
    void LoadArray(const std::string& name);

    // "  Row 3"; a column heading: "X[i]" for one column, "X[i,2]" otherwise, and
    // "Column 2" while the name is the placeholder entry.
    static std::string RowHeading(int32_t row);
    std::string ColumnHeading(const std::string& name, int32_t column) const;

    // The cells of rows r1..r2 and columns c1..c2, TAB between cells, CR LF between rows.
    std::string CopyText(int32_t r1, int32_t c1, int32_t r2, int32_t c2) const;
    // Pastes text from the cell (row, column): TAB to the next cell, LF to the next
    // row, CR dropped; a row's cells past the last column are skipped and nothing goes
    // below the last row. False at the first cell that is no number (the cells
    // pasted before it stay).
    bool Paste(const std::string& text, int32_t row, int32_t column);

    // The message id that OK must show for the name (422 or 423), 0 when it is good.
    static int32_t CheckName(const std::string& name);
    // OK's block: the old block of the name removed, the new one (when some cell is
    // not blank) written where the old one began or at the end of the text. Lines
    // are wrapped before they pass maxLineChars characters. The text is Windows-1252
    // with CR LF line ends.
    std::string ReplaceBlock(const std::string& text, const std::string& name, int32_t maxLineChars) const;
    // ReplaceBlock applied to the Equations window (its text replaced only when it
    // changes), and the name remembered in LastArrayName.
    void WriteToEquations(EquationWindowServices& editor, const std::string& name, int32_t maxLineChars) const;

private:
    std::vector<std::string> names_;
    std::vector<std::vector<std::string>> cells_;  // [row-1][column-1]
    int32_t rows_ = 10;
    int32_t columns_ = 1;
};

}  // namespace qel
