// Macro files run against the program: each line to its command in the recognisers'
// order, the log, the first error ending the run, and the commands' effects on the
// model, the settings, the tables and the files they write.
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/stat.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/base/WholeFiles.h"
#include "core/base/RunState.h"
#include "core/libraries/LibraryHeader.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "solver/CalculationGlobals.h"
#include "shell/AutoSaveFiles.h"
#include "shell/DocumentFile.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"
#include "support/ModelEventRecorder.h"
#include "support/SolvedTextTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// The documents code stands in as a recorder.
class FakeDocuments : public MacroDocuments {
public:
    bool Open(const std::string& path) override { return Call("open " + path); }
    bool Save(const std::string& path) override { return Call("save " + path); }
    bool Merge(const std::string& path, int32_t position) override { return Call("merge " + path + " " + std::to_string(position)); }
    bool New() override { return Call("new"); }
    bool LoadLibrary(const std::string& path) override { return Call("loadlib " + path); }
    std::string DocumentFile() override { return "C:\\MODELS\\PUMP.QEL"; }
    std::vector<std::string> calls;

private:
    bool Call(const std::string& what) {
        calls.push_back(what);
        return true;
    }
};

class MacroRunTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
        host_ = std::make_unique<MacroHost>(editor_);
    }
    void TearDown() override {
        host_.reset();
        MacroExecuting = 0;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    // Writes the lines as a macro file (CR LF) and runs it.
    TMacroOutcome Run(const std::vector<std::string>& lines, const std::vector<std::string>& parameters = {}) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        std::ofstream(Path("RUN.VUV"), std::ios::binary) << text;
        TMacroRequest request;
        request.name = Path("RUN.VUV");
        request.parameters = parameters;
        request.logPath = Path("QELMacro.log");
        return RunMacro(*host_, request);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The log's lines between the start and stop lines (which are checked here).
    std::vector<std::string> LogBody() {
        std::istringstream in(ReadFile(Path("QELMacro.log")));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        EXPECT_GE(lines.size(), 2u);
        if (lines.size() < 2) return {};
        EXPECT_EQ(lines.front().rfind("Starting execution of " + Path("RUN.VUV") + " at: ", 0), 0u) << lines.front();
        EXPECT_EQ(lines.back().rfind("Stopping at: ", 0), 0u) << lines.back();
        return {lines.begin() + 1, lines.end() - 1};
    }
    void WriteModel(const std::string& name, const std::string& text) { std::ofstream(Path(name), std::ios::binary) << text; }
    Extended Cell(int32_t kind, int32_t row, int32_t column) {
        return TableFormOf(kind)->GetMyCell(row, column, CellWantsEither);
    }
    // A Lookup table of two rows, 5 6 and 7 8, saved by SAVELOOK with the words after
    // the file name.
    TMacroOutcome SaveLook(const std::string& file, const std::string& words) {
        return Run({"NEWLOOK ROWS 2 COLS 2", "LOOKUP[1,1]=5", "LOOKUP[1,2]=6", "LOOKUP[2,1]=7", "LOOKUP[2,2]=8",
                    "SAVELOOK " + Path(file) + words});
    }

    std::string folder_;
    std::unique_ptr<MacroHost> host_;
};

TEST_F(MacroRunTest, RemarksAreLoggedLinesWithDoubleSlashAndBlankLinesDoNothing) {
    const TMacroOutcome outcome = Run({";SOLVE", "SOLVE // solve it", "   ", ""});
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(LogBody(), (std::vector<std::string>{";SOLVE"}));
    EXPECT_EQ(ValuesComputed, 0);
    Run({});
    EXPECT_TRUE(LogBody().empty());
}

TEST_F(MacroRunTest, TheFirstErrorEndsTheRunAndIsLoggedAfterTheLineInItsOwnWords) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{"PRINT SOL PLOT1"},
         {"Printing ", "*** Error *** Cannot print Solution window unless the problem has been first solved."}},
        // The Print dialog records the Integral table as INT: without one it is named.
        {{"PRINT EQU INT"},
         {"Printing ", "*** Error *** Cannot print Integral table window unless the problem has been first solved."}},
        // Unrecognised: the message as a plain line, then as the error line.
        {{"UNITS K", "FROBNICATE 3", "UNITS F"},
         {"Setting the Unit System to K", "Unrecognized command: FROBNICATE 3.", "*** Error *** Unrecognized command: FROBNICATE 3."}},
        // NEW stands alone: a word after it makes the line no NEW.
        {{"NEW X"}, {"Unrecognized command: NEW X.", "*** Error *** Unrecognized command: NEW X."}},
        {{"SOLVE"}, {"Solving ", "*** Error *** There are no equations to solve."}},
        // Each command that needs the Parametric table names itself when there is none.
        {{"SOLVETABLE 3..5"},
         {"*** Error *** SOLVETABLE macro command cannot be processed;  Parametric table does not exist"}},
        {{"SolveTable"}, {"*** Error *** SOLVETABLE macro command cannot be processed;  Parametric table does not exist"}},
        {{"ALTERVAL X FIRST=1 INC=1"},
         {"*** Error *** ALTERVAL macro command cannot be processed;  Parametric table does not exist"}},
        {{"AlterValues X First=1 Last=2"},
         {"*** Error *** ALTERVAL macro command cannot be processed;  Parametric table does not exist"}},
        {{"OPEN nowhere.qel"}, {"Opening nowhere.qel", "*** Error *** File nowhere.qel was not found."}},
        {{"OPENLOOK nowhere.lkt"}, {"*** Error *** A Lookupfile with name nowhere.lkt was not found."}},
        {{"VARINFO X GUESS=2x"}, {"Setting VarInfo for X:", "*** Error *** Numerical conversion error in VarInfo statement: VARINFO X GUESS=2x."}},
        {{"VARINFO X UNITS='kPa"}, {"Setting VarInfo for X:", "*** Error *** Unmatched quote marks. (VARINFO X UNITS='kPa)"}},
        {{"VARINFO X GUESS=2 PRETTY"},
         {"Setting VarInfo for X:Guess=2  ", "*** Error *** Unrecognized instruction in VarInfo command: VARINFO X GUESS=2 PRETTY."}},
        {{"DEFVARINFO T LOWER=abc"},
         {"Setting Default VarInfo for T  ", "*** Error *** Numerical conversion error in VarInfo statement: DEFVARINFO T LOWER=abc."}},
        {{"DEFVARINFO T 1 PRETTY"}, {"Setting Default VarInfo for T  Guess=1  ", "*** Error *** Unrecognized instruction in DEFVARINFO command: DEFVARINFO T 1 PRETTY"}},
        {{"STOPCRIT IT=1.5"}, {"*** Error *** '1.5' is not a valid integer value."}},
        {{"NEWPLOT X Y"}, {"NEWXYPlot   X=Y", "*** Error *** Can not plot because Parametric table does not exist."}},
        // No word processor on this platform: its commands stop the run.
        {{"WORD.FILENEW"}, {"*** Error *** WORD object was not created."}},
        {{"SAVE out.txt"},
         {"Saving out.txt", "*** Error *** Reading and writing documents is not available in this program yet: SAVE out.txt"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.lines;
        const TMacroOutcome outcome = Run(lines);
        EXPECT_TRUE(outcome.stopped) << c.lines[0];
        EXPECT_EQ(LogBody(), c.log) << c.lines[0];
    }
    // The line after the error did not run: UNITS F would have made the system English.
    Run({"UNITS K", "FROBNICATE 3", "UNITS F"});
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
}

// STOPCRIT keeps the ranges of the Tolerances dialog: a line out of range stops the
// run with the reason, the criteria before it stay, and the SOLVE after it never
// prints a wrong answer (0.9 "solved" the pair to x = 0.4448, y = 6.657).
TEST_F(MacroRunTest, StopCritOutOfRangeIsRefusedAndTheCriteriaBeforeStay) {
    struct Case {
        const char* line;
        const char* fault;
    };
    const Case cases[] = {
        {"STOPCRIT RES=0.9 VAR=0.9", "the tolerance of the relative residuals 0.9 is not above 0 and at most 0.01"},
        {"STOPCRIT VAR=0", "the tolerance of the variable changes 0 is not above 0 and at most 0.01"},
        {"STOPCRIT IT=20000", "the iteration limit 20000 is not between 1 and 10000"},
        {"STOPCRIT TIME=0", "the time limit 0 s is not between 1 and 86400 s"},
    };
    editor_.SetText("x^2 + y^2 = 25\r\nx*y = 12\r\n");
    for (const Case& c : cases) {
        const TStopCriteria before = StopCriteria;
        const TMacroOutcome outcome = Run({"STOPCRIT IT=77", c.line, "SOLVE", "SAVESOL " + Path("solution.txt")});
        EXPECT_TRUE(outcome.stopped) << c.line;
        EXPECT_EQ(outcome.errorText, std::string("The stop criteria cannot be used: ") + c.fault +
                                         ".  Nothing was solved; set them in Options > Tolerances.")
            << c.line;
        EXPECT_EQ(StopCriteria.MaxIterations, 77) << c.line;
        EXPECT_EQ(StopCriteria.MaxRelResidual, before.MaxRelResidual) << c.line;
        EXPECT_EQ(StopCriteria.MaxVarChange, before.MaxVarChange) << c.line;
        EXPECT_EQ(StopCriteria.MaxElapsedTime, before.MaxElapsedTime) << c.line;
        EXPECT_FALSE(std::filesystem::exists(Path("solution.txt"))) << c.line;
    }
    // Within range the line is taken and the pair solves.
    const TMacroOutcome outcome = Run({"STOPCRIT RES=1E-8 VAR=1E-10", "SOLVE", "SAVESOL " + Path("solution.txt")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(StopCriteria.MaxRelResidual, 1E-8L);
    EXPECT_TRUE(std::filesystem::exists(Path("solution.txt")));
}

TEST_F(MacroRunTest, UnitWordsSetTheirSystemAndTheLastWordWins) {
    Run({"UNITS K PSIA"});
    EXPECT_EQ(UnitSettings.UnitSystem, 1);
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 1);  // Rankine
    EXPECT_EQ(UnitSettings.PressureUnit, 0);
    Run({"UNITS ATM C MOLAR RAD"});
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 0);
    EXPECT_EQ(UnitSettings.PressureUnit, 1);
    EXPECT_EQ(UnitSettings.MolarBasis, 1);
    EXPECT_EQ(UnitSettings.Radians, 1);
    EXPECT_EQ(UnitSettings.AngleFactor, 1);
    Run({"units deg"});
    EXPECT_EQ(UnitSettings.AngleFactor, DegreesAngleFactor);
}

// A word that sets no unit (MPa is none of the program's pressure units) stops the
// macro with a message, and the units stay as they were: left unseen, it would have
// left pressures in kPa.
TEST_F(MacroRunTest, AnUnknownUnitWordIsRefusedAndChangesNothing) {
    Run({"UNITS SI K KPA MASS"});
    const TMacroOutcome outcome = Run({"UNITS SI MASS K MPA"});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.errorText, "MPA is not a recognized unit specification.");
    EXPECT_EQ(UnitSettings.PressureUnit, 0);
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 1);
    EXPECT_FALSE(Run({"UNITS SI C KPA KJ"}).stopped);
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 0);
}

