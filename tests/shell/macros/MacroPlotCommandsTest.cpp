// The plot commands of macros: NEWPLOT and OVERLAYPLOT make lines from table columns
// with the limits plot setup would propose, refuse windows, tables, columns and rows
// that are not there with their messages, DELETEPLOT empties a window, the lines plot
// setup records replay to the same lines, and a run without a display makes a plot
// and saves it in the document.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "solver/CalculationGlobals.h"
#include "core/errors/MessageTable.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "plots/model/NewPlotCurves.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/model/ModifyAxisDialogModel.h"
#include "plots/model/ModifyPlotDialogModel.h"
#include "platform/WordProcessor.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/macros/HeadlessMacro.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"
#include "support/MacroLineRecorder.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// Y runs 1 to 6, x = 2 y and z = y y solved in each run.
constexpr const char* SquareModel = "x = 2*y\r\nz = y*y\r\n";
// Gives six rows with the columns in the order y, x, z: ALTERVAL puts r in row r and SOLVETABLE
// fills the rest, so row 4 holds 4, 8, 16. The order matters, since ALTERVAL and SOLVETABLE are
// both refused while there is no Parametric table.
const std::vector<std::string> SolvedRuns = {"NEWTABLE 6 Y X Z", "ALTERVAL Y FIRST=1 INC=1", "SOLVETABLE"};

