// What the model core and the solver need of the four table windows (Parametric,
// Lookup, Arrays, Integral): their row and column counts, their cells and column
// titles. The table window model implements the interface; the core and the solver
// reach it only through TableForms, so they know nothing of windows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

// Table kinds: the index of TableForms, TableRows and TableCols.
inline constexpr int32_t ParametricTableKind = 1;
inline constexpr int32_t LookupTableKind = 2;
inline constexpr int32_t ArraysTableKind = 3;
inline constexpr int32_t IntegralTableKind = 4;
// The kinds a cell read asks for.
inline constexpr int32_t CellWantsNumber = 0;
inline constexpr int32_t CellWantsString = 1;
inline constexpr int32_t CellWantsEither = 2;
// TableRows of a kind whose table does not exist.
inline constexpr int32_t NoTableRows = -10;

class TTableWindow {
public:
    virtual ~TTableWindow() = default;
    virtual int32_t Kind() const = 0;
    // The value of row (1-based) of the column numbered column: BlankValue for an
    // empty cell, a StringPool index for a string cell. A string cell read as a number
    // or the reverse gives -999 and ErrCellKindMismatch; text receives the cell as
    // shown and entered its entered flag when given.
    virtual Extended GetMyCell(int32_t row, int32_t column, int32_t wanted, std::string* text = nullptr,
                               uint8_t* entered = nullptr) = 0;
    // Stores a value; entered 1 for a value given by the user or a macro, 0 for a
    // calculated one; source is the caller's table kind, or -1 for Solve Table.
    virtual void SetmyCell(int32_t source, int32_t row, int32_t column, Extended value, uint8_t entered) = 0;
    // The column's name without its units; empty for a column that does not exist.
    virtual std::string ColumnName(int32_t column) const = 0;
    // Whether the column holds strings.
    virtual bool IsStringColumn(int32_t column) = 0;
    // The units shown in the column's heading, without brackets: the units of the
    // column's variable in the Parametric and Integral tables, the part of the title
    // after its carriage return in the others; empty when there are none.
    virtual std::string ColumnUnits(int32_t /*column*/) const { return {}; }
    // Draws the grid again after cells changed.
    virtual void Repaint() {}
};

// The open window of each kind (index 1..4), nullptr when none.
extern std::array<TTableWindow*, 5> TableForms;
// Rows (runs) and columns of each kind's table.
extern std::array<int32_t, 5> TableRows;
extern std::array<int32_t, 5> TableCols;
// The main-program variable of each Parametric column, in column order.
extern std::vector<int16_t> ParametricColumnVars;
// The display format new table columns take.
extern TNumberFormat DefaultColumnFormat;

// The window of a kind, nullptr for another kind or none.
TTableWindow* TableWindowOf(int32_t kind);
// The 1-based number of the column whose name (units left out) equals name, case
// ignored; 0 when none.
int32_t FindTableColumnByName(TTableWindow& window, const std::string& name);

}  // namespace qel