TEST_F(MacroRunTest, DocumentCommandsGoToTheDocumentCode) {
    FakeDocuments documents;
    host_->SetDocuments(&documents);
    WriteModel("Pump.qel", "x");
    editor_.SetText("a = 1\r\nb = 2");
    const TMacroOutcome outcome = Run({"open " + Path("PUMP.QEL"), "NEW", "Merge " + Path("pump.QEL") + "  /3",
                                       "MERGE " + Path("Pump.qel") + " /999", "SAVE " + Path("Out.QEL")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(documents.calls, (std::vector<std::string>{"open " + Path("PUMP.QEL"), "new", "merge " + Path("pump.QEL") + " 3",
                                                         "merge " + Path("Pump.qel") + " 0", "save " + Path("Out.QEL")}));
    const std::vector<std::string> log = LogBody();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1], "NEW");
    EXPECT_EQ(log[2], "Merging " + Path("pump.QEL") + "  /3");
}

TEST_F(MacroRunTest, AnEquationFileIsOpenedSolvedAndItsSolutionWritten) {
    HeadlessFileWindows windows;
    MacroDocumentFiles documents(windows);
    host_->SetDocuments(&documents);
    WriteModel("pair.txt", "x + y = 10\ny = 4\n");
    const TMacroOutcome outcome = Run({"OPEN " + Path("PAIR.TXT"), "SOLVE", "SAVESOL " + Path("Result.txt"),
                                       "SaveSolution " + Path("Result.txt") + " /APPEND", "QUIT", "UNITS F"});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_TRUE(outcome.quitAsked);
    EXPECT_EQ(UnitSettings.UnitSystem, 0);  // nothing after QUIT
    const std::string written = ReadFile(Path("Result.txt"));
    EXPECT_EQ(written, "x=6 \r\ny=4 \r\n\r\nx=6 \r\ny=4 \r\n\r\n");
    const std::vector<std::string> log = LogBody();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[1], "Solving " + Path("pair.txt"));
    // The solve's report: both unknowns follow directly, their equations hold exactly.
    EXPECT_EQ(log[2], "Solve: solved");
    EXPECT_EQ(log[3].rfind("Blocks 0, iterations 0, largest residual 0.00E+00, time ", 0), 0u) << log[3];
    EXPECT_EQ(log[6], "Quitting");
    EXPECT_FALSE(outcome.problemsLogged);
}

// A solve that ends with a warning has something to say: the log holds the warning
// on its own line, the run goes on, and its status tells of it. A model solved
// without a word after it leaves the status as it was.
TEST_F(MacroRunTest, ASolveThatEndsWithAWarningCountsForTheStatus) {
    HeadlessFileWindows windows;
    MacroDocumentFiles documents(windows);
    host_->SetDocuments(&documents);
    // Solved at its guesses, where the Jacobian of the pair vanishes.
    WriteModel("ring.txt", "(x - 1)^2 + (y - 1)^2 = 0\r\n(y - 1)^2 + (x - 1)^2 + 0*x = 0\r\n");
    WriteModel("pair.txt", "x + y = 10\r\ny = 4\r\n");
    for (const bool warned : {true, false}) {
        SCOPED_TRACE(warned ? "ring" : "pair");
        const TMacroOutcome outcome =
            Run({"OPEN " + Path(warned ? "ring.txt" : "pair.txt"), "SOLVE", "SAVESOL " + Path("Result.txt")});
        EXPECT_FALSE(outcome.stopped) << outcome.errorText;
        EXPECT_EQ(outcome.problemsLogged, warned);
        const std::vector<std::string> log = LogBody();
        const auto warning = std::find_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Warning: The equations of block 1 were solved at a point where their Jacobian is singular", 0) == 0;
        });
        EXPECT_EQ(warning != log.end(), warned);
        // The line after SOLVE ran.
        EXPECT_EQ(log.back().rfind("Saving Solution Window to file", 0), 0u) << log.back();
    }
}

// A tab is a blank wherever it stands: before the command, after it and between its
// words. Every line below runs as it would with blanks.
TEST_F(MacroRunTest, TabsSeparateTheWordsOfALineAsBlanksDo) {
    editor_.SetText("x + y = 10\r\ny = 4\r\n");
    const TMacroOutcome outcome =
        Run({"\tUNITS\tK\tBAR", "STOPCRIT\tIT\t77", " \tSOLVE\t ", "SAVESOL\t" + Path("tab.txt") + "\t/APPEND",
             "NEWTABLE\t3\ty\tx", "ALTERVAL\ty\tFIRST=1\tINC\t2", "\tPARAMETRIC[2,2]=\t8"});
    ASSERT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 1);
    EXPECT_EQ(UnitSettings.PressureUnit, 1);
    EXPECT_EQ(StopCriteria.MaxIterations, 77);
    EXPECT_EQ(ReadFile(Path("tab.txt")), "x=6 \r\ny=4 \r\n\r\n");
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(Cell(ParametricTableKind, r, 1), 2 * r - 1) << r;
    EXPECT_EQ(Cell(ParametricTableKind, 2, 2), 8);
}

// NEWTABLE takes the model's variables only: a name the equations do not use (a typo)
// would stay a blank column of a table that passes for solved, a name given twice two
// columns of one value; both stop the run and leave the open table as it was. The
// same for VARINFO: a name the equations do not use, or bounds that would cross.
TEST_F(MacroRunTest, NewTableAndVarInfoTakeOnlyTheModelsVariablesAndBoundsThatHold) {
    editor_.SetText("y = 2*x\r\nx = 1\r\n");
    ASSERT_FALSE(Run({"NEWTABLE 2 x y"}).stopped);
    const TTableForm* before = TableFormOf(ParametricTableKind);
    const struct {
        const char* line;
        const char* says;
    } refused[] = {
        {"NEWTABLE 3 x zz", "zz is no variable of the equations; the NEWTABLE command changed nothing: NEWTABLE 3 x zz"},
        {"NEWTABLE RUNS=3 x x", "x is named twice: the Parametric table has one column for each variable; nothing was "
                                "made: NEWTABLE RUNS=3 x x"},
        {"NEWTABLE 3 X y Y", "Y is named twice"},
        {"VARINFO zz GUESS=3", "zz is no variable of the equations; the VARINFO command changed nothing: VARINFO zz GUESS=3"},
        {"VARINFO x LOWER 5 UPPER 1", "The lower bound of x (5) would lie above its upper bound (1); nothing was changed: "
                                      "VARINFO x LOWER 5 UPPER 1"},
        {"VARINFO x LOWER=3 UPPER=-INF", "The lower bound of x (3) would lie above its upper bound (-INF)"},
        {"DEFVARINFO Q UPPER=-3 LOWER=2", "The lower bound of the variables beginning with Q (2) would lie above its "
                                          "upper bound (-3)"},
    };
    auto x = [] { return VariableAt(CurrentModule, FindVariable("x")); };
    ASSERT_NE(x(), nullptr);
    const Extended lower = x()->Lower, upper = x()->Upper;
    const TVarDefaults q = VarDefaults['Q' - 'A'];
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        const TMacroOutcome outcome = Run({c.line, "UNITS F"});
        EXPECT_TRUE(outcome.stopped);
        EXPECT_NE(outcome.errorText.find(c.says), std::string::npos) << outcome.errorText;
        EXPECT_EQ(UnitSettings.UnitSystem, 0);  // the line after it did not run
        EXPECT_EQ(TableFormOf(ParametricTableKind), before);
        EXPECT_EQ(x()->Lower, lower);
        EXPECT_EQ(x()->Upper, upper);
        EXPECT_EQ(VarDefaults['Q' - 'A'].Lower, q.Lower);
        EXPECT_EQ(VarDefaults['Q' - 'A'].Upper, q.Upper);
        EXPECT_EQ(FindVariable("zz"), 0);
    }
    // The names of the equations in any case, a name followed by a narrow no-break
    // space, and bounds that hold are taken.
    const TMacroOutcome taken = Run({"NEWTABLE 2 X y\xE2\x80\xAF", "VARINFO x LOWER=-1 UPPER=5", "VARINFO x LOWER=2",
                                     "SOLVETABLE"});
    ASSERT_FALSE(taken.stopped) << taken.errorText;
    EXPECT_EQ(TableCols[ParametricTableKind], 2);
    EXPECT_EQ(x()->Lower, 2);
    EXPECT_EQ(x()->Upper, 5);
}

// A line holds 255 characters, blanks and tabs around its command not counted; a
// longer one (also one that a parameter makes longer) is refused whole, never cut and
// run in part, and nothing after it runs. A remark is logged as it stands.
TEST_F(MacroRunTest, ALineLongerThanTheLimitIsRefusedWholeAndBlanksAroundItsCommandDoNotCount) {
    std::string units255 = "UNITS";
    for (int i = 0; i < 125; ++i) units255 += " K";
    ASSERT_EQ(units255.size(), 255u);
    const std::string remark = ";" + std::string(300, 'r');
    TMacroOutcome outcome = Run({std::string(300, ' ') + "UNITS R" + std::string(300, '\t'), remark});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(UnitSettings.UnitSystem, 1);
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"Setting the Unit System to R", remark}));
    outcome = Run({"\t" + units255 + " ", "UNITS F"});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> parameters;
        const char* error;
    };
    const Case cases[] = {
        {{"UNITS C", "UNITS  K" + units255.substr(7), "UNITS R"}, {},
         "Line 2 of the macro holds 256 characters, more than the 255 a macro line holds"},
        {{"UNITS %%1", "UNITS R"}, {std::string(300, 'K')},
         "Line 1 of the macro holds 306 characters, more than the 255 a macro line holds"},
    };
    for (const Case& c : cases) {
        Run({"UNITS F"});
        outcome = Run(c.lines, c.parameters);
        EXPECT_TRUE(outcome.stopped) << c.error;
        EXPECT_EQ(outcome.errorText.rfind(c.error, 0), 0u) << outcome.errorText;
        // The long line set no unit, and the line after it did not run.
        EXPECT_EQ(UnitSettings.AbsoluteTemperature, 0) << c.error;
    }
}

