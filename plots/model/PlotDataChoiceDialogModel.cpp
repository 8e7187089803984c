/*
 * Holds the choice of table, rows and X and Y columns for one plot line. The constructor and
 * ChooseTable load the column list of a table, and XIndex and YIndex are positions in that list.
 * Select turns a stored source into such a position, and XSource and YSource turn it back. The
 * rows and positions are public and can be changed at any time, so Check and the getters test them
 * again before reading a column.
 */
#include "plots/model/PlotDataChoiceDialogModel.h"

#include <algorithm>
#include "core/model/TableWindows.h"

namespace qel {

TPlotDataChoiceDialogModel::TPlotDataChoiceDialogModel(int32_t tableKind, int32_t firstRow, int32_t lastRow, int32_t run, int32_t xSource,
                                 int32_t ySource)
    : Run(run), tableKind_(std::clamp(tableKind, 1, 4)) {
    // The list must be loaded before the two Select calls below, which search it.
    columns_ = PlotColumnsOfTable(tableKind_);
    const int32_t rows = TableRowCount();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a table without rows gives row 1 for both.
    FirstRow = std::clamp(firstRow, 1, std::max(1, rows));
    LastRow = std::clamp(lastRow, 1, std::max(1, rows));
    // Parametric and Integral lines name their variable; Lookup and Arrays lines their
    // column number.
    XIndex = Select(xSource, tableKind_ == PlotTableIntegral);
    YIndex = Select(ySource, tableKind_ == PlotTableIntegral);
}

bool TPlotDataChoiceDialogModel::TableOffered(int32_t tableKind) { return TableWindowOf(tableKind) != nullptr; }

int32_t TPlotDataChoiceDialogModel::Select(int32_t source, bool lastWhenNone) const {
    if (columns_.empty()) return -1;
    const auto n = static_cast<int32_t>(columns_.size());
    // For these tables the source is a 1-based column number: 3 selects position 2, and a number
    // outside the list falls back to the first column. The other tables are searched for a
    // matching Source, and only an Integral line falls back to the last column.
    if (tableKind_ == PlotTableLookup || tableKind_ == PlotTableArrays)
        return source >= 1 && source <= n ? source - 1 : 0;
    for (int32_t i = 0; i < n; ++i)
        if (columns_[static_cast<std::size_t>(i)].Source == source) return i;
    return lastWhenNone ? n - 1 : 0;
}

int32_t TPlotDataChoiceDialogModel::TableRowCount() const {
    // The row count is read only for a table that has a window.
    if (!TableWindowOf(tableKind_)) return 0;
    return std::max(0, TableRows[static_cast<std::size_t>(tableKind_)]);
}

void TPlotDataChoiceDialogModel::ChooseTable(int32_t tableKind) {
    tableKind_ = std::clamp(tableKind, 1, 4);
    columns_ = PlotColumnsOfTable(tableKind_);
    // The rows and columns start over because the earlier ones belonged to another table; Run is
    // kept.
    FirstRow = 1;
    LastRow = std::max(1, TableRowCount());
    XIndex = columns_.empty() ? -1 : 0;
    YIndex = columns_.empty() ? -1 : 0;
}

std::vector<std::string> TPlotDataChoiceDialogModel::ListNames() const {
    std::vector<std::string> names;
    for (const TPlotColumn& c : columns_) names.push_back(c.Name);
    return names;
}

TPlotDataChoiceDialogModel::TCheck TPlotDataChoiceDialogModel::Check() const {
    TCheck check;
    for (int32_t axis = 0; axis < 2; ++axis) {
        const int32_t index = axis == 0 ? XIndex : YIndex;
        // Only a Parametric line reports a missing column. For the other tables that axis is
        // skipped and the other one is still checked.
        if (index < 0 || static_cast<std::size_t>(index) >= columns_.size()) {
            if (tableKind_ == PlotTableParametric) {
                check.Missing = true;
                check.MissingText = axis == 0 ? "Missing data" : "Missing data for ";
                return check;
            }
            continue;
        }
        const TPlotColumn& c = columns_[static_cast<std::size_t>(index)];
        // Only the rows the chosen table has: a range proposed for another table may
        // reach further.
        const int32_t last = std::min({LastRow, TableRowCount(), static_cast<int32_t>(c.Values.size()) - 1});
        // Row numbers index Values directly, so the last usable row is its size less one. With
        // LastRow 50, 20 table rows and 16 values, the check ends at row 15; with no values the
        // limit is -1 and the loop does not run.
        for (int32_t r = std::max(1, FirstRow); r <= last; ++r) {
            if (c.Values[static_cast<std::size_t>(r)] != BlankValue) continue;
            check.Row = r;
            // Row 7 of a column named T gives "7 for T.  Continue?". The cut at 120 characters
            // bounds the text for long names.
            check.Param = (std::to_string(r) + " for " + c.Name + ".  Continue?").substr(0, 120);
            return check;
        }
    }
    return check;
}

int16_t TPlotDataChoiceDialogModel::XSource() const {
    // The sign is tested before the cast, which would turn -1 into a huge position. Without a
    // valid choice the source is 0.
    return XIndex >= 0 && static_cast<std::size_t>(XIndex) < columns_.size() ? columns_[static_cast<std::size_t>(XIndex)].Source : 0;
}

int16_t TPlotDataChoiceDialogModel::YSource() const {
    return YIndex >= 0 && static_cast<std::size_t>(YIndex) < columns_.size() ? columns_[static_cast<std::size_t>(YIndex)].Source : 0;
}

std::string TPlotDataChoiceDialogModel::XName() const {
    // The name is cut to the 30 characters that the stored curve record has room for.
    return XIndex >= 0 && static_cast<std::size_t>(XIndex) < columns_.size()
               ? columns_[static_cast<std::size_t>(XIndex)].Name.substr(0, PlotAxisNameChars)
               : std::string();
}

std::string TPlotDataChoiceDialogModel::YName() const {
    return YIndex >= 0 && static_cast<std::size_t>(YIndex) < columns_.size()
               ? columns_[static_cast<std::size_t>(YIndex)].Name.substr(0, PlotAxisNameChars)
               : std::string();
}

}  // namespace qel
