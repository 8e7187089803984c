// "Alter Values" on one column of the Parametric or Lookup table without its
// display: the rows and values the dialog proposes, and on OK the rows cleared or
// filled with a series from a first value by a last value, an increment or a
// multiplier. In the Parametric table the results of every altered run are blanked,
// the sum follows and the change is recorded as a macro line.
#pragma once
#include <cstdint>
#include <string>
#include "tables/TableForm.h"
#include "tables/TableGrid.h"

namespace qel {

// The second value of a series: its last value, the step, or the factor.
enum TSeriesMode : uint8_t { SeriesLastValue = 0, SeriesIncrement = 1, SeriesMultiplier = 2 };

// The value of each row first..last: from first by step (or by factor) where the
// second value is the last one, the step or the factor. The series is built by
// repeated addition or multiplication; one row gets the first value.
template <class Fn>
void FillSeries(int32_t firstRow, int32_t lastRow, Extended first, Extended second, TSeriesMode mode, Fn set) {
    Extended step = second;
    if (mode == SeriesLastValue) step = lastRow > firstRow ? (second - first) / (lastRow - firstRow) : second - first;
    Extended v = first;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        set(row, v);
        v = mode == SeriesMultiplier ? v * second : v + step;
    }
}

// Which entry OK refused (its text selected, the focus on it, the error sound).
enum class TAlterEntry { None, FirstRow, LastRow, FirstValue, SecondValue, Column };

class TColumnAlterDialogModel {
public:
    // fromIcon: the header's icon (the undo copy is made); otherwise the cell popup.
    // Either way the pending edit is committed first.
    TColumnAlterDialogModel(TTableForm& table, int32_t column, const TGridRect& selection, bool fromIcon);

    // The column's name + ":  Column " + its number.
    std::string Caption() const;
    std::string UnitsText;
    std::string FirstRowText, LastRowText, FirstValueText, SecondText;
    bool ClearValues = false;
    TSeriesMode Mode() const { return mode_; }
    // A new mode shows the second value that the column's rows give for it.
    void SetMode(TSeriesMode mode);
    // OK: the change applied, or the entry refused (nothing changed).
    TAlterEntry Apply();

private:
    Extended Cell(int32_t row) const;
    std::string SecondFor(TSeriesMode mode) const;

    TTableForm& table_;
    int32_t column_;
    int32_t sumRowShown_ = 0;
    int32_t lastValueRow_ = 1;
    TSeriesMode mode_ = SeriesLastValue;
};

// The macro line of a Parametric Alter Values, for instance
// "AlterValues  T  Rows=1..10  First=20 Inc=5".
std::string AlterValuesMacroLine(const std::string& variable, int32_t first, int32_t last, const std::string& firstText,
                                 TSeriesMode mode, const std::string& secondText);

}  // namespace qel