// A word a command does not know, or a line without what the command needs, stops
// the run with a message naming it before the command does anything; the line after
// it (UNITS K) never runs. The table, its runs and a plot are there for the commands
// that need them.
TEST_F(MacroRunTest, AWordACommandDoesNotKnowIsRefusedWithAMessage) {
    CreatePlotWindows(Preferences);
    editor_.SetText("x = 2*y\r\nz = y*y\r\n");
    const std::vector<std::string> before = {"NEWTABLE 3 Y X Z", "ALTERVAL Y FIRST=1 INC=1", "SOLVETABLE",
                                             "NEWPLOT X Y Y X"};
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"STOPCRIT 0.9", "0.9 is not a word of the STOPCRIT command"},
        {"STOPCRIT IT 50 RESIDUALS 0.9", "RESIDUALS is not a word of the STOPCRIT command"},
        {"STOPCRIT", "The STOPCRIT command needs one of IT n, TIME n, RES x or VAR x at least"},
        {"SOLVE TABLE", "TABLE is not a word of the SOLVE command"},
        {"QUIT NOW", "NOW is not a word of the QUIT command"},
        {"UPDATEGUESSES ALL", "ALL is not a word of the UPDATEGUESS command"},
        {"RESETGUESS 1", "1 is not a word of the RESETGUESS command"},
        {"SOLVETABLE 1 2 3", "3 is not a word of the SOLVETABLE command"},
        {"SOLVETABLE FIRST", "FIRST is not a word of the SOLVETABLE command"},
        {"SOLVETABLE 1..x", "1..X is not a word of the SOLVETABLE command"},
        {"SAVESOL out.txt NOAPPEND", "NOAPPEND is not a word of the SAVESOL command"},
        {"SAVETABLE t.txt /APPEND AGAIN", "AGAIN is not a word of the SAVETABLE command"},
        {"SAVESOL R", "The SAVESOL command needs the name of the file to write (4 characters or more)"},
        {"NEWTABLE x Y", "The NEWTABLE command needs the number of runs (1 or more) and the variables"},
        {"NEWTABLE 0 Y", "The NEWTABLE command needs the number of runs (1 or more) and the variables"},
        {"NEWTABLE 3", "The NEWTABLE command needs the number of runs (1 or more) and the variables"},
        {"ALTERVAL Y FIRST 1 STEP 2", "STEP is not a word of the ALTERVAL command"},
        {"ALTERVAL Y FIRST 1", "The ALTERVAL command needs LAST, INC or MULT with its value"},
        {"NEWLOOK ROWS 2 COLS 2 DEPTH 3", "DEPTH is not a word of the NEWLOOK command"},
        {"COPY NOTHING", "NOTHING is not a word of the COPY command"},
        {"COPY ParametricTable R1 X2", "X2 is not a word of the COPY command"},
        {"COPY SolutionWindow NOW", "NOW is not a word of the COPY command"},
        {"SHOW NOTHING", "NOTHING is not a word of the SHOW command"},
        {"SHOW Solution TWICE", "TWICE is not a word of the SHOW command"},
        {"SHOW PlotWindow 11", "Unrecognized plot window number: 11."},
        {"PRINT EQU BOGUS", "BOGUS is not a word of the PRINT command"},
        {"PRINT", "The PRINT command needs the windows to print"},
        {"PRINTSETUP ORIENTATION SIDEWAYS", "SIDEWAYS is not a word of the PRINTSETUP command"},
        {"PRINTSETUP PAPER A4", "PAPER is not a word of the PRINTSETUP command"},
        {"NEWPLOT X Y Y Z BOLD", "BOLD is not a word of the NEWPLOT command"},
        {"NEWPLOT X Y Y Z COLOR Mauve", "Mauve is not a word of the NEWPLOT command"},
        {"NEWPLOT X Y Y Z LINE thick", "thick is not a word of the NEWPLOT command"},
        {"NEWPLOT X Y Y Z RIGHT", "RIGHT is not a word of the NEWPLOT command"},
        {"OVERLAYPLOT 1 X Y Y Z SIDEWAYS", "SIDEWAYS is not a word of the OVERLAYPLOT command"},
        {"MODIFYAX X FOO", "FOO is not a word of the MODIFYAX command"},
        {"MODIFYAX X GRIDS MAYBE", "MAYBE is not a word of the MODIFYAX command"},
        {"MODIFYAX Y STYLE FANCY", "FANCY is not a word of the MODIFYAX command"},
        {"MODIFYAX Y COLOR 17", "17 is not a word of the MODIFYAX command"},
        {"MODIFYPLOT 1 WIDTH 5 FEET HEIGHT 3", "FEET is not a word of the MODIFYPLOT command"},
        {"PROPPLOT Air TS 1 300 0 DOQLINES EXTRA", "EXTRA is not a word of the PROPPLOT command"},
        {"PROPPLOT Air TS 1 300 0 QUALITY", "QUALITY is not a word of the PROPPLOT command"},
        {"DELETEPLOT X", "Unrecognized plot window number: X."},
        {"DELETEPLOT 1 2", "2 is not a word of the DELETEPLOT command"},
        {"DELETEPLOT", "The DELETEPLOT command needs the number of a plot window, 1 to 10"},
        {"VARINFO", "The VARINFO command needs the name of a variable"},
        {"OPEN ", "The OPEN command needs the name of a file"},
    };
    for (const Case& c : cases) {
        DisposeAllPlotWindows();
        const TStopCriteria criteria = StopCriteria;
        std::vector<std::string> lines = before;
        lines.insert(lines.end(), {c.line, "UNITS K"});
        const TMacroOutcome outcome = Run(lines);
        EXPECT_TRUE(outcome.stopped) << c.line;
        EXPECT_FALSE(outcome.quitAsked) << c.line;
        EXPECT_EQ(outcome.errorText.rfind(c.error, 0), 0u) << c.line << ": " << outcome.errorText;
        EXPECT_EQ(UnitSettings.AbsoluteTemperature, 0) << c.line;
        EXPECT_EQ(StopCriteria.MaxIterations, criteria.MaxIterations) << c.line;
        EXPECT_EQ(StopCriteria.MaxRelResidual, criteria.MaxRelResidual) << c.line;
    }
    // The words the commands know, as people and recording write them, all run.
    DisposeAllPlotWindows();
    std::vector<std::string> lines = before;
    lines.insert(lines.end(), {"SOLVETABLE RUNS 1 3", "SOLVETABLE Rows=2..3", "STOPCRIT It=100 Time=60 Res=1E-10 Var=1E-09",
                               "SAVETABLE " + Path("t.txt") + " APPEND", "SAVETABLE " + Path("t.txt") + " /append",
                               "COPY ParametricTable R1 C1:R2 C2", "SHOW PlotWindow 1", "SHOW Solution",
                               "NewPlot  Table=Parametric  X=Y  Y=Z  Rows=1..3  Line=1  Symbol=0  Color=2",
                               "OverlayPlot 1 Table=Parametric  X=Y  Y=X  Rows=1..3  Line=1  Symbol=2  Color=Red  RIGHT",
                               "ModifyAxis X Plot=1 Min=0 Max=4 Int=1 Size=10 Style=BoldItalic Color=Navy Linear Gridlines "
                               "Format=F2",
                               "MODIFYAX Y GRIDS OFF SHOWSCALE ON LINEAR TICKS239", "ModifyPlot 1 Width=5 in Height=3 in",
                               "MODIFYPLOT WIDTH 10 CM HEIGHT 4 IN", "PRINTSETUP ORIENTATION=LANDSCAPE COPIES=2",
                               "DeletePlot 2"});
    const TMacroOutcome outcome = Run(lines);
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    DisposeAllPlotWindows();
}

// ALTERVAL refuses a series that reaches beyond what a cell holds (1E3998: the
// values above mark blank and infinite cells) before it changes any cell: 1E4000 times 1E4000 would
// have filled the column with INF. The row named is the first beyond (by hand:
// 1E3000^2 = 1E6000 in row 2, 1 x (1E2000)^2 = 1E4000 in row 3).
TEST_F(MacroRunTest, AlterValRefusesValuesBeyondWhatACellHolds) {
    struct Case {
        const char* line;
        const char* row;
    };
    const Case cases[] = {
        {"ALTERVAL T FIRST=1E4000 MULT=1E4000", "1"},
        {"ALTERVAL T FIRST=1E3000 MULT=1E3000", "2"},
        {"ALTERVAL T FIRST=1 MULT=1E2000", "3"},
        {"ALTERVAL T FIRST=-6E3997 INC=-6E3997", "2"},
        {"ALTERVAL T ROWS 2..3 FIRST=0 LAST=1E4000", "3"},
    };
    for (const Case& c : cases) {
        const TMacroOutcome outcome = Run({"NEWTABLE 3 T", "ALTERVAL T FIRST=5 INC=1", c.line});
        EXPECT_TRUE(outcome.stopped) << c.line;
        EXPECT_EQ(outcome.errorText, std::string("ALTERVAL would set row ") + c.row +
                                         " to a value beyond the largest a table cell holds (1E3998 in size); nothing "
                                         "was changed: " + c.line)
            << c.line;
        for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(Cell(ParametricTableKind, r, 1), 4 + r) << c.line;
    }
    // Up to 1E3998 a cell takes it.
    EXPECT_FALSE(Run({"NEWTABLE 3 T", "ALTERVAL T FIRST=1E3996 MULT=10"}).stopped);
    EXPECT_LT(std::fabs(Cell(ParametricTableKind, 3, 1) / 1E3998L - 1), 1E-15L);
}

TEST_F(MacroRunTest, AlterValFillsAColumnByStepLinearlyOrByFactor) {
    Run({"NEWTABLE 5 T X"});
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    struct Case {
        const char* line;
        std::vector<Extended> column;  // rows 1..5 after the line
    };
    const Extended B = BlankValue;
    const Case cases[] = {
        {"ALTERVAL T ROWS 3..5 FIRST=10 INC=2", {B, B, 10, 12, 14}},
        {"ALTERVAL T FIRST=0 LAST=1", {0, 0.25, 0.5, 0.75, 1}},
        {"AlterValues  T  Rows=2..3  First=5 Last=7", {0, 5, 7, 0.75, 1}},
        {"ALTERVAL T FIRST 3 MULT 2", {3, 6, 12, 24, 48}},
    };
    for (const Case& c : cases) {
        const TMacroOutcome outcome = Run({c.line}, {"42"});
        EXPECT_FALSE(outcome.stopped) << outcome.errorText;
        for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(Cell(ParametricTableKind, r, 1), c.column[static_cast<std::size_t>(r - 1)]) << c.line << " row " << r;
    }
    // A first value alone fills nothing: said, and nothing changes.
    EXPECT_TRUE(Run({"ALTERVAL T FIRST=%%1"}, {"42"}).stopped);
    for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(Cell(ParametricTableKind, r, 1), 3 << (r - 1)) << r;
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"Altering values for T  First=42  ",
                                                   "*** Error *** The ALTERVAL command needs LAST, INC or MULT with its "
                                                   "value: ALTERVAL T FIRST=42"}));
    // A variable that is no column: the line is refused, as Solve Table would run on
    // values it did not set.
    const TMacroOutcome outcome = Run({"ALTERVAL Y FIRST=1 INC=1", "UNITS F"});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(LogBody()[0], "*** Error *** Variable Y is not in the Parametric table. ALTERVAL Y FIRST=1 INC=1");
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
}

// A range of rows beyond the table's is cut to them before anything is set: the
// rows inside get the values they would have had, counting from the range's start,
// and a range up to the largest whole number ends at once.
// Rows inside the table are set; a range that reaches beyond its rows, or ends before
// it begins, is refused before any cell changes: cut to the table's rows, the series
// would end at other values than the line gave.
TEST_F(MacroRunTest, AlterValRangesBeyondTheTableAreRefusedNotCut) {
    Run({"NEWTABLE 5 T X"});
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    struct Case {
        const char* line;
        std::vector<Extended> column;  // rows 1..5 after the line; empty: refused
    };
    const Case cases[] = {
        {"ALTERVAL T ROWS 1..5 FIRST=1 INC=1", {1, 2, 3, 4, 5}},
        {"ALTERVAL T ROWS 2..3 FIRST 1 MULT 2", {1, 1, 2, 4, 5}},
        {"ALTERVAL T ROWS 3..3 FIRST=2 LAST=9", {1, 1, 2, 4, 5}},
        {"ALTERVAL T ROWS 1..2147483647 FIRST=1 INC=1", {}},
        {"ALTERVAL T ROWS -2147483648..2147483647 FIRST=1 LAST=5", {}},
        {"ALTERVAL T ROWS -3..2 FIRST=1 INC=1", {}},
        {"ALTERVAL T ROWS 0..5 FIRST=1 INC=1", {}},
        {"ALTERVAL T ROWS 1..6 FIRST=1 INC=1", {}},
        {"ALTERVAL T ROWS 4..2 FIRST=7 INC=1", {}},
        {"ALTERVAL T ROWS 9..12 FIRST=7 INC=1", {}},
    };
    std::vector<Extended> now;
    for (const Case& c : cases) {
        const TMacroOutcome outcome = Run({c.line, "UNITS F"});
        EXPECT_EQ(outcome.stopped, c.column.empty()) << c.line << ": " << outcome.errorText;
        if (c.column.empty()) {
            EXPECT_NE(outcome.errorText.find("The Parametric table has rows 1 to 5, not rows"), std::string::npos)
                << c.line << ": " << outcome.errorText;
            EXPECT_EQ(UnitSettings.UnitSystem, 0) << c.line;
        } else {
            now = c.column;
            UnitSettings.UnitSystem = 0;
        }
        for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(Cell(ParametricTableKind, r, 1), now[static_cast<std::size_t>(r - 1)]) << c.line << " row " << r;
    }
}