// Runs real macro files against the shared model, table and plot windows. Commands go through
// host_, which hands document commands such as OPEN to documents_, which works on windows_. What a
// Run leaves behind stays for the next Run of the same test, and many tests build on that.
class MacroPlotCommandsTest : public test::SolvedTextTest {
protected:
    // The base comes first. The plot windows must exist before a test asks for PlotWindow(n), and
    // documents_ before host_ is given its raw pointer.
    void SetUp() override {
        SolvedTextTest::SetUp();
        CreatePlotWindows(Preferences);
        folder_ = test::MakeTempFolder();
        host_ = std::make_unique<MacroHost>(editor_);
        documents_ = std::make_unique<MacroDocumentFiles>(windows_);
        host_->SetDocuments(documents_.get());
        // Binary mode keeps the CR LF pairs as written. The temporary stream closes at the end of
        // the statement, so the file is complete before a macro opens it.
        std::ofstream(Path("square.txt"), std::ios::binary) << SquareModel;
    }
    void TearDown() override {
        // host_ was built on the base's editor_, so it goes before the base is torn down.
        // MacroExecuting is a global that a run can leave set, and the next test must start from
        // 0.
        host_.reset();
        MacroExecuting = 0;
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // Runs the lines as a macro file after opening the model and solving its table.
    TMacroOutcome Run(const std::vector<std::string>& lines, bool solveFirst = true) {
        std::vector<std::string> all;
        // With solveFirst false the lines work on the model, table and plots an earlier Run left.
        // With true the model is opened again and the table made anew, so cells changed by an
        // earlier Run do not carry over.
        if (solveFirst) {
            all.push_back("OPEN " + Path("square.txt"));
            all.insert(all.end(), SolvedRuns.begin(), SolvedRuns.end());
        }
        all.insert(all.end(), lines.begin(), lines.end());
        std::string text;
        for (const std::string& l : all) text += l + "\r\n";
        // Opening the stream truncates the file, so each Run replaces the script of the one
        // before.
        std::ofstream(Path("RUN.VUV"), std::ios::binary) << text;
        TMacroRequest request;
        request.name = Path("RUN.VUV");
        request.logPath = Path("QELMacro.log");
        return RunMacro(*host_, request);
    }
    // Reads in binary so that the CR LF ends stay in the text and tests can match them. A log that
    // is missing gives an empty string.
    std::string Log() const {
        std::ifstream in(Path("QELMacro.log"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Builds the expected text from the program's own message table: the first %%1 becomes p1 and
    // the first %%2 becomes p2. The 3 in the replace is the length of a mark. A message without a
    // mark is left alone, so p2 may be omitted for messages with one parameter. Message(372, "W",
    // "Parametric") thus begins "W is not in the Parametric table."
    static std::string Message(int32_t id, const std::string& p1, const std::string& p2 = {}) {
        std::string text = FindMessage(id);
        for (const auto& [mark, value] : {std::pair{std::string("%%1"), p1}, std::pair{std::string("%%2"), p2}})
            if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, 3, value);
        return text;
    }
    // Entry n - 1 belongs to window n, as windows are numbered from 1. Comparing the whole vector
    // also shows that no other window gained or lost a line.
    static std::vector<std::size_t> CurveCounts() {
        std::vector<std::size_t> counts;
        for (int32_t n = 1; n <= PlotWindowCount; ++n) counts.push_back(PlotWindow(n)->Curves.size());
        return counts;
    }

    std::string folder_;
    // Must stay declared before documents_ and host_: members are destroyed in reverse order, and
    // documents_ is built on windows_ while host_ is given the address of documents_.
    HeadlessFileWindows windows_;
    std::unique_ptr<MacroDocumentFiles> documents_;
    std::unique_ptr<MacroHost> host_;
};

TEST_F(MacroPlotCommandsTest, NewPlotPlotsEveryRunWithTheProposedLimitsInTheFirstEmptyWindow) {
    // The first X and Y are the axis words, what follows each is a column name. The first line
    // therefore plots x against y and the second z against y, the second also showing that mixed
    // case and = signs are taken.
    const TMacroOutcome outcome = Run({"NEWPLOT TABLE PAR X y Y x", "NewXYPlot Table=PAR X=Y Y=Z 2..4 Line=2 Symbol=3 Color=Red"});
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    const TPlotCurve& c = PlotWindow(1)->Curves.at(0);
    EXPECT_EQ(c.XData, (std::vector<Extended>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.YData, (std::vector<Extended>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(c.FirstRow, 1);
    EXPECT_EQ(c.LastRow, 6);
    EXPECT_EQ(c.TableKind, PlotTableParametric);
    EXPECT_EQ(c.AxisName, (std::array<std::string, 2>{"y", "x"}));
    // Round limits around 1..6 and 2..12.
    EXPECT_LE(c.AxisMin[0], 1);
    EXPECT_GE(c.AxisMax[0], 6);
    EXPECT_LE(c.AxisMin[1], 2);
    EXPECT_GE(c.AxisMax[1], 12);
    // The limits are only required to enclose the data, so another choice of round numbers would
    // still pass; fewer than three intervals on the X axis would not.
    EXPECT_GE(c.Intervals[0], 3);
    EXPECT_EQ(c.LabelFormat, (std::array<uint8_t, 2>{FormatAutomatic, FormatAutomatic}));
    EXPECT_EQ(c.LabelDigits, (std::array<int16_t, 2>{3, 3}));
    // The second line: its own window, its rows and its style.
    const TPlotCurve& d = PlotWindow(2)->Curves.at(0);
    // Rows 2 to 4 have y = 2, 3, 4, so z = 4, 9, 16.
    EXPECT_EQ(d.YData, (std::vector<Extended>{4, 9, 16}));
    EXPECT_EQ(d.FirstRow, 2);
    EXPECT_EQ(d.LastRow, 4);
    EXPECT_EQ(d.LineStyle, 2);
    EXPECT_EQ(d.Symbol, 3);
    // The colour word Red is stored as the number 2.
    EXPECT_EQ(d.Color, 2);
    // The current window follows the plot made last.
    EXPECT_EQ(CurrentPlotWindow, 2);
    // A file run does not bring windows up; the log tells what was asked.
    EXPECT_FALSE(PlotWindow(1)->Shown());
    // The log echoes the words of the line under the name NEWXYPlot, although the line said
    // NEWPLOT. Only the first line can match here, as the second has Y=Z.
    EXPECT_NE(Log().find("NEWXYPlot   TABLE=PAR  X=y  Y=x"), std::string::npos) << Log();
}

// Rows the table has not, or a range that cannot be read, are refused: cut to the
// table's rows, the plot would hold other rows than the line named. The run stops
// there (the UNITS line after it does not run) and no window gets a line.
TEST_F(MacroPlotCommandsTest, RowsBeyondTheTableAreRefusedNotCut) {
    // Rows 3 to 6 count both ends: 6 - 3 + 1 = 4 points. This run also leaves the table and the
    // plot in window 1 that the overlays below are tried on.
    ASSERT_FALSE(Run({"NEWPLOT TABLE PAR X Y Y X 3..6"}).stopped);
    EXPECT_EQ(PlotWindow(1)->Curves.at(0).PointCount, 4);
    struct Case {
        const char* rows;
        const char* said;
    };
    // The ranges go wrong in different ways: an end past the table, a start before row 1, an end
    // before the start, a single row past the end (worded "row 7", not "rows 7 to 7") and an end
    // that is no number.
    for (const Case& c : {Case{"3..40", "The Parametric table has rows 1 to 6, not rows 3 to 40"},
                          Case{"0..2", "The Parametric table has rows 1 to 6, not rows 0 to 2"},
                          Case{"5..4", "The Parametric table has rows 1 to 6, not rows 5 to 4"},
                          Case{"7..7", "The Parametric table has rows 1 to 6, not row 7"},
                          Case{"2..x", "2..x is not a word of the OVERLAYPLOT command"}}) {
        const std::vector<std::size_t> counts = CurveCounts();
        const std::string line = std::string("OVERLAYPLOT 1 TABLE PAR X Y Y Z ") + c.rows;
        // UNITS F serves as a marker: had the run gone on after the refused line, UnitSystem would
        // be 1 below. Passing false keeps the table and the plot of the first run.
        const TMacroOutcome outcome = Run({line, "UNITS F"}, false);
        EXPECT_TRUE(outcome.stopped) << line;
        EXPECT_NE(outcome.errorText.find(c.said), std::string::npos) << line << ": " << outcome.errorText;
        EXPECT_NE(Log().find("*** Error *** " + outcome.errorText), std::string::npos) << Log();
        EXPECT_EQ(CurveCounts(), counts) << line;
        EXPECT_EQ(UnitSettings.UnitSystem, 0) << line;
    }
}

TEST_F(MacroPlotCommandsTest, OverlaysTakeThePlotsLimitsOnTheLeftAndTheirOwnOnANewRightAxis) {
    const TMacroOutcome outcome =
        Run({"NEWPLOT TABLE PAR X Y Y X", "OVERLAYPLOT 1 TABLE PAR X Y Y Z", "OVERLAYPLOT 1 TABLE PAR X Y Y Z COLOR Blue RIGHT"});
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    const auto& curves = PlotWindow(1)->Curves;
    ASSERT_EQ(curves.size(), 3u);
    const TPlotCurve& first = curves[0];
    EXPECT_EQ(curves[1].AxisSide, 1);
    // The left overlay takes the first line's scale unchanged, although z runs to 36 and x only to
    // 12: lines on one axis share its limits.
    EXPECT_EQ(curves[1].AxisMin, first.AxisMin);
    EXPECT_EQ(curves[1].AxisMax, first.AxisMax);
    EXPECT_EQ(curves[1].YData, (std::vector<Extended>{1, 4, 9, 16, 25, 36}));
    // On the right the limits enclose z up to 36, the X axis stays the plot's.
    EXPECT_EQ(curves[2].AxisSide, 2);
    EXPECT_EQ(curves[2].AxisMin[0], first.AxisMin[0]);
    EXPECT_EQ(curves[2].AxisMax[0], first.AxisMax[0]);
    EXPECT_GE(curves[2].AxisMax[1], 36);
    // Blue is stored as 1. Curve numbers count from 1, so the line at index 2 is number 3.
    EXPECT_EQ(curves[2].Color, 1);
    EXPECT_EQ(curves[2].CurveNumber, 3);
    EXPECT_EQ(CurveCounts(), (std::vector<std::size_t>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Each line fails with its message, stops the run and leaves the plots as they were.
TEST_F(MacroPlotCommandsTest, WindowsTablesColumnsAndRowsThatAreNotThereStopTheRunWithTheirMessage) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Window 11 is past the last one, while window 3 exists but holds no plot to lay a line over,
    // hence two different messages. PARAMS is taken as the Parametric table, and the empty message
    // marks it as the case that must run. LOOK, ARR and INT name tables known to the command,
    // unlike HEAT, but these runs make none of them.
    const Case cases[] = {
        {"OVERLAYPLOT 0 TABLE PAR X Y Y Z", Message(627, "0")},
        {"OVERLAYPLOT 11 TABLE PAR X Y Y Z", Message(627, "11")},
        {"OVERLAYPLOT two TABLE PAR X Y Y Z", Message(627, "two")},
        {"OVERLAYPLOT 3 TABLE PAR X Y Y Z", Message(628, "3")},
        {"NEWPLOT TABLE PARAMS X Y Y Z", ""},
        {"NEWPLOT TABLE HEAT X Y Y Z", Message(371, "HEAT")},
        {"NEWPLOT TABLE PAR X Y Y W", Message(372, "W", "Parametric")},
        {"NEWPLOT TABLE PAR X V Y Z", Message(372, "V", "Parametric")},
        {"NEWPLOT TABLE LOOK X A Y B", Message(373, "Lookup")},
        {"NEWPLOT TABLE ARR X A Y B", Message(373, "Arrays")},
        {"NEWPLOT TABLE INT X A Y B", Message(373, "Integral")},
        {"NEWPLOT TABLE PAR X Y 0..4 Y Z",
         "The Parametric table has rows 1 to 6, not rows 0 to 4; nothing was done: NEWPLOT TABLE PAR X Y 0..4 Y Z"},
        {"NEWPLOT TABLE PAR X Y 5..2 Y Z",
         "The Parametric table has rows 1 to 6, not rows 5 to 2; nothing was done: NEWPLOT TABLE PAR X Y 5..2 Y Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from exactly one line in window 1. Without the reset the plots of
        // earlier cases would pile up and the counts below would not hold.
        DisposeAllPlotWindows();
        ASSERT_FALSE(Run({"NEWPLOT TABLE PAR X Y Y X"}).stopped);
        // DELETEPLOT 1 is the marker here: if it ran after a refused line, window 1 would be empty
        // and its count 0 instead of 1.
        const TMacroOutcome outcome = Run({c.line, "DELETEPLOT 1"}, false);
        // For the accepted line the new plot and the DELETEPLOT both run, so the counts below do
        // not apply to it.
        if (c.message.empty()) {
            EXPECT_FALSE(outcome.stopped) << outcome.errorText;
            continue;
        }
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.errorText, c.message);
        EXPECT_EQ(CurveCounts(), (std::vector<std::size_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(MacroPlotCommandsTest, AMissingParametricColumnIsLoggedFirstAsNotInTheParametricTable) {
    const TMacroOutcome outcome = Run({"NEWPLOT TABLE PAR X Y Y W"});
    EXPECT_TRUE(outcome.stopped);
    const std::string log = Log();
    // The message stands in the log twice, first as a plain line and then after "*** Error ***".
    // If the plain line were missing, this would find the text inside the error line, and the next
    // search, starting there, would already be past the "*** Error ***" and fail.
    const std::size_t first = log.find("W is not in the Parametric table.\r\n");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("*** Error *** W is not in the Parametric table.", first), std::string::npos) << log;
}

TEST_F(MacroPlotCommandsTest, ABlankCellOrAPlotWithoutColumnsMakesNoLine) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    // The columns are y, x, z, so PARAMETRIC[4,2]= with nothing after the sign blanks x in row 4,
    // and the message names that row. The other two lines lack a Y column, or both columns.
    const Case cases[] = {
        {{"PARAMETRIC[4,2]=", "NEWPLOT TABLE PAR X Y Y X"}, Message(429, "4")},
        {{"NEWPLOT TABLE PAR X Y"}, "A plot needs an X and a Y column: NEWPLOT TABLE PAR X Y"},
        {{"NEWPLOT"}, "A plot needs an X and a Y column: NEWPLOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DisposeAllPlotWindows();
        // The table is made and solved again for each case, so the cell blanked by the first is
        // filled again for the next.
        const TMacroOutcome outcome = Run(c.lines);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.errorText, c.message);
        EXPECT_EQ(CurveCounts(), std::vector<std::size_t>(10, 0));
    }
}

TEST_F(MacroPlotCommandsTest, TheLookupTableIsPlottedByItsColumnTitles) {
    // No model is opened: the cells are set directly, first column 1 (1, 2, 4), then column 2 (10,
    // 20, 40).
    ASSERT_FALSE(Run({"NEWLOOK ROWS 3 COLS 2", "LOOKUP[1,1]=1", "LOOKUP[2,1]=2", "LOOKUP[3,1]=4", "LOOKUP[1,2]=10",
                      "LOOKUP[2,2]=20", "LOOKUP[3,2]=40"},
                     false)
                     .stopped);
    // The titles are read from the table instead of being written here, so the test does not
    // depend on what NEWLOOK calls its columns. An empty title would leave the NEWPLOT line below
    // without a column name.
    const std::string first = TableWindowOf(LookupTableKind)->ColumnName(1);
    const std::string second = TableWindowOf(LookupTableKind)->ColumnName(2);
    ASSERT_FALSE(first.empty());
    TMacroOutcome outcome = Run({"NEWPLOT TABLE LOOKUP X " + first + " Y " + second}, false);
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    const TPlotCurve& c = PlotWindow(1)->Curves.at(0);
    EXPECT_EQ(c.TableKind, PlotTableLookup);
    EXPECT_EQ(c.XData, (std::vector<Extended>{1, 2, 4}));
    EXPECT_EQ(c.YData, (std::vector<Extended>{10, 20, 40}));
    // The short form LOOK reaches the same table, and the message gives its full name.
    outcome = Run({"NEWPLOT TABLE LOOK X " + first + " Y nope"}, false);
    EXPECT_EQ(outcome.errorText, Message(372, "nope", "Lookup"));
}

TEST_F(MacroPlotCommandsTest, TenPlotsFillEveryWindowAndDeletePlotFreesOne) {
    // Each line takes the next empty window, so ten lines fill all ten.
    ASSERT_FALSE(Run(std::vector<std::string>(10, "NEWPLOT TABLE PAR X Y Y X")).stopped);
    EXPECT_EQ(CurveCounts(), std::vector<std::size_t>(10, 1));
    TMacroOutcome outcome = Run({"NEWPLOT TABLE PAR X Y Y Z"}, false);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.errorText, "All plot windows are allocated");
    EXPECT_EQ(CurveCounts(), std::vector<std::size_t>(10, 1));

    // What is no window number stops the run with its message and changes nothing.
    for (const std::string number : {"0", "11", "four", "2.5"}) {
        // The DeletePlot 1 after it would empty window 1 if the run went on. A number such as 2.5
        // is refused as a whole, not cut to 2.
        outcome = Run({"DELETEPLOT " + number, "DeletePlot 1"}, false);
        EXPECT_TRUE(outcome.stopped) << number;
        EXPECT_EQ(outcome.errorText, Message(627, number)) << number;
        EXPECT_EQ(CurveCounts(), std::vector<std::size_t>(10, 1)) << number;
    }

    // Window 4 is now the only empty one, so the new plot must land there. It plots z where the
    // ten before it plotted x, so the axis name tells the new plot from the old one.
    outcome = Run({"DeletePlot 4", "NEWPLOT TABLE PAR X Y Y Z"}, false);
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(PlotWindow(4)->Curves.at(0).AxisName[1], "z");
    EXPECT_EQ(CurrentPlotWindow, 4);
}

// The lines plot setup records, run again, make the same lines in the same windows.
TEST_F(MacroPlotCommandsTest, TheLinesThatPlotSetupRecordsReplayToTheSameLines) {
    // Only the model and the solved table are needed, so no lines are added.
    ASSERT_FALSE(Run({}).stopped);
    // The columns come in table order: columns[0] is y, columns[1] x and columns[2] z. The
    // requests below point into this vector, so it must stay unchanged until both are carried out.
    const std::vector<TPlotColumn> columns = PlotColumnsOfTable(PlotTableParametric);
    ASSERT_EQ(columns.size(), 3u);
    test::MacroLineRecorder recorder;
    // Started after the table is made, so that only the plot lines are recorded and a replay works
    // on the table that is still there.
    recorder.Start();
    // A new plot of X and Z against Y (automatic symbols and colours), then an overlay
    // of Z over rows 2 to 5 that goes on the right axis.
    TNewPlotRequest q;
    q.Window = 1;
    q.FirstRow = 1;
    q.LastRow = 6;
    q.X = &columns[0];
    q.Y = {&columns[1], &columns[2]};
    q.AutoSymbol = q.AutoColor = true;
    q.Template.AxisMin = {0, 0};
    q.Template.AxisMax = {6, 40};
    q.Template.Intervals = {6, 4};
    q.Template.LineStyle = 1;
    ASSERT_EQ(MakePlotCurves(q).CurvesMade, 2);
    // The copy keeps the window, the X column and the template; only what differs is set below.
    TNewPlotRequest overlay = q;
    overlay.Overlay = true;
    overlay.AutoSymbol = overlay.AutoColor = false;
    overlay.Y = {&columns[2]};
    overlay.FirstRow = 2;
    overlay.LastRow = 5;
    // No axis side is asked for. The Y limit of 100 against the plot's 40 is the one axis setting
    // that differs from q, and the line ends on side 2, as checked below.
    overlay.Template.AxisMax = {6, 100};
    overlay.Template.Color = 9;
    overlay.Template.Symbol = 7;
    ASSERT_EQ(MakePlotCurves(overlay).CurvesMade, 1);
    // Each line of the plot is recorded as a macro line of its own: two from the first request,
    // one from the overlay. The loop below relies on this when it takes lines[i] for curve i.
    ASSERT_EQ(recorder.lines.size(), 3u);
    // A copy, because the windows are emptied before the replay.
    const std::vector<TPlotCurve> made = PlotWindow(1)->Curves;
    ASSERT_EQ(made[2].AxisSide, 2);

    DisposeAllPlotWindows();
    const TMacroOutcome outcome = recorder.Replay(editor_, Path("replay.log"));
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    const std::vector<TPlotCurve>& replayed = PlotWindow(1)->Curves;
    ASSERT_EQ(replayed.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(recorder.lines[i]);
        const TPlotCurve& a = made[i];
        const TPlotCurve& b = replayed[i];
        EXPECT_EQ(b.XData, a.XData);
        EXPECT_EQ(b.YData, a.YData);
        EXPECT_EQ(b.PointCount, a.PointCount);
        EXPECT_EQ(b.FirstRow, a.FirstRow);
        EXPECT_EQ(b.LastRow, a.LastRow);
        EXPECT_EQ(b.Source, a.Source);
        EXPECT_EQ(b.AxisName, a.AxisName);
        EXPECT_EQ(b.TableKind, a.TableKind);
        EXPECT_EQ(b.CurveNumber, a.CurveNumber);
        EXPECT_EQ(b.AxisSide, a.AxisSide);
        EXPECT_EQ(b.LineStyle, a.LineStyle);
        EXPECT_EQ(b.Symbol, a.Symbol);
        EXPECT_EQ(b.Color, a.Color);
    }
    // Replayed from the Macro window, the plot comes up.
    EXPECT_TRUE(PlotWindow(1)->Shown());
}

TEST_F(MacroPlotCommandsTest, ModifyAxisRefusesWhatItCannotTakeAndLeavesThePlot) {
    ASSERT_FALSE(Run({"NEWPLOT TABLE PAR X Y Y X"}).stopped);
    // Copies of the curves here and of the settings below, so that a change made by a refused line
    // shows in the comparison.
    const std::vector<TPlotCurve> before = PlotWindow(1)->Curves;
    struct Case {
        const char* line;
        const char* message;
    };
    const TPlotSettings settings = PlotWindow(1)->Settings;
    // Each refused line stops the run (the UNITS line after it does not run), with the
    // reason and the line after "*** Error ***", and leaves the plot as it was.
    for (const Case& c : {Case{"MODIFYAX Z MIN 0", "Unrecognized AXIS=Z"}, Case{"MODIFYAX X PLOT 11", "Illegal PLOT=11"},
                          Case{"MODIFYAX X PLOT 4 MIN 0", "PLOT 4 is not defined"},
                          Case{"MODIFYAX X MIN abc", "Illegal MIN=abc"}, Case{"MODIFYAX X MAX 1e", "Illegal MAX=1e"},
                          Case{"MODIFYAX X MIN 0 MAX 10 INT 0", "Illegal INT=0"},
                          Case{"MODIFYAX X MIN 0 MAX 10 INT -2", "Illegal INT=-2"},
                          Case{"MODIFYAX Y MIN 5 MAX 1 INT 1", "Illegal MAX=1"},
                          Case{"MODIFYAX Y2 MIN 0", "Unrecognized AXIS=Y2"},
                          Case{"MODIFYAX X FORMAT Z3", "Z3 is not a word of the MODIFYAX command"},
                          Case{"MODIFYAX X FORMAT F12", "F12 is not a word of the MODIFYAX command"},
                          Case{"MODIFYAX X FORMAT Fx", "Fx is not a word of the MODIFYAX command"},
                          Case{"MODIFYAX X GRIDS MAYBE", "MAYBE is not a word of the MODIFYAX command"},
                          // Labels of 999 points would cover the page; of 0 or 3, vanish.
                          Case{"MODIFYAX X SIZE 999", "Illegal SIZE=999 (4 to 128 points)"},
                          Case{"MODIFYAX Y SIZE 129", "Illegal SIZE=129 (4 to 128 points)"},
                          Case{"MODIFYAX X SIZE 3", "Illegal SIZE=3 (4 to 128 points)"},
                          Case{"MODIFYAX X SIZE 0", "Illegal SIZE=0 (4 to 128 points)"},
                          Case{"MODIFYPLOT 1 WIDTH ten", "Unrecognized Width ten"},
                          Case{"MODIFYPLOT 1 HEIGHT 0.1 IN", "Unrecognized Height 0.1"},
                          Case{"MODIFYPLOT 1 WIDTH 400 IN", "Unrecognized Width 400"},
                          Case{"MODIFYPLOT 7 WIDTH 3 IN", "PLOT 7 is not defined"}}) {
        // The cases cover bad names, numbers and ranges. Window 11 cannot exist and is illegal,
        // while windows 4 and 7 exist but hold no plot. With MIN 5 MAX 1 the maximum is the value
        // that is named.
        const TMacroOutcome outcome = Run({c.line, "UNITS F"}, false);
        EXPECT_TRUE(outcome.stopped) << c.line;
        EXPECT_NE(outcome.errorText.find(c.message), std::string::npos) << c.line << ": " << outcome.errorText;
        EXPECT_NE(outcome.errorText.find(c.line), std::string::npos) << c.line << ": " << outcome.errorText;
        EXPECT_NE(Log().find("*** Error *** " + outcome.errorText), std::string::npos) << c.line << "\n" << Log();
        EXPECT_EQ(UnitSettings.UnitSystem, 0) << c.line;
        // Comparing whole curves catches a line applied in part: in "MIN 0 MAX 10 INT 0" the first
        // two values are good and must still not be set.
        EXPECT_EQ(PlotWindow(1)->Curves, before) << c.line;
        // The plot area and the axis text size are what MODIFYPLOT and the SIZE word would change;
        // neither is held in the curves.
        EXPECT_EQ(PlotWindow(1)->Settings.PlotArea, settings.PlotArea) << c.line;
        EXPECT_EQ(PlotWindow(1)->Settings.AxisTextSize, settings.AxisTextSize) << c.line;
    }
}

TEST_F(MacroPlotCommandsTest, ModifyAxisChangesTheLeftLinesOnlyAndReadsLogTicksAfterLog) {
    ASSERT_FALSE(Run({"NEWPLOT TABLE PAR X Y Y X", "OVERLAYPLOT 1 TABLE PAR X Y Y Z RIGHT"}).stopped);
    const TPlotCurve right = PlotWindow(1)->Curves.at(1);
    ASSERT_EQ(right.AxisSide, 2);
    TMacroOutcome outcome = Run({"MODIFYAX Y MIN 0 MAX 100 INT 20"}, false);
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    // Refers into the window's own curves, so the checks after later runs see the new values. It
    // holds only while no line is added to or removed from the window.
    const TPlotCurve& left = PlotWindow(1)->Curves.at(0);
    EXPECT_EQ(left.AxisMin[1], 0);
    EXPECT_EQ(left.AxisMax[1], 100);
    // The step is turned into a count of intervals: (100 - 0) / 20 = 5.
    EXPECT_EQ(left.Intervals[1], 5);
    // The line on the right axis keeps its own Y scale.
    EXPECT_EQ(PlotWindow(1)->Curves.at(1).AxisMax[1], right.AxisMax[1]);
    // TICKS239 stands before LOG here, while the axis is still linear, and has no effect. MIN is 1
    // because a logarithmic scale has no place for 0.
    ASSERT_FALSE(Run({"MODIFYAX X MIN 1 MAX 10 TICKS239 LOG"}, false).stopped);
    EXPECT_EQ(left.LogAxis[0], 1);
    EXPECT_EQ(left.LogTicks[0], 0);
    ASSERT_FALSE(Run({"MODIFYAX X PLOT 1 LOG TICKS239 GRIDS ON SIZE 12 COLOR Red STYLE BOLDITALIC"}, false).stopped);
    EXPECT_EQ(left.LogTicks[0], 1);
    EXPECT_EQ(left.GridLines[0], 1);
    // The curve's arrays hold the X axis at index 0, but in the window's text settings MODIFYAX X
    // changes index 1.
    EXPECT_EQ(PlotWindow(1)->Settings.AxisTextSize[1], 12);
    EXPECT_EQ(PlotWindow(1)->Settings.AxisTextColor[1], 2);
    EXPECT_EQ(PlotWindow(1)->Settings.AxisTextStyle[1], 3);
}

TEST_F(MacroPlotCommandsTest, ModifyPlotSizesThePlotAreaInCentimetresOrInches) {
    ASSERT_FALSE(Run({"NEWPLOT TABLE PAR X Y Y X", "NEWPLOT TABLE PAR X Y Y Z"}).stopped);
    const TSmallRectArray area = PlotWindow(2)->Settings.PlotArea;
    // An inch is 0.875 * 96 = 84 pixels, so the width is 330.7 and has to be rounded; cut off, it
    // would be 330. The left and top edges stay and the other two are measured from them.
    ASSERT_FALSE(Run({"MODIFYPLOT 2 WIDTH 10 CM HEIGHT 4 IN"}, false).stopped);
    // 10 cm is 3.937 inches of 0.875 screen inches at 96 pixels: 331; 4 inches 336.
    EXPECT_EQ(PlotWindow(2)->Settings.PlotArea, (TSmallRectArray{area[0], area[1], static_cast<int16_t>(area[0] + 331),
                                                                 static_cast<int16_t>(area[1] + 336)}));
}

// The lines Modify Axis and Modify Plot record, run again on the plot as it was, give
// the same scales and size; a Copy line copies the plot.
TEST_F(MacroPlotCommandsTest, TheLinesTheAxisAndPlotDialogsRecordReplayToTheSamePlot) {
    ASSERT_FALSE(Run({"NEWPLOT TABLE PAR X Y Y X"}).stopped);
    TPlotWindow& w = *PlotWindow(1);
    // A copy of the whole window before the dialogs change it; the replay has to start from this
    // state.
    const TPlotWindow original = w;
    test::MacroLineRecorder recorder;
    recorder.Start();
    {
        TModifyAxisDialogModel axis(w, 2);
        axis.Fields.AutoScale = false;
        axis.Fields.Minimum = "0";
        axis.Fields.Maximum = "50";
        axis.Fields.Interval = "10";
        axis.ChooseGridLines(true);
        axis.Fields.Bold = true;
        axis.Fields.FormatLetter = 'F';
        axis.Fields.Digits = 2;
        // None means that no box was refused. Each accepted Ok records one line, which makes the
        // two lines checked below.
        ASSERT_EQ(axis.Ok(), TAxisBox::None);
        TModifyPlotDialogModel plot(w);
        plot.Window.Width = "5.50";
        plot.Window.Height = "3.00";
        ASSERT_EQ(plot.Ok(), TModifyPlotRefusal::None);
    }
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_NE(recorder.lines[0].find(" Gridlines "), std::string::npos);
    const TPlotWindow changed = w;
    // The curves and settings are put back in the window itself, because the recorded lines are
    // replayed on window 1 and w refers to it.
    w.Curves = original.Curves;
    w.Settings = original.Settings;
    const TMacroOutcome outcome = recorder.Replay(editor_, Path("replay.log"));
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(w.Curves, changed.Curves);
    EXPECT_EQ(w.Settings, changed.Settings);
}

// A word processor that keeps every call.
class RecordingWordProcessor : public platform::WordProcessor {
public:
    std::vector<std::string> calls;
    // Leaves no entry, so the expected lists of calls start with FileNew.
    bool Create() override { return true; }
    void FileNew() override { calls.push_back("FileNew"); }
    void FileOpen(const std::string& f) override { calls.push_back("FileOpen " + f); }
    void PasteSpecial(int32_t type) override { calls.push_back("PasteSpecial " + std::to_string(type)); }
    void Paste() override { calls.push_back("Paste"); }
    void Insert(const std::string& text) override { calls.push_back("Insert " + text); }
    void FileSaveAs(const std::string& f) override { calls.push_back("FileSaveAs " + f); }
    void SetVisible(bool visible) override { calls.push_back(visible ? "Show" : "Hide"); }
    bool Quit() override {
        calls.push_back("Quit");
        return true;
    }
};

TEST_F(MacroPlotCommandsTest, WordCommandsReachTheWordProcessorOnlyOnceItIsOpened) {
    // Without a word processor the first WORD command stops the run.
    TMacroOutcome outcome = Run({"WORD.FILENEW", "UNITS F"}, false);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.errorText, "WORD object was not created.");
    EXPECT_EQ(UnitSettings.UnitSystem, 0);

    RecordingWordProcessor word;
    // The program keeps this pointer to a local object, so it must be taken back before the test
    // returns. The checks from here to the end are EXPECTs for that reason to hold: a failing
    // ASSERT would return past the last line and leave the pointer behind.
    platform::InstallWordProcessor(&word);
    // The quoted text holds a dot and the word new, which must be inserted as they stand and not
    // read as part of a command.
    outcome = Run({"WORD.FILENEW", "WORD.INSERT('see my.new plan')", "word.pastespecial(RTF)", "WORD.SHOW", "WORD.QUIT"},
                  false);
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    // The inserted text and the pasted object are each followed by a carriage return of their own.
    // RTF reaches the word processor as type 1.
    EXPECT_EQ(word.calls, (std::vector<std::string>{"FileNew", "Insert see my.new plan", "Insert \r", "PasteSpecial 1",
                                                    "Insert \r", "Show", "Quit"}));
    // A line the word processor cannot take stops the run, as any refused line does:
    // what came after it would work on a report that misses its part.
    struct Case {
        std::vector<std::string> lines;
        const char* said;
    };
    // The word processor is still installed, but WORD.PASTE comes before any FILENEW or FILEOPEN
    // of its run and is refused all the same.
    for (const Case& c : {Case{{"WORD.PASTE"}, "WORD must be opened with the WORD.FILENEW or WORD.FILEOPEN commands before this command can be accepted."},
                          Case{{"WORD.FILENEW", "WORD.PASTESPECIAL(SOUND)"}, "Unrecognized PASTESPECIAL type or format not available on clipboard"},
                          Case{{"WORD.FILENEW", "WORD.FROBNICATE"}, "Unrecognized WORD command: WORD.FROBNICATE"}}) {
        // Drops the calls of the run before, whose Show would otherwise be counted below.
        word.calls.clear();
        std::vector<std::string> lines = c.lines;
        // Two markers follow the refused line: Show would appear among the calls and UNITS F would
        // change the unit system.
        lines.push_back("WORD.SHOW");
        lines.push_back("UNITS F");
        outcome = Run(lines, false);
        EXPECT_TRUE(outcome.stopped) << c.lines.back();
        EXPECT_NE(outcome.errorText.find(c.said), std::string::npos) << outcome.errorText;
        EXPECT_NE(Log().find(std::string("*** Error *** ") + c.said), std::string::npos) << Log();
        EXPECT_EQ(std::count(word.calls.begin(), word.calls.end(), "Show"), 0) << c.lines.back();
        EXPECT_EQ(UnitSettings.UnitSystem, 0);
    }
    platform::InstallWordProcessor(nullptr);
}

// `qel MACRO.VUV`: the program without a display makes the plot and saves it with the
// document; the document opened again holds it.
class HeadlessPlotMacroTest : public test::QelTest {};

TEST_F(HeadlessPlotMacroTest, AMacroRunWithoutADisplaySavesItsPlotInTheDocument) {
    platform_.programFolder = test::ProgramDataFolder();
    const std::string folder = test::MakeTempFolder();
    const std::string model = folder + "/square.txt";
    const std::string document = folder + "/square.qel";
    std::ofstream(model, std::ios::binary) << SquareModel;
    std::string text = "OPEN " + model + "\r\n";
    for (const std::string& l : SolvedRuns) text += l + "\r\n";
    text += "NEWPLOT TABLE PAR X Y Y Z 2..5\r\nSAVE " + document + "\r\n";
    std::ofstream(folder + "/plot.vuv", std::ios::binary) << text;
    // A status of 0 means a good run; otherwise the log is printed with the failure.
    ASSERT_EQ(RunMacroFromCommandLine(folder + "/plot.vuv", folder + "/plot.log"), 0) << test::ReadFileText(folder + "/plot.log");
    // A copy, because opening the document in the second run replaces what the window holds.
    const TPlotCurve saved = PlotWindow(1)->Curves.at(0);

    std::ofstream(folder + "/open.vuv", std::ios::binary) << "OPEN " + document + "\r\n";
    ASSERT_EQ(RunMacroFromCommandLine(folder + "/open.vuv", folder + "/open.log"), 0) << test::ReadFileText(folder + "/open.log");
    ASSERT_EQ(PlotWindow(1)->Curves.size(), 1u);
    const TPlotCurve& read = PlotWindow(1)->Curves[0];
    // Rows 2 to 5 give z = 4, 9, 16, 25: the saved plot keeps its range of rows, not the whole
    // table.
    EXPECT_EQ(read.YData, (std::vector<Extended>{4, 9, 16, 25}));
    EXPECT_EQ(read.XData, saved.XData);
    EXPECT_EQ(read.AxisMin, saved.AxisMin);
    EXPECT_EQ(read.AxisMax, saved.AxisMax);
    EXPECT_EQ(read.AxisName, saved.AxisName);
    EXPECT_EQ(read.FirstRow, 2);
    EXPECT_EQ(read.LastRow, 5);
}

}  // namespace
}  // namespace qel
