// The data of a table window, without any display: the Parametric, Lookup, Arrays and
// Integral tables, each with its column list, per-row values and entered flags, row
// settings and undo copy, and the cell operations the solver, Solve Table, the lookup
// functions and the macro commands rely on. The grid that shows it draws from here.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "core/base/Types.h"
#include "core/model/TableSection.h"
#include "core/model/TableWindows.h"
#include "tables/TableView.h"

namespace qel {

// The window kind of a table kind (4, 6, 8, 20; 0 for another value) and back.
int32_t TableKindToTag(int32_t tableKind);
int32_t TagToTableKind(int32_t windowKind);

struct TTableColumn {
    int32_t Number = 0;
    int32_t VarIndex = 0;         // Parametric, Integral: the variable; others: the column's identity
    int32_t Width = DefaultColumnWidth;
    std::string Name;             // Lookup, Arrays: title, CR, [units]
    std::vector<Extended> Values; // entry r for row r (1-based); entry 0 unused
    std::vector<uint8_t> Entered;
    TNumberFormat Format{};
    int32_t OldVarIndex = 0;
    int32_t ColorIndex = 0;
    uint8_t IsString = 0;
    int32_t MaxTextWidth = 0;
    uint8_t AlterMode = 0;
    std::vector<std::vector<Extended>> RunValues;  // Integral: a copy of Values per solved run
    uint8_t PlotSelected = 0;
};

struct TTableRowInfo {
    uint8_t Border = 0;
    uint8_t Reserved = 0;
    int16_t ColorIndex = -1;
};

class TTableForm : public TTableWindow {
public:
    // Creates the table of kind (1..4) from TableRows, TableCols and, for the Parametric
    // table, ParametricColumnVars, and registers it in TableForms. nullptr (after the
    // error sound) when a Parametric column names no variable of the main program.
    static std::unique_ptr<TTableForm> Create(int32_t kind);
    // A table of a window kind (4, 6, 8) from a stored section.
    static std::unique_ptr<TTableForm> CreateFromSection(const TTableSection& section);
    ~TTableForm() override;
    TTableForm(const TTableForm&) = delete;
    TTableForm& operator=(const TTableForm&) = delete;

    int32_t Kind() const override { return kind_; }
    Extended GetMyCell(int32_t row, int32_t column, int32_t wanted, std::string* text = nullptr,
                       uint8_t* entered = nullptr) override;
    void SetmyCell(int32_t source, int32_t row, int32_t column, Extended value, uint8_t entered) override;
    std::string ColumnName(int32_t column) const override;
    bool IsStringColumn(int32_t column) override { return StrVarType(column); }
    std::string ColumnUnits(int32_t column) const override;

    void ClearTableRun(int32_t run);
    void FillSumAvg(int32_t column);
    bool StrVarType(int32_t column);
    // Commits the pending in-place edit; false when its text is no number.
    bool RegisterEdit();
    void HeaderInfo(int32_t column, std::string& name, std::string& units) const;
    void MakeUndo();
    void Undo();
    void DisposeUndo();
    void DeleteColumn(int32_t column);
    // The table takes these columns in this order (numbered 1, 2 ...): TableCols, the
    // grid and, for the Parametric table, ParametricColumnVars follow.
    void ReplaceColumns(std::vector<TTableColumn> columns);
    // RowInfo follows the grid's row count, rows kept by position.
    void ManageRowInfo();
    // Integral table: shows the integration of a run of the Parametric table.
    void ParametricRowChange(int32_t run);
    // Integral table: the run selector takes run, kept within its limits, and the
    // window shows that run's integration.
    void SelectRun(int32_t run);
    // The table takes rows data rows (TableRows of its kind, the grid, every column and
    // the row settings); cells of new rows are blank.
    void SetRowCount(int32_t rows);
    // The grid's column count follows the column list (after columns were added or removed).
    void SetColumnCount();
    // The stored section of this table (Parametric, Lookup, Arrays).
    TTableSection MakeSection() const;

    TTableColumn* FindColumn(int32_t number);
    const TTableColumn* FindColumn(int32_t number) const;
    int32_t GridRows() const { return gridRows_; }
    int32_t GridCols() const { return gridCols_; }

    std::vector<TTableColumn> Columns;
    std::vector<TTableRowInfo> RowInfo;
    // Parametric: the uncertainty of each run found by Uncertainty Propagation Table,
    // shown with the runs (and kept with the document) until a run is solved without.
    std::vector<Extended> RunUncertainties;
    int32_t UncertaintyColumn = 0;           // the column RunUncertainties belong to
    int32_t HasSumRow = 0;
    std::string LookupFile;
    // The window's caption when it is not the kind's own (a Lookup table's file).
    std::string Caption;
    int32_t ArraysFirstRow = 0;              // Arrays: the first index, which row 1 shows
    int32_t IntegralFirstRun = 0;
    // Integral table: the selector of the Parametric run shown, visible once Solve
    // Table has run with this table and limited to the runs it solved.
    struct TRunSelector {
        bool Visible = false;
        int32_t Minimum = 0, Maximum = 0, Value = 0;
    };
    TRunSelector RunSelector;
    int32_t EditRow = -1, EditCol = -1;
    std::string EditText;
    Extended EditValue = BlankValue;
    uint8_t EditRejected = 0;
    uint8_t EditIsString = 0;
    // The window that shows the table; nullptr without one.
    TTableView* View = nullptr;
    bool HasUndo() const { return hasUndo_; }

    // Tells the view that the table changed.
    void Repaint() override;

private:
    explicit TTableForm(int32_t kind);
    bool AddColumns();
    Extended& SumEntry(TTableColumn& c);
    TNumberFormat CellFormat(const TTableColumn& c) const;
    std::string UncertaintyText(const TTableColumn& c, int32_t row, Extended value) const;

    int32_t kind_ = 0;
    int32_t gridRows_ = 0;
    int32_t gridCols_ = 0;
    std::vector<TTableColumn> undoColumns_;
    bool hasUndo_ = false;
    int32_t undoRows_ = -1, undoCols_ = -1, undoGridRows_ = -1, undoGridCols_ = -1;
};

// Whether a table of rows data rows and cols columns fits in memory (the counts in 64
// bits, checked before anything is allocated).
bool TableStorageFits(int64_t rows, int64_t cols);

// The open table of a kind as a TTableForm; nullptr when none.
TTableForm* TableFormOf(int32_t kind);

}  // namespace qel