TEST_F(MacroRunTest, SolveTableSolvesTheRunsNamed) {
    HeadlessFileWindows windows;
    MacroDocumentFiles documents(windows);
    host_->SetDocuments(&documents);
    WriteModel("double.txt", "x = 2*y\n");
    struct Case {
        const char* line;
        std::vector<bool> solved;  // runs 1..6
    };
    const Case cases[] = {
        {"SOLVETABLE 3..5", {false, false, true, true, true, false}},
        {"SOLVETABLE RUNS 2 4", {false, true, true, true, false, false}},
        {"SOLVETABLE", {true, true, true, true, true, true}},
        {"SolveTable Rows=6..6", {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        const TMacroOutcome outcome = Run({"OPEN " + Path("double.txt"), "NEWTABLE 6 Y X", "ALTERVAL Y FIRST=1 INC=1", c.line});
        EXPECT_FALSE(outcome.stopped) << outcome.errorText;
        for (int32_t r = 1; r <= 6; ++r) {
            const Extended x = Cell(ParametricTableKind, r, 2);
            if (c.solved[static_cast<std::size_t>(r - 1)]) EXPECT_NEAR(x, 2.0L * r, 1E-9L) << c.line << " run " << r;
            else EXPECT_EQ(x, BlankValue) << c.line << " run " << r;
        }
    }
    EXPECT_EQ(LogBody().back(), "Solving Table Runs 6..6");
    // The table written as text: the header (the names of the model's variables, in
    // the case its equations write them, whatever case NEWTABLE gave), then the runs.
    Run({"OPEN " + Path("double.txt"), "NEWTABLE 3 Y X", "ALTERVAL Y FIRST=1 INC=1", "SOLVETABLE", "SAVETABLE " + Path("runs.txt")});
    EXPECT_EQ(ReadFile(Path("runs.txt")), "y\tx\r\n 1.00000E+0000\t 2.00000E+0000\r\n 2.00000E+0000\t 4.00000E+0000\r\n"
                                          " 3.00000E+0000\t 6.00000E+0000\r\n");
}

// Runs the table has not are refused: no run is solved (cut to the table's runs,
// "7..9" on three runs solved run 3 and passed for the runs named), the lines after it
// do not run, and the log says which runs the table has.
TEST_F(MacroRunTest, SolveTableRefusesRunsTheTableHasNot) {
    HeadlessFileWindows windows;
    MacroDocumentFiles documents(windows);
    host_->SetDocuments(&documents);
    WriteModel("double.txt", "x = 2*y\n");
    struct Case {
        const char* line;
        const char* asked;
    };
    const Case cases[] = {
        {"SOLVETABLE RUNS 7..9", "runs 7 to 9"}, {"SOLVETABLE 0..2", "runs 0 to 2"}, {"SOLVETABLE 3..2", "runs 3 to 2"},
        {"SOLVETABLE 4", "runs 4 to 3"},          {"SOLVETABLE 2 5", "runs 2 to 5"}, {"SOLVETABLE ROWS 4..4", "run 4"},
    };
    for (const Case& c : cases) {
        const TMacroOutcome outcome =
            Run({"OPEN " + Path("double.txt"), "NEWTABLE 3 Y X", "ALTERVAL Y FIRST=1 INC=1", c.line, "UNITS F"});
        EXPECT_TRUE(outcome.stopped) << c.line;
        const std::string said = std::string("The Parametric table has runs 1 to 3, not ") + c.asked +
                                 "; nothing was done: " + c.line;
        EXPECT_EQ(outcome.errorText, said);
        EXPECT_EQ(LogBody().back(), "*** Error *** " + said);
        for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(Cell(ParametricTableKind, r, 2), BlankValue) << c.line << " run " << r;
        EXPECT_EQ(UnitSettings.UnitSystem, 0) << c.line;
    }
}

// The Min/Max Table and Uncertainty Propagation Table commands leave their mode set
// after a good run (the table goes on showing their results); SOLVETABLE is Solve
// Table all the same: each run solved, no optimisation, no propagation.
TEST_F(MacroRunTest, SolveTableSolvesWhateverTableCommandRanBefore) {
    HeadlessFileWindows windows;
    MacroDocumentFiles documents(windows);
    host_->SetDocuments(&documents);
    WriteModel("double.txt", "x = 2*y\n");
    struct Case {
        const char* name;
        TCalculationMode left;  // what the earlier command left set
    };
    const Case cases[] = {{"Min/Max Table", TCalculationMode::MinMax},
                          {"Uncertainty Propagation Table", TCalculationMode::UncertaintyTable}};
    for (const Case& c : cases) {
        const TMacroOutcome outcome = Run({"OPEN " + Path("double.txt"), "NEWTABLE 3 Y X", "ALTERVAL Y FIRST=1 INC=1"});
        ASSERT_FALSE(outcome.stopped) << outcome.errorText;
        SetCalculationMode(c.left);
        const TMacroOutcome solved = Run({"SOLVETABLE"});
        EXPECT_FALSE(solved.stopped) << c.name << ": " << solved.errorText;
        for (int32_t r = 1; r <= 3; ++r) EXPECT_NEAR(Cell(ParametricTableKind, r, 2), 2.0L * r, 1E-9L) << c.name << " run " << r;
        // The table no longer shows an optimisation's or a propagation's results.
        EXPECT_EQ(CalculationMode(), TCalculationMode::Plain) << c.name;
    }
}

// A cell line sets its cell; a cell the table has not, or a value that is no number,
// refuses the line: the run stops there with the reason and the line, and the cell
// keeps its value.
TEST_F(MacroRunTest, CellCommandsSetOneCellOrRefuseTheLine) {
    struct Case {
        const char* line;
        const char* logged;  // what the log holds for the line
        bool refused;
    };
    const Case cases[] = {
        {"PARAMETRIC[3,2]=5", "PARAMETRIC[3,2]=5", false},
        {"Parametric[4,1] = 2.5", "Parametric[4,1] = 2.5", false},
        {"PARAMETRIC[6,1]=1", "*** Error *** The Parametric table has rows 1 to 5, not row 6; nothing was done: PARAMETRIC[6,1]=1", true},
        {"PARAMETRIC[2,3]=1", "*** Error *** The Parametric table has columns 1 to 2, not column 3; nothing was done: PARAMETRIC[2,3]=1", true},
        {"PARAMETRIC[0,1]=1", "*** Error *** The Parametric table has rows 1 to 5, not row 0; nothing was done: PARAMETRIC[0,1]=1", true},
        {"PARAMETRIC[4,1]=abc", "*** Error *** A non-numeric value was encountered in row 4, column 1 of the Parametric table.  PARAMETRIC[4,1]=abc", true},
    };
    Run({"NEWTABLE 5 A B"});
    for (const Case& c : cases) {
        const TMacroOutcome outcome = Run({c.line, "UNITS F"});
        EXPECT_EQ(outcome.stopped, c.refused) << c.line;
        EXPECT_EQ(LogBody().front(), c.logged) << c.line;
        EXPECT_EQ(UnitSettings.UnitSystem, c.refused ? 0 : 1) << c.line;
        UnitSettings.UnitSystem = 0;
    }
    EXPECT_EQ(Cell(ParametricTableKind, 3, 2), 5);
    EXPECT_EQ(Cell(ParametricTableKind, 4, 1), 2.5L);
    // Subscripts that are no whole numbers leave the line unrecognised.
    EXPECT_TRUE(Run({"PARAMETRIC[a,1]=1"}).stopped);
}

// The reported case: a value that is no number in a Lookup cell stops the run before
// SAVELOOK, which would have written the table over a good file.
TEST_F(MacroRunTest, ARefusedLookupCellStopsTheRunBeforeTheSaveAfterIt) {
    std::ofstream(Path("good.csv"), std::ios::binary) << "1,2\r\n3,4\r\n";
    const TMacroOutcome outcome = Run({"NEWLOOK ROWS 1 COLS 1", "LOOKUP[1,1]=abc", "SAVELOOK " + Path("good.csv")});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(ReadFile(Path("good.csv")), "1,2\r\n3,4\r\n");
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"New Lookup Table with 1 rows and 1 columns.",
                                                   "*** Error *** A non-numeric value was encountered in row 1, column 1 of "
                                                   "the Lookup table.  LOOKUP[1,1]=abc"}));
}

// A cell of a table that does not exist stops the run: the lines after it would work
// on values that were never set.
TEST_F(MacroRunTest, ACellOfAMissingTableStopsTheRun) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"LOOKUP[1,1]=5", "A Lookup table must exist to use this command."},
        {"PARAMETRIC[1,1]=5", "A Parametric table must exist to use this command."},
    };
    for (const Case& c : cases) {
        FreeTableForms();
        host_ = std::make_unique<MacroHost>(editor_);
        const TMacroOutcome outcome = Run({c.line, "NEWLOOK ROWS 2 COLS 2"});
        EXPECT_TRUE(outcome.stopped) << c.line;
        EXPECT_EQ(outcome.errorText, c.message) << c.line;
        EXPECT_EQ(LogBody(), (std::vector<std::string>{std::string("*** Error *** ") + c.message})) << c.line;
        EXPECT_EQ(TableFormOf(LookupTableKind), nullptr) << c.line;
    }
}

// Counts whose memory cannot be had are refused before anything is allocated, and the
// run stops with the out-of-memory message instead of ending the program.
TEST_F(MacroRunTest, TableCountsBeyondMemoryStopTheRunWithTheOutOfMemoryMessage) {
    const char* lines[] = {"NEWTABLE 2000000000 T2 q", "NEWLOOK ROWS 2000000000 COLS 2000000000",
                           "NEWLOOK ROWS 2147483647 COLS 500"};
    for (const char* line : lines) {
        const TMacroOutcome outcome = Run({line, "NEWLOOK ROWS 2 COLS 2"});
        EXPECT_TRUE(outcome.stopped) << line;
        EXPECT_EQ(outcome.errorText, "There is not enough memory to complete this process.  Sorry...") << line;
        EXPECT_EQ(TableFormOf(LookupTableKind), nullptr) << line;
        EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr) << line;
    }
    // Sizes that fit are made as before.
    EXPECT_FALSE(Run({"NEWTABLE 1000 T2 q", "NEWLOOK ROWS 1000 COLS 20"}).stopped);
    EXPECT_EQ(TableRows[ParametricTableKind], 1000);
    EXPECT_EQ(TableRows[LookupTableKind], 1000);
}

