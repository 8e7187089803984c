// The Parametric table's grid with 100,000 runs of 10 columns: the cells filled as
// Solve Table fills them, the grid scrolled to the last run and repainted (only the
// cells in view are drawn), and the whole table copied to the clipboard. Prints each
// step's processor time (best of 3) and the cells each repaint drew.
#include <QApplication>
#include <QMdiArea>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/BenchTimer.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"
#include "tables/OpenTables.h"
#include "tables/TableClipboard.h"
#include "tables/ui/TableGridWidget.h"
#include "tables/ui/TableWindow.h"

namespace {

// The table size decides every figure printed: 100,000 runs of 10 columns make 1,000,000 cells in
// one fill.
constexpr int32_t Runs = 100000;
constexpr int32_t Columns = 10;

// Runs f three times and keeps the shortest time, which is the one least disturbed by other work.
// Whatever f changes outside itself is changed three times, so a caller that reads such a value
// afterwards sees the last round's.
template <class F>
double BestOf3(F f) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double start = qel::BenchCpuSeconds();
        f();
        best = std::min(best, qel::BenchCpuSeconds() - start);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qel;
    // The platform has to be chosen before QApplication is constructed, because Qt loads its
    // platform plugin there. A value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::HeadlessPlatform headless;
    headless.quiet = true;
    HeadlessSession session;
    if (!session.Start(headless.AsServices(), true)) {
        std::fprintf(stderr, "table_grid_bench: start-up failed (QEL.DFT beside the program?)\n");
        return 1;
    }
    // Binds the table's columns to ten new variables, X1 to X10, in column order. This and the row
    // and column counts are in place before TTableForm::Create runs.
    ParametricColumnVars.clear();
    for (int32_t c = 1; c <= Columns; ++c) ParametricColumnVars.push_back(static_cast<int16_t>(AddVariable("X" + std::to_string(c))));
    TableRows[ParametricTableKind] = Runs;
    TableCols[ParametricTableKind] = Columns;
    FirstRun = 1;
    LastRun = Runs;
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    InstallTableWindows(&area);
    TTableForm* table = KeepTableForm(TTableForm::Create(ParametricTableKind));
    TableWindow* window = TableWindowOfKind(ParametricTableKind);
    if (!table || !window) return 1;
    window->Show();
    window->FitToGrid();
    // Handles the events left over from showing and fitting the window, so that they do not fall
    // into the first timed step.
    QApplication::processEvents();

    int32_t round = 0;
    const double fill = BestOf3([&] {
        // Other values each round: a cell set to the value it holds is no change.
        ++round;
        // In round 1 the cell at run 2, column 3 gets 1 + 3 + 1 = 5, and in round 2 it gets 6.
        for (int32_t r = 1; r <= Runs; ++r)
            for (int32_t c = 1; c <= Columns; ++c) table->SetmyCell(-1, r, c, r * 0.5L + c + round, 0);
        for (int32_t c = 1; c <= Columns; ++c) table->FillSumAvg(c);
    });
    TableGridWidget* grid = window->Grid();
    // repaint() draws at once, where update() would leave the drawing to the event loop, outside
    // the measured time.
    const double first = BestOf3([&] { grid->viewport()->repaint(); });
    const int64_t firstCells = grid->CellsPainted();
    const double scroll = BestOf3([&] {
        // Goes back to the first cell so that the rounds cover the same distance; without it
        // rounds two and three would start at the end.
        window->Model()->SelectCell(1, 1);
        window->Model()->MoveBy(0, Runs);
        grid->Refresh();
        grid->viewport()->repaint();
    });
    const double last = BestOf3([&] { grid->viewport()->repaint(); });
    const int64_t lastCells = grid->CellsPainted();
    std::size_t copied = 0;
    const double copy = BestOf3([&] {
        window->Model()->SelectAll();
        CopyTable(*table, window->Model()->Grid(), false);
        // Reading the text back is part of the measured time. A clipboard without text counts as 0
        // bytes.
        copied = platform::ClipboardText().GetText().value_or("").size();
    });
    std::printf("table_grid_bench: %d runs x %d columns\n", Runs, Columns);
    std::printf("  fill (SetmyCell as Solve Table writes, sums): %.3f s\n", fill);
    std::printf("  repaint at the top: %.2f ms, %lld cells drawn\n", first * 1000, static_cast<long long>(firstCells));
    std::printf("  move to the last run and repaint: %.2f ms\n", scroll * 1000);
    std::printf("  repaint at the end: %.2f ms, %lld cells drawn (first row shown %d)\n", last * 1000,
                static_cast<long long>(lastCells), window->Model()->Grid().TopRow);
    std::printf("  copy all to the clipboard: %.3f s, %zu bytes\n", copy, copied);
    // Takes the table windows down while the QMdiArea still exists and before the forms are freed.
    InstallTableWindows(nullptr);
    FreeTableForms();
    return 0;
}
