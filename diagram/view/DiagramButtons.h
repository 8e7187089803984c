// The diagram's buttons without a display: their widths, what the Calculate button
// runs, the Print button that goes and comes back where it stood, and what a press on
// a plot, link, Help or navigation button does in run mode. The program's windows and
// commands are reached through the hooks its start-up installs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel {
class TPrintJob;
}  // namespace qel

namespace qel::diagram {

// Glyphs take this much more room than the caption alone.
inline constexpr int32_t ButtonGlyphWidth = 20;
inline constexpr int32_t ButtonHeight = 25;
// Calculate button actions (its Tag).
inline constexpr int16_t CalcSolve = 0, CalcSolveTable = 1, CalcMinMax = 2, CalcMinMaxTable = 3;
// Link kinds.
inline constexpr int32_t LinkProgram = 1, LinkModelFile = 2, LinkDistributable = 3, LinkChildWindow = 4, LinkMacro = 5;

// The width of a button for a caption: the caption and four blanks measured in the
// buttons' font (textWidth), and the glyph's room when it has one.
int32_t SizeButtonCaption(const std::string& caption, bool glyphEmpty,
                          const std::function<int32_t(const std::string&)>& textWidth);

// What the Calculate button runs.
enum class CalcRoute : uint8_t { Solve, SolveTable, MinMax, MinMaxTable, SolveTableDirect, MinMaxTableDirect };
struct TCalcPlan {
    CalcRoute Route = CalcRoute::Solve;
    bool FromDiagram = false;  // confirmations skipped while it runs
    bool operator==(const TCalcPlan&) const = default;
};
// "Skip confirmations" runs a table directly only when there is a Parametric table;
// without one the table command runs and reports that one is needed.
TCalcPlan PlanCalculation(int16_t action, bool skipConfirmations, bool hasParametricTable);

// The tool bar's Print button on window w: removes the window's Print button,
// remembering where it stood and its caption, or makes one with the remembered caption
// where the old one stood (pulled inside a client area of clientWidth x clientHeight,
// 25 units from the right and 15 from the bottom), else at (10, 10). True when a
// button was made.
bool TogglePrintButton(TDiagramModel& diagram, int32_t window, int32_t clientWidth, int32_t clientHeight,
                       int32_t buttonWidth);

// The window a child window's "up one level" button goes to: the host of its hot
// area (0 for the main window or when the area is not found).
int32_t UpLevelWindow(const TDiagramModel& diagram, int32_t window);

// The program's part in the buttons' actions (installed at start-up).
struct TDiagramButtonHooks {
    std::function<void(int16_t action, bool skipConfirmations)> Calculate;
    std::function<bool(int32_t plot)> PlotHasCurves;
    // Shows plot window plot with a button back to diagram window returnWindow.
    std::function<void(int32_t plot, int32_t returnWindow)> ShowPlot;
    // Opens a model file once the current document may be left.
    std::function<void(const std::string& path)> OpenModel;
    std::function<void(int32_t model)> OpenDistributableModel;
    std::function<void(const std::string& file, const std::vector<std::string>& parameters)> PlayMacro;
    std::function<void(const std::string& file, const std::string& subject)> ShowHelp;
    // Asks once per document, starts the program from its words (no shell) and waits
    // for it, the user free to stop waiting. False when it did not start.
    std::function<bool(const std::vector<std::string>& words, const std::string& line)> RunProgram;
    std::function<void(int32_t window)> ShowWindow;   // shows and raises a diagram window
    std::function<void(int32_t window)> HideWindow;
    std::function<void(int32_t window)> PrintWindow;  // the Print button's job
    std::function<void()> SaveInputs;
    std::function<void()> LoadInputs;
    // The client area of diagram window n, for printing and copying it.
    std::function<TIntRect(int32_t window)> ClientArea;
};
extern TDiagramButtonHooks DiagramButtonHooks;

// Run-mode presses. Each reports its own failures (messages 374, 611, 625, 635, 16).
void PressCalculate(const TDiagramWindow& window);
void PressHelp(const TDiagramWindow& window, const std::string& subject);
void PressPlotButton(const TDiagramModel& diagram, const TPlotButton& button);
void PressLinkButton(const TDiagramModel& diagram, const TPlotButton& button);
// The main window's button and "up one level" of child window w.
void GoToMainWindow(int32_t window);
void GoUpOneLevel(const TDiagramModel& diagram, int32_t window);

// The Print command's diagram: the chosen windows (the main window unless another
// choice was made) from the current line of the open job, each after the first on a
// new page.
void PrintDiagramForJob(TPrintJob& job);

// A macro link's parameters as the macro gets them: a piece that begins with a letter
// and names a variable of the main program becomes its value in its display format.
std::vector<std::string> MacroParameters(const std::vector<std::string>& pieces);

}  // namespace qel::diagram