// The save commands write regular files only: a link is followed to its file, a pipe
// is refused (and never waited on) and stays a pipe.
TEST_F(MacroRunTest, SaveCommandsWriteOnlyRegularFilesAndFollowLinks) {
    ASSERT_FALSE(Run({"NEWTABLE 2 A B"}).stopped);
    std::ofstream(Path("table.txt"), std::ios::binary) << "old";
    std::filesystem::create_symlink("table.txt", Path("link.txt"));
    ASSERT_FALSE(Run({"SAVETABLE " + Path("link.txt")}).stopped);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.txt")));
    EXPECT_NE(ReadFile(Path("table.txt")), "old");
    ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0666), 0);
    for (const char* command : {"SAVETABLE ", "SAVELOOK "}) {
        if (std::string(command) == "SAVELOOK ") {
            ASSERT_FALSE(Run({"NEWLOOK ROWS 2 COLS 2"}).stopped);
        }
        for (const char* append : {"", " /APPEND"}) {
            const TMacroOutcome outcome = Run({command + Path("pipe.txt") + append});
            EXPECT_TRUE(outcome.stopped) << command << append;
            EXPECT_NE(outcome.errorText.find(Path("pipe.txt") + " is a pipe, not a file"), std::string::npos) << outcome.errorText;
            EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe.txt"))) << command << append;
        }
    }
}

// Files far larger than any table are not read into memory; an append to one adds to
// its end without reading it (sparse files: no disk space taken).
TEST_F(MacroRunTest, HugeFilesAreRefusedOrAppendedToWithoutBeingRead) {
    const std::uintmax_t huge = std::uintmax_t{5} << 30;
    std::ofstream(Path("huge.txt"), std::ios::binary) << "1 1\r\n";
    std::filesystem::resize_file(Path("huge.txt"), huge);
    TMacroOutcome outcome = Run({"OPENLOOK " + Path("huge.txt")});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.errorText, Path("huge.txt") + " is larger than 64 MB and was not read.");
    EXPECT_EQ(TableFormOf(LookupTableKind), nullptr);

    editor_.SetText("x = 2\r\n");
    std::ofstream(Path("results.txt"), std::ios::binary) << "old";
    std::filesystem::resize_file(Path("results.txt"), huge);
    outcome = Run({"SOLVE", "SAVESOL " + Path("results.txt") + " /APPEND"});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_GT(std::filesystem::file_size(Path("results.txt")), huge);
    std::ifstream in(Path("results.txt"), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(huge));
    std::string added;
    std::getline(in, added, '\0');
    EXPECT_NE(added.find("x=2"), std::string::npos) << added;
}

// SAVELOOK writes the lookup file its extension names, so that OPENLOOK and the
// lookup functions read back every value; rows are added only where the file stays
// a lookup file.
TEST_F(MacroRunTest, SaveLookWritesALookupFileThatOpenLookAndTheLookupFunctionsReadBack) {
    const Extended values[3][2] = {{1.5L, -2.25E-7L}, {123456.789L, 0}, {-7, 6.02214076E23L}};
    std::vector<std::string> table = {"NEWLOOK ROWS 3 COLS 2"};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            std::ostringstream cell;
            cell.precision(12);
            cell << "LOOKUP[" << r << "," << c << "]=" << static_cast<double>(values[r - 1][c - 1]);
            table.push_back(cell.str());
        }
    for (const char* name : {"look.lkt", "LOOK2.LKT", "look.csv", "look.txt", "look.dat"}) {
        std::vector<std::string> lines = table;
        lines.push_back("SAVELOOK " + Path(name));
        TMacroOutcome outcome = Run(lines);
        ASSERT_FALSE(outcome.stopped) << name << ": " << outcome.errorText;
        FreeTableForms();
        outcome = Run({"OPENLOOK " + Path(name)});
        ASSERT_FALSE(outcome.stopped) << name << ": " << outcome.errorText;
        ASSERT_EQ(TableRows[LookupTableKind], 3) << name;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                EXPECT_NEAR(Cell(LookupTableKind, r, c), values[r - 1][c - 1], 1E-8L * std::fabs(values[r - 1][c - 1]))
                    << name << " row " << r << " column " << c;
        FreeTableForms();
        Solve("y = Lookup('" + Path(name) + "', 3, 2)\r\n");
        EXPECT_EQ(ErrorCode, 0) << name << ": " << ErrorBoxText(ErrorCode);
        EXPECT_NEAR(ValueOf("y"), 6.02214076E23L, 1E15L) << name;
    }

    struct AppendCase {
        const char* name;
        std::string error;   // "" when the rows are added
        int32_t rowsAfter;   // the rows OPENLOOK then reads
    };
    const AppendCase appends[] = {
        {"look.lkt", Path("look.lkt") + " is a binary lookup file, which rows cannot be added to: save the Lookup table "
                                        "without /APPEND, or add its rows to a text or .CSV lookup file.", 3},
        {"look.csv", "", 6},
    };
    for (const AppendCase& a : appends) {
        std::vector<std::string> lines = table;
        lines.push_back("SAVELOOK " + Path(a.name) + " /APPEND");
        const std::string before = ReadFile(Path(a.name));
        const TMacroOutcome outcome = Run(lines);
        EXPECT_EQ(outcome.stopped, !a.error.empty()) << a.name;
        EXPECT_EQ(outcome.errorText, a.error) << a.name;
        if (!a.error.empty()) {
            EXPECT_EQ(ReadFile(Path(a.name)), before) << a.name;
        }
        FreeTableForms();
        ASSERT_FALSE(Run({"OPENLOOK " + Path(a.name)}).stopped) << a.name;
        EXPECT_EQ(TableRows[LookupTableKind], a.rowsAfter) << a.name;
        EXPECT_EQ(Cell(LookupTableKind, a.rowsAfter, 1), -7) << a.name;
    }
}

// SAVELOOK /APPEND onto files written here by hand, each with the row 1 2: after it
// readers see that row, then 5 6 and 7 8.
TEST_F(MacroRunTest, SaveLookAppendPutsTheRowsAfterTheFilesOwnWhereEveryReaderSeesThem) {
    struct Case {
        const char* name;
        const char* before;
        const char* words;
        const char* firstLine;  // the text file's counts afterwards ("" for .CSV)
    };
    const Case cases[] = {
        {"counted.txt", "1 -2\r\nA3 x\r\nA3 y\r\n1\t2\t\r\n", " /APPEND", "3 -2"},
        {"counting.txt", "-1 -2\r\nA3 x\r\nA3 y\r\n1\t2\t\r\n\r\n", " /append", "-1 -2"},
        {"plain.txt", "1 2\r\n1 2", "  APPEND", "3 2"},
        {"unix.txt", "1 2 rows and columns\n1 2\n", " /APPEND", "3 2 rows and columns"},
        {"values.csv", "1,2,\r\n", " /APPEND", ""},
        {"nothing.csv", "1,2\r\n", " /Append", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteModel(c.name, c.before);
        const TMacroOutcome outcome = SaveLook(c.name, c.words);
        ASSERT_FALSE(outcome.stopped) << outcome.errorText;
        const std::string after = ReadFile(Path(c.name));
        // The file's own lines stay; only a text file's row count changes.
        const std::string before = c.before;
        const std::size_t firstEnd = before.find_first_of("\r\n");
        if (*c.firstLine) {
            EXPECT_EQ(after.substr(0, after.find_first_of("\r\n")), c.firstLine);
            EXPECT_EQ(after.substr(std::string(c.firstLine).size(), before.size() - firstEnd),
                      before.substr(firstEnd));
        } else {
            EXPECT_EQ(after.substr(0, before.size()), before);
        }
        FreeTableForms();
        const TMacroOutcome opened = Run({"OPENLOOK " + Path(c.name)});
        ASSERT_FALSE(opened.stopped) << opened.errorText;
        ASSERT_EQ(TableRows[LookupTableKind], 3);
        const Extended expected[3][2] = {{1, 2}, {5, 6}, {7, 8}};
        for (int r = 1; r <= 3; ++r)
            for (int col = 1; col <= 2; ++col)
                EXPECT_EQ(Cell(LookupTableKind, r, col), expected[r - 1][col - 1])
                    << "row " << r << " column " << col;
        FreeTableForms();
        Solve("y = Lookup('" + Path(c.name) + "', 3, 2)\r\nz = Lookup('" + Path(c.name) + "', 1, 1)\r\n");
        ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
        EXPECT_EQ(ValueOf("y"), 8);
        EXPECT_EQ(ValueOf("z"), 1);
    }
}

TEST_F(MacroRunTest, SaveLookAppendRefusesAFileTheRowsCannotFollowAndLeavesItAsItWas) {
    struct Case {
        const char* name;
        const char* before;
        std::string why;
    };
    const Case cases[] = {
        {"three.csv", "1,2,3\r\n", "it has 3 columns and the table 2"},
        {"three.txt", "1 -3\r\nA3 x\r\nA3 y\r\nA3 z\r\n1\t2\t3\t\r\n", "it has 3 columns and the table 2"},
        {"one.txt", "1 1\r\n4\r\n", "it has 1 column and the table 2"},
        // Two rows written over three lines: a new row cannot simply follow.
        {"spread.txt", "2 2\r\n1\r\n2\r\n3 4\r\n", "it holds 3 lines of values for 2 rows"},
        // More lines than the file counts: the reader would take the first of them.
        {"uncounted.txt", "1 2\r\n1 2\r\n3 4\r\n", "it holds 2 lines of values for 1 row"},
        {"semicolons.csv", "1;2;\r\n", "its values are separated by \";\" and this system's by \",\""},
        // Numbers in a column of text would read back as text, or stop the reader.
        {"names.txt", "1 -2\r\nS3 name\r\nA3 y\r\n'pump'\t2\t\r\n", "its column 1 holds text and the table's numbers"},
        {"names.csv", "1,'pump',\r\n", "its column 2 holds text and the table's numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteModel(c.name, c.before);
        const TMacroOutcome outcome = SaveLook(c.name, " /APPEND");
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.errorText,
                  "The Lookup table's rows cannot be added to " + Path(c.name) + ": " + c.why + ".  The file was left as it was.");
        EXPECT_EQ(ReadFile(Path(c.name)), c.before);
    }
    // Text added to a column of numbers, likewise.
    WriteModel("names.txt", "2 -2\r\nS3 name\r\nA3 y\r\n'a'\t1\t\r\n'b'\t2\t\r\n");
    const std::string numbers = "1 -2\r\nA3 x\r\nA3 y\r\n1\t2\t\r\n";
    WriteModel("numbers.txt", numbers);
    const TMacroOutcome text = Run({"OPENLOOK " + Path("names.txt"), "SAVELOOK " + Path("numbers.txt") + " /APPEND"});
    EXPECT_TRUE(text.stopped);
    EXPECT_EQ(text.errorText, "The Lookup table's rows cannot be added to " + Path("numbers.txt") +
                                  ": its column 1 holds numbers and the table's text.  The file was left as it was.");
    EXPECT_EQ(ReadFile(Path("numbers.txt")), numbers);
    // A file that is no lookup file says why, as opening it would.
    WriteModel("words.txt", "some words\r\n");
    const TMacroOutcome outcome = SaveLook("words.txt", " /APPEND");
    EXPECT_TRUE(outcome.stopped);
    EXPECT_NE(outcome.errorText.find(Path("words.txt")), std::string::npos) << outcome.errorText;
    EXPECT_EQ(ReadFile(Path("words.txt")), "some words\r\n");
}

// APPEND counts as a word of its own: a word that only contains it is refused and the
// file left as it was; without a word the file is written anew; a file that is not
// there yet is written whole.
TEST_F(MacroRunTest, SaveLookAppendsOnlyForTheWordAppend) {
    const std::string old = "1 -2\r\nA3 x\r\nA3 y\r\n1\t2\t\r\n";
    for (const char* words : {" NOAPPEND", " /APPENDIX", " /NO-APPEND"}) {
        SCOPED_TRACE(words);
        WriteModel("a.txt", old);
        const TMacroOutcome outcome = SaveLook("a.txt", words);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_NE(outcome.errorText.find("is not a word of the SAVELOOK command"), std::string::npos)
            << outcome.errorText;
        EXPECT_EQ(ReadFile(Path("a.txt")), old);
    }
    WriteModel("a.txt", old);
    ASSERT_FALSE(SaveLook("a.txt", "").stopped);
    FreeTableForms();
    ASSERT_FALSE(Run({"OPENLOOK " + Path("a.txt")}).stopped);
    EXPECT_EQ(TableRows[LookupTableKind], 2);
    EXPECT_EQ(Cell(LookupTableKind, 1, 1), 5);
    ASSERT_FALSE(SaveLook("new.txt", " /APPEND").stopped);
    FreeTableForms();
    ASSERT_FALSE(Run({"OPENLOOK " + Path("new.txt")}).stopped);
    EXPECT_EQ(TableRows[LookupTableKind], 2);
    EXPECT_EQ(Cell(LookupTableKind, 2, 2), 8);
}

TEST_F(MacroRunTest, CopyPutsTheNamedRangeOfATableOnTheClipboard) {
    std::vector<std::string> lines = {"NEWLOOK ROWS 6 COLS 4"};
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 4; ++c) lines.push_back("LOOKUP[" + std::to_string(r) + "," + std::to_string(c) + "]=" + std::to_string(10 * r + c));
    lines.push_back("COPY LookupTable R2 C1:R5 C3");
    const TMacroOutcome outcome = Run(lines);
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    ASSERT_TRUE(platform_.clipboard.has_value());
    EXPECT_EQ(*platform_.clipboard, "21\t22\t23\r\n31\t32\t33\r\n41\t42\t43\r\n51\t52\t53");
    Run({"COPY LOOKUPTABLE C4"});
    EXPECT_EQ(*platform_.clipboard, "14\r\n24\r\n34\r\n44\r\n54\r\n64");
    editor_.SetText("a = 1\r\nbb = 2\r\n");
    Run({"COPY Equations L2 C1:L2 C2"});
    EXPECT_EQ(*platform_.clipboard, "bb");
}

