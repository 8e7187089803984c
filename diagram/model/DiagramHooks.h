// What the program's start-up installs for the diagram: the reset of File New, the
// inputs the compile driver fixes while the main diagram window is shown, and the
// diagram window's part in every calculation, which its window installs when made.
#pragma once
#include <functional>

namespace qel::diagram {

struct TDiagramWindowHooks {
    // Commits the value being typed in the main diagram; false when it was refused.
    std::function<bool()> CommitInputs;
    // Repaints every diagram window (after a calculation, outputs change).
    std::function<void()> Repaint;
    // The Calculate button: the main window's Solve.
    std::function<void()> Calculate;
    // The automatic update of outputs after a drop-down switched inputs and outputs.
    std::function<void()> UpdateOutputs;
    // Brings the main diagram window to the front (a solve started from it shows its
    // outputs there instead of in the Solution window).
    std::function<void()> BringToFront;
};
extern TDiagramWindowHooks DiagramWindowHooks;

// True when nothing is being typed or the value was accepted.
bool CommitDiagramInputs();
void RepaintDiagramWindows();
// True while the active child window is the diagram and it has an input or output.
bool DiagramShowsResults();
// True while the main diagram window is shown: the compile driver takes its inputs.
bool DiagramWindowShown();

void InstallDiagramHooks();

}  // namespace qel::diagram
