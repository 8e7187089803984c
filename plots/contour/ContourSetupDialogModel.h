// The Contour Plot dialog apart from any widget: the table and its columns for X, Y
// and Z (three columns, or a block of the table read as a grid), the scale
// proposals, the contour levels, lines or bands, resolution and smoothing, and OK,
// which checks the entries and draws the plot. The settings it remembers last while
// the program runs.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "plots/contour/ContourPlotRun.h"
#include "plots/model/NewPlotCurves.h"

namespace qel {

extern int32_t ContourSmoothing;   // 0 to 5
extern int32_t ContourResolution;  // 12 to 32
extern uint8_t ContourTableMode;   // 1: 2-D table data at the last plot
extern uint8_t ContourBands;       // 1: colour bands, set at once by the buttons
extern uint8_t ContourLabels;
void ResetContourSettings();

// Entries a refusal points at.
enum TContourEntry : int32_t {
    ceNone = 0, ceXMin, ceXMax, ceXInterval, ceYMin, ceYMax, ceYInterval, ceZMin, ceZMax, ceZInterval,
    ceFirstRow, ceLastRow, ceColumns, ceFirstColumn, ceLastColumn
};

class TContourSetupDialogModel {
public:
    // Opening: the first table that exists, its columns and rows, the proposals.
    void Activate();
    void ChooseTable(int32_t kind);
    void ChooseColumn(int32_t axis, int32_t listIndex, bool keepLimits = false);
    void SetLog(int32_t axis, bool log);
    void SetBands(bool bands);
    // "3-column data" or "2-D table data": a block of the table whose columns are
    // spread over the X axis and whose rows over the Y axis. keepLimits (Ctrl held)
    // keeps the contour variable's limits.
    void SetTableMode(bool twoD, bool keepLimits = false);
    // The label format of axis 1 or 2: 'A' automatic, 'F' fixed, 'E' exponential.
    void SetStyle(int32_t axis, char letter);
    // The proposal of axis 1 X, 2 Y, 3 Z from its column's data.
    void Propose(int32_t axis);

    // OK: false with BadEntry set (or a message shown) when the dialog stays open.
    TContourOutcome Ok(const TContourProgress& progress = {});
    TContourEntry BadEntry = ceNone;

    std::array<bool, 5> TableExists{};
    int32_t TableKind = 1;
    std::vector<std::string> Names;
    std::array<int32_t, 4> Column{0, 0, 1, 2};   // list index per axis 1..3
    std::array<bool, 3> Log{};                   // axis 1, 2
    std::array<std::string, 4> Min, Max, Interval;
    std::array<int32_t, 3> Digits{0, 3, 3};
    std::array<char, 3> Style{' ', 'A', 'A'};    // axis 1, 2
    std::array<bool, 3> Grid{};                  // axis 1, 2: grid lines
    // Shown rows (the Arrays table shows its first index on row 1).
    std::string FirstRow = "1", LastRow = "1";
    int32_t RowOffset = 0;                       // table row minus shown row
    bool TableMode2D = false;
    std::string FirstColumn = "1", LastColumn = "1";
    bool Bands = false;
    bool Labels = true;
    int32_t Resolution = 15;
    int32_t Smoothing = 1;

private:
    void SetRows();
    // The limits of axis 1 or 2 of 2-D table data: 1 to the count of columns or rows.
    void ProposeCount(int32_t axis, int32_t count);
    std::vector<TPlotColumn> columns_;
    int32_t rows_ = 0;
};

}  // namespace qel