// A range the table or the text has not, or a table or solution that is not there,
// refuses the line: the clipboard keeps what it held (cut to the table's cells, the
// copy would pass for the range named), and the lines after it do not run.
TEST_F(MacroRunTest, CopyRefusesRangesAndThingsThatAreNotThere) {
    Run({"COPY LOOKUPTABLE"});
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"*** Error *** There is no Lookup table to copy: COPY LOOKUPTABLE"}));
    Run({"COPY SolutionWindow"});
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"*** Error *** There is no solution to copy: COPY SolutionWindow"}));
    std::vector<std::string> lines = {"NEWLOOK ROWS 3 COLS 2"};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) lines.push_back("LOOKUP[" + std::to_string(r) + "," + std::to_string(c) + "]=" + std::to_string(10 * r + c));
    ASSERT_FALSE(Run(lines).stopped);
    editor_.SetText("a = 1\r\nbb = 2\r\n");
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"COPY LookupTable R1 C1:R3 C3", "The Lookup table has columns 1 to 2, not columns 1 to 3"},
        {"COPY LookupTable R2 C1:R4 C2", "The Lookup table has rows 1 to 3, not rows 2 to 4"},
        {"COPY LookupTable R0 C1:R2 C2", "The Lookup table has rows 1 to 3, not rows 0 to 2"},
        {"COPY LookupTable C3", "The Lookup table has columns 1 to 2, not columns 3 to 2"},
        {"COPY LookupTable R3 C1:R2 C2", "The Lookup table has rows 1 to 3, not rows 3 to 2"},
        {"COPY PARAMETRICTABLE", "There is no Parametric table to copy"},
        {"COPY Equations L3 C1", "The COPY command needs a range the Equations text has"},
        {"COPY Equations L1 C1:L9 C1", "The COPY command needs a range the Equations text has"},
        {"COPY Equations L2 Cx", "The COPY command needs a range the Equations text has"},
        {"COPY Equations 5:99", "The COPY command needs a range the Equations text has"},
    };
    for (const Case& c : cases) {
        platform_.clipboard = "kept";
        const TMacroOutcome outcome = Run({c.line, "UNITS F"});
        EXPECT_TRUE(outcome.stopped) << c.line;
        EXPECT_EQ(outcome.errorText.rfind(c.said, 0), 0u) << c.line << ": " << outcome.errorText;
        EXPECT_NE(outcome.errorText.find(c.line), std::string::npos) << outcome.errorText;
        EXPECT_EQ(platform_.clipboard, std::optional<std::string>("kept")) << c.line;
        EXPECT_EQ(UnitSettings.UnitSystem, 0) << c.line;
    }
    ASSERT_FALSE(Run({"COPY LookupTable R2 C2:R3 C2", "COPY Equations 8:9"}).stopped);
    EXPECT_EQ(platform_.clipboard, std::optional<std::string>("bb"));
}

// What VARINFO would cut or leave unset is refused: a name or units longer than 30
// characters (cut, they would name another variable or unit), an item without its
// value, a display format it does not know.
TEST_F(MacroRunTest, VarInfoRefusesWhatItWouldCutOrPassOver) {
    const std::string longName(31, 'p');
    const std::string longUnits(31, 'u');
    const std::string lines[] = {
        "VARINFO " + longName + " GUESS=3",
        "VARINFO T GUESS=3 UNITS='" + longUnits + "'",
        "VARINFO T GUESS=3 LOWER",
        "VARINFO T GUESS=3 DISPLAY=X7",
        "VARINFO T GUESS=3 DISPLAY=F12",
        "DEFVARINFO T UPPER",
        "NEWTABLE 2 T " + longName,
    };
    for (const std::string& line : lines) {
        const TMacroOutcome outcome = Run({line, "UNITS F"});
        EXPECT_TRUE(outcome.stopped) << line;
        EXPECT_NE(LogBody().back().rfind("*** Error *** ", 0), std::string::npos) << line;
        EXPECT_EQ(UnitSettings.UnitSystem, 0) << line;
    }
    EXPECT_EQ(Var(longName.substr(0, 30)), nullptr);
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
}

TEST_F(MacroRunTest, VarInfoSetsGuessBoundsFormatAndUnits) {
    Run({"VARINFO Pressure GUESS=3 LOWER=0 UPPER=INF DISPLAY=F2 UNITS='kPa'", "VARIABLES T 7", "DEFVARINFO q LOWER -INF DISPLAY E3 UNITS 'W'"});
    const TVariableRecord* p = Var("Pressure");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Guess, 3);
    EXPECT_EQ(p->Lower, 0);
    EXPECT_EQ(p->Upper, InfiniteValue);
    EXPECT_EQ(p->Format.Kind, 1);
    EXPECT_EQ(p->Format.Digits, 2);
    EXPECT_EQ(p->Units, "kPa");
    ASSERT_NE(Var("T"), nullptr);
    EXPECT_EQ(Var("T")->Guess, 7);
    const TVarDefaults& q = VarDefaults['Q' - 'A'];
    EXPECT_EQ(q.Lower, -InfiniteValue);
    EXPECT_EQ(q.Format.Kind, 0);
    EXPECT_EQ(q.Format.Digits, 3);
    EXPECT_EQ(q.Units, "W");
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"Setting VarInfo for Pressure:Guess=3  Lower=0  Upper=INF  Format=F2  Units=kPa",
                                                   "Setting VarInfo for T:Guess=7  ",
                                                   "Setting Default VarInfo for Q  Lower=-INF  Format=E3  Units=W"}));
}

TEST_F(MacroRunTest, AnAutomaticFormatKeepsTheRecordedDigits) {
    // (format, kind, digits): "A" with digits is what the dialogs record.
    const struct {
        const char* format;
        int kind;
        int digits;
    } cases[] = {{"A5", 3, 5}, {"A", 3, 3}, {"F4", 1, 4}, {"H", 2, 4}};
    for (const auto& c : cases) {
        Run({std::string("VARINFO Pressure GUESS=3 DISPLAY=") + c.format});
        const TVariableRecord* p = Var("Pressure");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Format.Kind, c.kind) << c.format;
        EXPECT_EQ(p->Format.Digits, c.digits) << c.format;
    }
}

TEST_F(MacroRunTest, TheMacroWindowStopsAtAReportedProblemAndShowsItAndQuitDoesNotEndIt) {
    TMacroRequest request;
    request.name = "MacroWindow";
    request.windowLines = {"NEWTABLE 2 A", "QUIT", "PARAMETRIC[9,1]=1", "UNITS F"};
    request.logPath = Path("QELMacro.log");
    const TMacroOutcome outcome = RunMacro(*host_, request);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.quitAsked);
    EXPECT_EQ(MacroExecuting, 1);
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    const std::string said = "The Parametric table has rows 1 to 2, not row 9; nothing was done: PARAMETRIC[9,1]=1";
    EXPECT_EQ(platform_.shownBoxes[0].text, said);
    EXPECT_NE(ReadFile(Path("QELMacro.log")).find("\r\nQuitting\r\n*** Error *** " + said + "\r\n"), std::string::npos);
}

TEST_F(MacroRunTest, AParameterNumberThatIsNoWholeNumberAndAMissingFileEndTheRunWithAStopLine) {
    const TMacroOutcome outcome = Run({"UNITS %%x", "UNITS F"}, {"K"});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"*** Error *** 'x' is not a valid integer value."}));
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
    TMacroRequest request;
    request.name = Path("missing.vuv");
    request.logPath = Path("QELMacro.log");
    EXPECT_TRUE(RunMacro(*host_, request).stopped);
    EXPECT_NE(ReadFile(Path("QELMacro.log")).find("*** Error *** File " + Path("missing.vuv") + " was not found.\r\nStopping at: "),
              std::string::npos);
}

// Macros on the program's own documents, run as from the command line (AutomationRun:
// nobody answers a box).
class MacroDocumentTest : public MacroRunTest {
protected:
    void SetUp() override {
        MacroRunTest::SetUp();
        AutomationRun = 1;
        host_->SetDocuments(&documents_);
    }
    void TearDown() override {
        host_->SetDocuments(nullptr);
        AutomationRun = 0;
        MacroRunTest::TearDown();
    }
    // A document written by the document code from the text (solved first, so that it
    // holds the variables), then the model emptied as a new program would start.
    void MakeDocument(const std::string& name, const std::string& text, const std::vector<std::string>& macro = {}) {
        Solve(text);
        if (!macro.empty()) {
            const TMacroOutcome made = Run(macro);
            ASSERT_FALSE(made.stopped) << made.errorText;
        }
        ASSERT_TRUE(SaveDocumentFile(Path(name), false, false));
        Empty();
    }
    void Empty() {
        ResetModel();
        FreeTableForms();
        editor_.SetText("");
        windows_.SetDocumentFile({});
    }
    // The document read back as the File menu's Open reads it.
    void Reopen(const std::string& name) {
        Empty();
        ASSERT_TRUE(ReadDocumentFile(false, Path(name))) << LastBox();
    }
    std::string LastBox() const { return platform_.shownBoxes.empty() ? "" : platform_.shownBoxes.back().text; }

    HeadlessFileWindows windows_;
    MacroDocumentFiles documents_{windows_};
};

