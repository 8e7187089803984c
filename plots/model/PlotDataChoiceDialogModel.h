// The "Modify Automatic Plot Data" dialog apart from its widgets: the table, rows,
// Integral-table run and X and Y columns one plot line is drawn from. It opens on the
// line's own choice and checks the chosen columns for blank cells before it closes,
// never reading past the rows of the table chosen last.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "plots/model/NewPlotCurves.h"

namespace qel {

inline constexpr const char* PlotDataChoiceCaption = "Modify Automatic Plot Data";

class TPlotDataChoiceDialogModel {
public:
    // The line's table, rows, run and X and Y sources.
    TPlotDataChoiceDialogModel(int32_t tableKind, int32_t firstRow, int32_t lastRow, int32_t run, int32_t xSource,
                    int32_t ySource);

    // Whether the table of kind 1..4 has a window to choose.
    static bool TableOffered(int32_t tableKind);
    int32_t TableKind() const { return tableKind_; }
    // Another table: rows 1 to its row count, both lists refilled, first entries chosen.
    void ChooseTable(int32_t tableKind);
    const std::vector<TPlotColumn>& Columns() const { return columns_; }
    std::vector<std::string> ListNames() const;
    // The rows shown and chosen; the last row is kept within the chosen table.
    int32_t FirstRow = 1;
    int32_t LastRow = 1;
    int32_t Run = 0;
    // 0-based list positions, -1 when the list is empty.
    int32_t XIndex = -1;
    int32_t YIndex = -1;
    // The table's row count (0 when it has no window).
    int32_t TableRowCount() const;
    bool RunShown() const { return tableKind_ == PlotTableIntegral; }

    // OK: the first blank cell of the chosen X, then Y column within the chosen rows
    // (Row 0 when there is none), with the text message 429 shows; Missing when a
    // Parametric column is not there.
    struct TCheck {
        int32_t Row = 0;
        std::string Param;   // "%%1": row, " for ", name, ".  Continue?"
        bool Missing = false;
        std::string MissingText;
    };
    TCheck Check() const;
    // The chosen sources and names, read after OK.
    int16_t XSource() const;
    int16_t YSource() const;
    std::string XName() const;
    std::string YName() const;

private:
    int32_t Select(int32_t source, bool lastWhenNone) const;
    int32_t tableKind_;
    std::vector<TPlotColumn> columns_;
};

}  // namespace qel