// x^2 = 4 has two roots: the guess stored with x picks one.
TEST_F(MacroDocumentTest, ADocumentIsOpenedChangedSolvedAndSavedUnderANewName) {
    MakeDocument("Roots.QEL", "x^2 = 4\r\ny = 3*x\r\n");
    const std::string original = ReadFile(Path("Roots.QEL"));
    const TMacroOutcome outcome = Run({"OPEN " + Path("roots.qel"), "VARINFO x GUESS=-3 UNITS 'm'", "SOLVE",
                                       "SAVE " + Path("Negative.QEL"), "SAVESOL " + Path("sol.txt")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_FALSE(outcome.problemsLogged);
    EXPECT_EQ(ReadFile(Path("sol.txt")), "x=-2 [m]\r\ny=-6 \r\n\r\n");
    const std::vector<std::string> log = LogBody();
    ASSERT_EQ(log.size(), 7u);
    // The document goes by the file's own name, whatever case the macro wrote.
    EXPECT_EQ(log[2], "Solving " + Path("Roots.QEL"));
    EXPECT_EQ(log[3], "Solve: solved");
    EXPECT_EQ(log[5], "Saving " + Path("Negative.QEL"));
    // The document opened is left as it was; the new one holds the change and the result.
    EXPECT_EQ(ReadFile(Path("Roots.QEL")), original);
    Reopen("Negative.QEL");
    EXPECT_EQ(editor_.Text(), "x^2 = 4\r\ny = 3*x\r\n");
    ASSERT_NE(Var("x"), nullptr);
    EXPECT_EQ(Var("x")->Guess, -3);
    EXPECT_EQ(Var("x")->Units, "m");
    EXPECT_NEAR(ValueOf("x"), -2, 1E-6L);
    EXPECT_NEAR(ValueOf("y"), -6, 1E-6L);
}

TEST_F(MacroDocumentTest, TheParametricTableOfADocumentIsSolvedForAChangedInputAndSavedWithIt) {
    MakeDocument("Heating.QEL", "cp = 4.18\r\nT1 = 20\r\nm = 2\r\nq = m*cp*(T2 - T1)\r\n",
                 {"NEWTABLE 3 T2 q", "ALTERVAL T2 FIRST=40 INC=20"});
    const TMacroOutcome outcome = Run({"OPEN " + Path("HEATING.qel"), "PARAMETRIC[2,1]=75", "SOLVETABLE",
                                       "SAVE " + Path("Solved.QEL")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    Reopen("Solved.QEL");
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    const Extended T2[] = {40, 75, 80}, q[] = {167.2L, 459.8L, 501.6L};  // q = 2 kg * 4.18 kJ/kg-K * (T2 - 20 C)
    for (int32_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(Cell(ParametricTableKind, r, 1), T2[r - 1]) << "run " << r;
        EXPECT_NEAR(Cell(ParametricTableKind, r, 2), q[r - 1], 1E-9L) << "run " << r;
    }
}

TEST_F(MacroDocumentTest, MergeTakesOnlyTheEquationsAndNewEmptiesTheModelWithoutAQuestion) {
    MakeDocument("A.QEL", "x = 2\r\n");
    // B's settings must stay behind: only its equations are merged.
    Solve("y = x + 1\r\n");
    UnitSettings.UnitSystem = 1;
    ASSERT_TRUE(SaveDocumentFile(Path("B.QEL"), false, false));
    UnitSettings.UnitSystem = 0;
    Empty();
    WriteModel("c.txt", "z = y*10\n");
    TMacroOutcome outcome = Run({"OPEN " + Path("A.QEL"), "MERGE " + Path("b.QEL") + " /0", "MERGE " + Path("C.TXT") + " /18",
                                 "SOLVE", "SAVESOL " + Path("sol.txt")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(editor_.Text(), "y = x + 1\r\nx = 2\r\nz = y*10\r\n");
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
    EXPECT_EQ(windows_.DocumentFile(), Path("A.QEL"));
    EXPECT_EQ(ReadFile(Path("sol.txt")), "x=2 \r\ny=3 \r\nz=30 \r\n\r\n");
    EXPECT_EQ(DocumentSaved, 0);

    // The merged model is unsaved: an unattended NEW drops it without asking.
    outcome = Run({"NEW", "SOLVE"});
    EXPECT_TRUE(platform_.shownBoxes.empty()) << LastBox();
    EXPECT_FALSE(outcome.problemsLogged);
    EXPECT_EQ(editor_.Text(), "");
    EXPECT_EQ(windows_.DocumentFile(), "");
    EXPECT_EQ(FindVariable("x"), 0);
    EXPECT_EQ(LogBody(), (std::vector<std::string>{"NEW", "Solving ", "*** Error *** There are no equations to solve."}));
}

TEST_F(MacroDocumentTest, AFileThatCannotBeReadOrWrittenStopsTheRunWithItsMessageAndLeavesTheModel) {
    MakeDocument("A.QEL", "x = 2\r\n");
    std::ofstream(Path("bad.QEL"), std::ios::binary) << std::string("\x04X5.2", 5);
    // A folder name that is a regular file: nothing can be written below it.
    WriteModel("plain.txt", "x = 1\r\n");
    std::ofstream(Path("broken.lib"), std::ios::binary) << "FUNCTION twice(x)\r\n  twice := 2*\r\nEND\r\n";
    // A library with a module, whole, then cut after its equation text and inside
    // its variable records; and an empty one.
    Solve("MODULE Pump(a : b)\r\n  b = 2*a\r\nEND\r\nCALL Pump(3 : y)\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("whole.LIB"), false, false));
    const std::string library = ReadFile(Path("whole.LIB"));
    TLibraryHead head;
    ASSERT_TRUE(ReadLibraryHead(std::vector<uint8_t>(library.begin(), library.end()), head));
    ASSERT_LT(head.End + 10, library.size());
    std::ofstream(Path("cut.LIB"), std::ios::binary) << library.substr(0, head.End);
    std::ofstream(Path("cutrecords.LIB"), std::ios::binary) << library.substr(0, library.size() - 10);
    std::ofstream(Path("empty.LIB"), std::ios::binary) << "";
    Empty();
    // Far larger than any document or library (sparse: no disk space taken).
    for (const char* name : {"huge.QEL", "huge.LIB", "huge.txt"}) {
        std::ofstream(Path(name), std::ios::binary) << "x = 1\r\n";
        std::filesystem::resize_file(Path(name), std::uintmax_t{5} << 30);
    }
    // What a document or library that ends before its records do is refused with.
    const std::string cutShort =
        "Unexpected error (the file ends too early: it was cut short or is damaged) occurred while reading";
    struct Case {
        std::string line;
        std::string error;  // the start of the logged error
    };
    const Case cases[] = {
        {"OPEN " + Path("missing.QEL"), "File " + Path("missing.QEL") + " was not found."},
        {"OPEN " + Path("bad.qel"), cutShort},
        {"MERGE " + Path("bad.QEL"), cutShort},
        {"SAVE " + Path("plain.txt/out.QEL"), "Not a directory (I/O error 3)."},
        {"SAVE " + Path("plain.txt/out.txt"), "Not a directory (I/O error 3)."},
        {"LOADLIB " + Path("broken.LIB"), ""},
        // Records that end early are refused as a cut document is, not loaded in part.
        {"LOADLIB " + Path("cut.LIB"), cutShort + " " + Path("cut.LIB")},
        {"LOADLIB " + Path("cutrecords.LIB"), cutShort + " " + Path("cutrecords.LIB")},
        {"LOADLIB " + Path("empty.LIB"), cutShort + " " + Path("empty.LIB")},
        {"OPEN " + Path("huge.QEL"), Path("huge.QEL") + " is larger than 64 MB and was not read."},
        {"OPEN " + Path("huge.txt"), Path("huge.txt") + " is larger than 64 MB and was not read."},
        {"MERGE " + Path("huge.QEL"), Path("huge.QEL") + " is larger than 64 MB and was not read."},
        {"LOADLIB " + Path("huge.LIB"), Path("huge.LIB") + " is larger than 64 MB and was not read."},
    };
    for (const Case& c : cases) {
        Empty();
        const TMacroOutcome outcome = Run({"OPEN " + Path("A.QEL"), c.line, "SAVE " + Path("after.QEL")});
        EXPECT_TRUE(outcome.stopped) << c.line;
        const std::vector<std::string> log = LogBody();
        ASSERT_EQ(log.size(), 3u) << c.line;
        EXPECT_EQ(log[2].rfind("*** Error *** " + c.error, 0), 0u) << log[2];
        // A write error names the file it could not write.
        if (c.line.rfind("SAVE", 0) == 0) {
            EXPECT_NE(log[2].find(c.line.substr(5)), std::string::npos) << log[2];
        }
        // Nothing after the error ran, nothing half-written is left, the model is as it was.
        EXPECT_FALSE(std::filesystem::exists(Path("after.QEL"))) << c.line;
        EXPECT_EQ(editor_.Text(), "x = 2\r\n") << c.line;
        EXPECT_EQ(windows_.DocumentFile(), Path("A.QEL")) << c.line;
        EXPECT_TRUE(std::filesystem::is_regular_file(Path("plain.txt")));
        EXPECT_EQ(LoadingFile, 0) << c.line;
    }
    EXPECT_TRUE(platform_.shownBoxes.empty()) << LastBox();
}

// Every writer of a table refuses, before it writes and with the limit named, a file
// its reader would refuse: at 32,000 rows a table of 180 columns is saved as a
// document and as a binary lookup file and read back, one of 200 columns would pass
// the 64 MB that is read (11 bytes a cell) and is not saved; the text and CSV forms,
// about 17 bytes a cell, already pass it at 130 columns.
TEST_F(MacroDocumentTest, EveryTableWriterRefusesWhatItsReaderWouldNotTakeAndNamesTheLimit) {
    MakeDocument("A.QEL", "x = 2\r\n");
    struct Case {
        int32_t columns;
        const char* file;
        bool written;
    };
    const Case cases[] = {
        {180, "big.QEL", true},  {180, "big.lkt", true},  {200, "big.QEL", false},
        {200, "big.lkt", false}, {100, "big.txt", true},  {130, "big.txt", false},
        {100, "big.csv", true},  {130, "big.csv", false},
    };
    for (const Case& c : cases) {
        Empty();
        const std::string path = Path(c.file);
        std::ofstream(path, std::ios::binary) << "old";
        const bool document = std::string(c.file).find(".QEL") != std::string::npos;
        const std::string save = (document ? "SAVE " : "SAVELOOK ") + path;
        const TMacroOutcome outcome = Run({"OPEN " + Path("A.QEL"),
                                           "NEWLOOK ROWS 32000 COLS " + std::to_string(c.columns), "LOOKUP[32000,1]=1.25",
                                           save});
        const std::string what = std::to_string(c.columns) + " columns to " + c.file;
        if (!c.written) {
            EXPECT_TRUE(outcome.stopped) << what;
            EXPECT_NE(outcome.errorText.find(path + " would be larger than 64 MB, the most this program reads back: it "
                                                    "was not written"),
                      std::string::npos)
                << what << ": " << outcome.errorText;
            EXPECT_EQ(ReadFile(path), "old") << what;
            continue;
        }
        ASSERT_FALSE(outcome.stopped) << what << ": " << outcome.errorText;
        EXPECT_LE(std::filesystem::file_size(path), MaxFileReadBytes) << what;
        Empty();
        const TMacroOutcome reopened = Run({(document ? "OPEN " : "OPENLOOK ") + path});
        ASSERT_FALSE(reopened.stopped) << what << ": " << reopened.errorText;
        ASSERT_NE(TableFormOf(LookupTableKind), nullptr) << what;
        EXPECT_EQ(TableRows[LookupTableKind], 32000) << what;
        EXPECT_EQ(TableFormOf(LookupTableKind)->Columns.size(), static_cast<std::size_t>(c.columns)) << what;
        EXPECT_EQ(Cell(LookupTableKind, 32000, 1), 1.25L) << what;
    }
    EXPECT_TRUE(platform_.shownBoxes.empty()) << LastBox();
}

// SAVE writes the form its name asks for; a form that leaves out the tables, plots or
// diagram the document holds says so in the log, naming the document that keeps
// them, and the run goes on with its status telling of it. (The file is written: a
// recorded Save As of the equations text replays.)
TEST_F(MacroDocumentTest, ASaveInATextFormSaysWhatItLeavesOut) {
    Solve("x = 2*y\r\n");
    TMacroOutcome outcome = Run({"SAVE " + Path("bare.txt")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_FALSE(outcome.problemsLogged);
    CreatePlotWindows(Preferences);
    outcome = Run({"NEWTABLE 3 Y X", "ALTERVAL Y FIRST=1 INC=1", "SOLVETABLE", "NEWPLOT X Y Y X", "SAVE " + Path("m.txt"),
                   "SAVE " + Path("m.XPT"), "SAVE " + Path("m.LIB"), "SAVE " + Path("m.QEL"), "UNITS F"});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_TRUE(outcome.problemsLogged);
    EXPECT_EQ(UnitSettings.UnitSystem, 1);
    const std::vector<std::string> log = LogBody();
    const auto after = [&](const std::string& line) {
        const auto at = std::find(log.begin(), log.end(), line);
        return at == log.end() || at + 1 == log.end() ? std::string() : *(at + 1);
    };
    EXPECT_EQ(after("Saving " + Path("m.txt")), Path("m.txt") + " keeps the equations, not the Parametric table and its results "
                                                               "and plots: saving it as the document " + Path("m.QEL") + " keeps them.");
    EXPECT_EQ(after("Saving " + Path("m.XPT")), Path("m.XPT") + " keeps the equations and tables, not the plots: saving it as the "
                                                               "document " + Path("m.QEL") + " keeps them.");
    EXPECT_NE(after("Saving " + Path("m.LIB")).find("not the Parametric table and its results and plots"), std::string::npos);
    EXPECT_EQ(after("Saving " + Path("m.QEL")), "Setting the Unit System to F");
    // The text file holds the equations as written.
    EXPECT_NE(ReadFile(Path("m.txt")).find("x = 2*y"), std::string::npos);
    DisposeAllPlotWindows();
}

// An export holds a Lookup table's text only as the numbers that stand for its
// strings, which mean nothing when it is read back: a save as .XPT says so, as of
// plots, and a table of numbers alone says nothing.
TEST_F(MacroDocumentTest, AnExportSaysItLeavesOutTheTextOfTheLookupTable) {
    Solve("x = 3\r\n");
    std::ofstream(Path("metals.csv"), std::ios::binary) << "'Copper',401\r\n'Iron',80\r\n";
    std::ofstream(Path("numbers.csv"), std::ios::binary) << "1,401\r\n2,80\r\n";
    TMacroOutcome outcome = Run({"OPENLOOK " + Path("numbers.csv"), "SAVE " + Path("n.XPT")});
    EXPECT_FALSE(outcome.problemsLogged);
    outcome = Run({"OPENLOOK " + Path("metals.csv"), "SAVE " + Path("m.XPT"), "SAVE " + Path("m.QEL")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_TRUE(outcome.problemsLogged);
    const std::vector<std::string> log = LogBody();
    const auto at = std::find(log.begin(), log.end(), "Saving " + Path("m.XPT"));
    ASSERT_TRUE(at != log.end() && at + 1 != log.end());
    EXPECT_EQ(*(at + 1), Path("m.XPT") + " keeps the equations and tables, not the text in the Lookup table: saving it as "
                                          "the document " + Path("m.QEL") + " keeps them.");
}

// A box the document code shows on success (here: the document comes from a newer
// version) is no error, but the log keeps it and the run's status tells of it.
TEST_F(MacroDocumentTest, AWarningOfADocumentThatWasReadIsLoggedAndTheRunGoesOn) {
    Solve("x = 2\r\n");
    TDocumentImage image = CaptureDocument(false);
    image.Version = "9.500";
    const std::vector<uint8_t> bytes = EncodeDocument(image);
    std::ofstream(Path("Newer.QEL"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    Empty();
    const TMacroOutcome outcome = Run({"OPEN " + Path("Newer.QEL"), "SOLVE", "SAVESOL " + Path("sol.txt")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_TRUE(outcome.problemsLogged);
    SetMessageParam(1, "9.500");
    SetMessageParam(2, VersionString);
    const std::vector<std::string> log = LogBody();
    ASSERT_EQ(log.size(), 6u);  // the solve's report after "Solving"
    EXPECT_EQ(log[1], LoadMessageText(WarnNewerFileVersion));
    EXPECT_EQ(ReadFile(Path("sol.txt")), "x=2 \r\n\r\n");
    EXPECT_TRUE(platform_.shownBoxes.empty()) << LastBox();
}

TEST_F(MacroDocumentTest, ALibraryIsLoadedWithoutTouchingTheEquations) {
    std::ofstream(Path("LIB1.LIB"), std::ios::binary) << "FUNCTION twice(x)\r\n  twice := 2*x\r\nEND\r\n";
    MakeDocument("Uses.QEL", "y = 1\r\n");
    const std::string text = "y = twice(4)\r\n";
    WriteModel("uses.txt", text);
    const TMacroOutcome outcome = Run({"OPEN " + Path("USES.TXT"), "LOADLIB " + Path("lib1.lib"), "SOLVE", "SAVESOL " + Path("sol.txt")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_EQ(editor_.Text(), text);
    EXPECT_EQ(LoadingFile, 0);
    EXPECT_EQ(ReadFile(Path("sol.txt")), "y=8 \r\n\r\n");
}

// On the desktop a document is dropped unasked only after its changes are kept in its
// auto-save file. Every line that changes what the document holds must leave it
// changed, as the same change made in a window does: the OPEN of another document
// after it then keeps the work, and the file kept differs from the document as saved.
TEST_F(MacroDocumentTest, EveryLineThatChangesTheDocumentHasItKeptBeforeAnOpenDropsIt) {
    MakeDocument("A.QEL", "x^2 = 4\r\ny = 3*x\r\n",
                 {"VARINFO x GUESS=-3", "NEWTABLE 3 x y", "NEWLOOK ROWS 2 COLS 2", "LOOKUP[1,1]=5", "LOOKUP[2,1]=7", "LOOKUP[1,2]=6",
                  "LOOKUP[2,2]=8",
                  "NEWPLOT TABLE LOOKUP X Column1 Y Column2"});
    MakeDocument("B.QEL", "z = 1\r\n");
    WriteModel("more.txt", "w = 5\r\n");
    WriteModel("cubes.txt", "3 2\r\n1 1\r\n2 8\r\n3 27\r\n");
    const std::string saved = ReadFile(Path("A.QEL"));
    const std::string autoSave = AutoSaveOf(Path("A.QEL"));
    MacroDocumentFiles keeping(windows_, true);
    host_->SetDocuments(&keeping);
    const std::vector<std::vector<std::string>> changes = {
        {"VARINFO x GUESS=-5"},
        {"VARINFO y LOWER=-100"},
        {"VARINFO y UPPER=100"},
        {"VARINFO y DISPLAY F2"},
        {"VARINFO y UNITS 'm'"},
        {"VARINFO x 4"},
        {"STOPCRIT IT 77"},
        {"STOPCRIT TIME 99"},
        {"STOPCRIT RES 1E-7 VAR 1E-8"},
        {"SOLVE", "UPDATEGUESS"},
        {"RESETGUESS"},
        {"UNITS F"},
        {"DEFVARINFO Q GUESS=5"},
        {"MERGE " + Path("more.txt") + " /0"},
        {"NEWTABLE 2 x y"},
        {"ALTERVAL x FIRST=1 INC=1"},
        {"PARAMETRIC[1,2]=9"},
        {"SOLVETABLE"},
        {"LOOKUP[2,2]=9"},
        {"NEWLOOK ROWS 3 COLS 1"},
        {"OPENLOOK " + Path("cubes.txt")},
        {"NEWPLOT TABLE LOOKUP X Column2 Y Column1"},
        {"OVERLAYPLOT 1 TABLE LOOKUP X Column2 Y Column1"},
        {"MODIFYAX X MIN 0 MAX 10"},
        {"MODIFYPLOT 1 WIDTH 3 IN"},
        {"DELETEPLOT 1"},
    };
    for (const std::vector<std::string>& change : changes) {
        std::filesystem::remove(autoSave);
        std::vector<std::string> lines{"OPEN " + Path("A.QEL")};
        lines.insert(lines.end(), change.begin(), change.end());
        lines.push_back("OPEN " + Path("B.QEL"));
        const TMacroOutcome outcome = Run(lines);
        EXPECT_FALSE(outcome.stopped) << change.front() << ": " << outcome.errorText;
        if (!std::filesystem::exists(autoSave)) {
            ADD_FAILURE() << change.front() << " was not kept";
            continue;
        }
        EXPECT_NE(ReadFile(autoSave), saved) << change.front();
        const std::vector<std::string> log = LogBody();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind("The changed document was kept in ", 0) == 0 && l.find(autoSave) != std::string::npos;
        })) << change.front();
    }
    // Without a change nothing is kept, and the document saved again is the same file:
    // the files compared above differ by the change alone.
    std::filesystem::remove(autoSave);
    const TMacroOutcome outcome = Run({"OPEN " + Path("A.QEL"), "SAVE " + Path("Same.QEL"), "OPEN " + Path("B.QEL")});
    EXPECT_FALSE(outcome.stopped) << outcome.errorText;
    EXPECT_FALSE(std::filesystem::exists(autoSave));
    EXPECT_EQ(ReadFile(Path("Same.QEL")), saved);
    host_->SetDocuments(&documents_);
}

TEST_F(MacroRunTest, SettingsVariableInformationAndCellLinesTellTheListeners) {
    Run({"NEWTABLE 2 T X", "NEWLOOK ROWS 2 COLS 2"});
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    struct Case {
        const char* line;
        ModelEvent event;
        std::vector<int32_t> arguments;
    };
    const Case cases[] = {
        {"UNITS F PSIA", ModelEvent::UnitSystemChanged, {0}},
        {"UNITS F", ModelEvent::UnitSystemChanged, {}},  // English already: no change
        {"STOPCRIT IT=77", ModelEvent::PreferencesChanged, {SettingsRecordStopCriteria}},
        {"VARINFO T UNITS='K'", ModelEvent::VariableInfoChanged, {0}},
        {"ALTERVAL T FIRST=1 INC=1", ModelEvent::TableCellsChanged, {ParametricTableKind}},
        {"PARAMETRIC[2,2]=5", ModelEvent::TableCellsChanged, {ParametricTableKind}},
        {"LOOKUP[1,2]=5", ModelEvent::TableCellsChanged, {LookupTableKind}},
    };
    for (const Case& c : cases) {
        test::ModelEventRecorder heard;
        const TMacroOutcome outcome = Run({c.line});
        EXPECT_FALSE(outcome.stopped) << c.line << ": " << outcome.errorText;
        EXPECT_EQ(heard.Arguments(c.event), c.arguments) << c.line;
    }
}

}  // namespace
}  // namespace qel
