// Runs the solver driver, and the program's report, as a user would and checks what
// they print and how they end.
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <thread>
#include <chrono>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "shell/DocumentImage.h"
#include "shell/ExportFile.h"
#include "support/QelTest.h"
#include "support/TestLibraries.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Program() { return test::ProgramDataFolder() + "/qelsolve"; }

std::string Examples() {
    const char* d = std::getenv("QEL_EXAMPLES");
    return d && *d ? d : QEL_EXAMPLES_DIR;
}

class QelsolveTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = test::MakeTempFolder(); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // environment: env's options and assignments for the program, such as another
    // program folder.
    TRun Run(const std::string& arguments, const std::string& environment = "",
             const std::string& program = Program()) {
        const std::string out = folder_ + "/out.txt", err = folder_ + "/err.txt";
        // timeout: a model that never converges must still end. The messages are
        // compared in English.
        const std::string command = "env -u LC_ALL -u LC_MESSAGES " + environment + " LANG=en_US.UTF-8 timeout 120 '" +
                                    program + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        TRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadWhole(out);
        run.err = ReadWhole(err);
        return run;
    }
    TRun RunModel(const std::string& text, const std::string& options = "", const std::string& environment = "") {
        std::ofstream(ModelPath(), std::ios::binary) << text;
        return Run(options + " '" + ModelPath() + "'", environment);
    }
    std::string ModelPath() const { return folder_ + "/model.txt"; }
    // A program folder of its own: the shipped files, linked, except those named.
    std::string ProgramFolderWithout(std::initializer_list<std::string> own) {
        const std::string programFolder = folder_ + "/program";
        fs::create_directories(programFolder);
        for (const fs::directory_entry& entry : fs::directory_iterator(test::ProgramDataFolder())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && std::find(own.begin(), own.end(), name) == own.end())
                fs::create_symlink(entry.path(), programFolder + "/" + name);
        }
        return programFolder;
    }
    // What the driver prints for a report: "FILE:LINE: " (only "FILE: " without a
    // line), the message, then the statement's text indented.
    static std::string Report(const std::string& file, int line, const std::string& message,
                              const std::string& statement = "") {
        std::string text = file + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " " + message + "\n";
        if (!statement.empty()) text += "    " + statement + "\n";
        return text;
    }

    std::string folder_;
};

TEST_F(QelsolveTest, PrintsTheExamplesAsTheSolutionWindowCopiesThem) {
    struct Case {
        const char* file;
        const char* output;
    };
    const Case cases[] = {
        {"linear-pair.txt", "x=6\ny=4\n"},
        {"nonlinear-block.txt", "x=3.75\ny=3.307\n"},
        {"single-unknown-chain.txt", "a=3\nb=10\nc=4\nd=2.5\ne=2\n"},
        {"integral.txt", "Area=0.3333\nDistance=44.14\ng=9.81\nSpeed=29.43\nt=3\nv=29.43\nx=1\n"},
        {"arrays-sum.txt", "Angle=30 [deg]\nLargest=8\nN=4\nTotal=15\nX[1]=1\nX[2]=2\nX[3]=4\nX[4]=8\n"},
        {"function-friction-factor.txt", "f=0.01827\nf_laminar=0.064\nRe=100000\n"},
        {"procedure-quadratic-roots.txt", "r1=3\nr2=2\n"},
        {"module-pipe-network.txt",
         "Pipe\\1: dP=8\nPipe\\1: k=2\nPipe\\1: Q=2\nPipe\\2: dP=12\nPipe\\2: k=3\nPipe\\2: Q=2\ndP1=8\ndP2=12\nQ=2\n"},
        // Q = 25 K over 0.1/7 + 0.05/0.4 + 0.012/1.6 + 1/202 K/W.
        {"duplicate-wall-heat-loss.txt",
         "A=10\nh_out=20.2\nk[1]=0.7\nk[2]=0.04\nk[3]=0.16\nL[1]=0.1\nL[2]=0.05\nL[3]=0.012\nN=3\nQ=164.8\n"
         "R[1]=0.01429\nR[2]=0.125\nR[3]=0.0075\nT[1]=20\nT[2]=17.65\nT[3]=-2.949\nT[4]=-4.184\nT_out=-5\n"
         "v_wind=4\n"},
        {"property-air-heating.txt",
         "h1=300.4 [kJ/kg]\nh2=503.2 [kJ/kg]\nq=202.7 [kJ/kg]\nrho1=1.161 [kg/m^3]\nT1=300 [K]\nT2=500 [K]\n"},
        // Checked against the psychrometric chart (w 0.0180, h 78.4 kJ/kg, wet bulb 25.6 C
        // at 32 C and 60 %), the steam tables (eta 0.391 for this Rankine cycle) and a
        // throttling calorimeter worked with the English steam tables (x 0.965).
        {"psychrometrics-cooling-coil.txt",
         "DewPoint1=23.26 [C]\nh1=78.37 [kJ/kg]\nh2=39.28 [kJ/kg]\nm_condensate=0.008066\nP=101.3 [kPa]\nq=38.61 [kJ/kg]\n"
         "RH1=0.6\nT1=32 [C]\nT2=14 [C]\nw1=0.01804\nw2=0.009972\nWetBulb1=25.56 [C]\n"},
        {"steam-rankine-cycle.txt",
         "eta=0.3912\nh1=191.8 [kJ/kg]\nh2=199.9 [kJ/kg]\nh3=3349 [kJ/kg]\nh4=2109 [kJ/kg]\nP_high=8000 [kPa]\n"
         "P_low=10 [kPa]\nq_in=3149 [kJ/kg]\ns1=0.6493 [kJ/kg-K]\ns3=6.659 [kJ/kg-K]\nT3=480 [C]\nw_pump=8.058 [kJ/kg]\n"
         "w_turbine=1240 [kJ/kg]\nx4=0.8014\n"},
        {"water-throttling-calorimeter.txt",
         "h1=1169 [Btu/lb_m]\nh2=1169 [Btu/lb_m]\nP1=200 [psia]\nP2=14.7 [psia]\nT1=381.9 [F]\nT2=250 [F]\nx1=0.9653\n"},
        // The tutorial's refrigerator: NIST's R134a gives P 200.6 and 1016.6 kPa at -10 and
        // 40 C and h1 - h3 = 136.3 kJ/kg (here 135.8, 0.4 % off).
        {"refrigeration-cycle.txt",
         "COP=3.023\neta_comp=0.75\nh1=240.9 [kJ/kg]\nh2=285.8 [kJ/kg]\nh2s=274.5 [kJ/kg]\nh3=105.1 [kJ/kg]\n"
         "h4=105.1 [kJ/kg]\nm_dot=0.05 [kg/s]\nP_cond=1017 [kPa]\nP_evap=200.7 [kPa]\nQ_evap=6.788 [kW]\n"
         "s1=0.9232 [kJ/kg-K]\nT2=56.77 [C]\nT_cond=40 [C]\nT_evap=-10 [C]\nW_comp=2.245 [kW]\nx4=0.3366\n"},
        // The pipe of the page on a model that does not solve, with its guesses and
        // bounds: f = 0.02806 is Colebrook's at Re 66,676 and eps/D 0.003, and the pressure
        // drop f L/D rho V^2/2 with V = 1.336 m/s is 50 kPa.
        {"pipe-friction.txt",
         "D=0.05 [m]\nDELTAP=50000 [Pa]\neps=0.00015 [m]\nf=0.02806\nL=100 [m]\nmu=0.001 [kg/m-s]\nRe=66676\n"
         "rho=998 [kg/m^3]\nV=1.336 [m/s]\n"},
    };
    // Run in the examples folder, where the desktop runs a model it opened: the .VAR files
    // that models include are found there.
    for (const Case& c : cases) {
        TRun run = Run("'" + Examples() + "/" + c.file + "'", "-C '" + Examples() + "'");
        EXPECT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(run.out, c.output) << c.file;
        EXPECT_EQ(run.err, "") << c.file;
    }
}

// The tutorial's study as it ends: the document's Parametric table solved again by the
// macro the tutorial shows gives the runs its pictures show, and its run at -10 C the
// values the model alone gives.
TEST_F(QelsolveTest, TheTutorialsStudySolvesItsTableAsThePagesShowIt) {
    const std::string program = test::ProgramDataFolder() + "/qel";
    if (!fs::exists(program)) GTEST_SKIP() << "built without the Qt user interface";
    fs::copy_file(Examples() + "/refrigeration-cycle.QEL", folder_ + "/refrigeration-cycle.QEL");
    fs::copy_file(Examples() + "/refrigeration-runs.vuv", folder_ + "/refrigeration-runs.vuv");
    const std::string log = folder_ + "/macro.log";
    const TRun run = Run("'" + folder_ + "/refrigeration-runs.vuv' --log '" + log + "'",
                         "-C '" + folder_ + "' QT_QPA_PLATFORM=offscreen", program);
    EXPECT_EQ(run.status, 0) << run.err << ReadWhole(log);
    EXPECT_EQ(ReadWhole(folder_ + "/refrigeration-runs.txt"),
              "T_evap\tQ_evap\tW_comp\tCOP\r\n"
              "-3.00000E+0001\t 6.18925E+0000\t 3.45315E+0000\t 1.79235E+0000\r\n"
              "-2.50000E+0001\t 6.34140E+0000\t 3.12995E+0000\t 2.02604E+0000\r\n"
              "-2.00000E+0001\t 6.49201E+0000\t 2.82152E+0000\t 2.30089E+0000\r\n"
              "-1.50000E+0001\t 6.64086E+0000\t 2.52687E+0000\t 2.62810E+0000\r\n"
              "-1.00000E+0001\t 6.78773E+0000\t 2.24509E+0000\t 3.02337E+0000\r\n"
              "-5.00000E+0000\t 6.93240E+0000\t 1.97541E+0000\t 3.50935E+0000\r\n"
              " 0.00000E+0000\t 7.07465E+0000\t 1.71712E+0000\t 4.12006E+0000\r\n");
    const TRun alone = Run("'" + Examples() + "/refrigeration-cycle.txt'");
    EXPECT_NE(alone.out.find("COP=3.023\n"), std::string::npos) << alone.out;
    EXPECT_NE(alone.out.find("Q_evap=6.788 [kW]\n"), std::string::npos) << alone.out;
}

// The models of the page on a model that does not solve fail as the page says, with
// the message it quotes, at the line it names.
TEST_F(QelsolveTest, TheExamplesThatDoNotSolveFailWithTheMessagesTheHelpShows) {
    const struct {
        const char* file;
        const char* report;
        const char* lastValue;  // as the report lists it, "" none
        const char* quoted;     // the same as the page quotes it
    } cases[] = {
        {"pipe-friction-first-try.txt", ":12: A square root of a negative number was attempted in this equation.", "",
         ""},
        {"compressor-quotient.txt",
         ":13: One or more equations are constrained and could not be solved to the specified tolerance.",
         "    h2 = -5.94", "h2 = -5.9E45"},
    };
    const std::string page = ReadWhole(test::ProgramDataFolder() + "/help/not-solving.html");
    for (const auto& c : cases) {
        const TRun run = Run("'" + Examples() + "/" + c.file + "'", "-C '" + Examples() + "'");
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        const std::string first = run.err.substr(0, run.err.find('\n'));
        EXPECT_EQ(first.substr(first.find(':'), std::string(c.report).size()), c.report) << run.err;
        EXPECT_NE(page.find(c.file), std::string::npos) << c.file;
        if (*c.lastValue) {
            EXPECT_NE(run.err.find(c.lastValue), std::string::npos) << run.err;
            EXPECT_NE(page.find(c.quoted), std::string::npos) << c.quoted;
        }
    }
}

// Every example model passes its own Check Units: its constants and property results
// carry their units. Left out: the showcase of formatted equations, whose integration
// variable t cannot be given units in a text model.
TEST_F(QelsolveTest, EveryExampleModelPassesCheckUnits) {
    const std::vector<std::string> notChecked = {"formatted-equations.txt"};
    int checked = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Examples())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt" ||
            std::find(notChecked.begin(), notChecked.end(), name) != notChecked.end())
            continue;
        TRun run = Run("--check-units '" + entry.path().string() + "'", "-C '" + Examples() + "'");
        EXPECT_EQ(run.status, 0) << name << ": " << run.out << run.err;
        EXPECT_EQ(run.out, FindMessage(MsgNoUnitProblems) + std::string("\n")) << name;
        ++checked;
    }
    EXPECT_GE(checked, 14);
}

// What the Solution window shows is printed: the variables an $INCLUDE file brings
// and those shown as Hidden are left out, as there; --all prints them too.
TEST_F(QelsolveTest, HiddenAndIncludedVariablesArePrintedWithAll) {
    std::ofstream(folder_ + "/inc2.txt", std::ios::binary) << "w = 5\nq = 3\n";
    const std::string model = "$INCLUDE " + folder_ + "/inc2.txt\nv = w*2 + q\n";
    TRun run = RunModel(model);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "v=13\n");
    run = RunModel(model, "--all");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "q=3\nv=13\nw=5\n");
    EXPECT_EQ(Run("--all --check-units '" + ModelPath() + "'").status, 2);
}

TEST_F(QelsolveTest, UnitsFollowTheValueInBracketsAndTheOrderIsByName) {
    // LF and CR LF line ends alike; units from the comment after an equation.
    TRun run = RunModel("L = 2.5 \"[m]\"\nv = 3 {[m/s]}\r\nQ = A*v\nA = L^2\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "A=6.25\nL=2.5 [m]\nQ=18.75\nv=3 [m/s]\n");
}

// Units in the comment of an array element's line are that element's, as a plain
// variable's are: printed with its value and checked with the equations.
TEST_F(QelsolveTest, AnArrayElementTakesTheUnitsWrittenOnItsLine) {
    const std::string elements = "T[1] = 32 \"[C]\"\r\nT[2] = 40 {[C]}\r\nX = 4 \"[C]\"\r\n";
    TRun run = RunModel(elements + "D = T[2] - T[1]\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "D=8\nT[1]=32 [C]\nT[2]=40 [C]\nX=4 [C]\n");
    run = RunModel(elements + "L = T[1] \"[m]\"\r\n", "--check-units");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "Line 4: L=T[1]: The dimensions of L [m] and T[1] [C] are inconsistent.\n");
}

// Units a comment gives one element are that element's alone: a later element of
// the array, on the same line or another, is not given them.
TEST_F(QelsolveTest, UnitsOnOneElementsLineAreNotTheOtherElements) {
    for (const char* model : {"T[1] = 32 \"[C]\"; T[2] = 5\r\n", "T[1] = 32 \"[C]\"\r\nT[2] = 5\r\n",
                              "T[1] = 32 {[C]}; T[2] = 5\r\n"}) {
        const TRun run = RunModel(model);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "T[1]=32 [C]\nT[2]=5\n") << model;
    }
    const TRun both = RunModel("T[2] = 5 \"[K]\"\r\nT[1] = 32 \"[C]\"\r\nT[3] = 1\r\n");
    EXPECT_EQ(both.out, "T[1]=32 [C]\nT[2]=5 [K]\nT[3]=1\n");
}

TEST_F(QelsolveTest, ExactPrintsSeventeenSignificantDigits) {
    TRun run = Run("--exact '" + Examples() + "/nonlinear-block.txt'");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find("y=");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string value = run.out.substr(at + 2, run.out.find('\n', at) - at - 2);
    int digits = 0;
    for (char ch : value) digits += ch >= '0' && ch <= '9';
    EXPECT_EQ(digits, 17) << value;
    // Converged to the relative residual tolerance around sqrt(10.9375).
    EXPECT_NEAR(std::stold(value), 3.3071891388307382L, 1E-6L);
}

TEST_F(QelsolveTest, StatsSayWhereTheTimeWentOnStandardErrorAndTheSolutionStaysAsItIs) {
    const std::string model = "'" + Examples() + "/nonlinear-block.txt'";
    const TRun plain = Run(model);
    const TRun stats = Run("--stats " + model);
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out, plain.out);
    std::smatch m;
    const std::regex line(
        "stats: start-up [0-9.]+ ms, compile [0-9.]+ ms, structural analysis [0-9]+ ms, solve [0-9.]+ ms, "
        "output [0-9.]+ ms; ([0-9]+) Newton iterations in ([0-9]+) blocks; structural analysis and solve "
        "[0-9.]+ ms of processor time\n");
    ASSERT_TRUE(std::regex_match(stats.err, m, line)) << stats.err;
    // One block of two equations, solved in a few Newton steps.
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_EQ(m[2], "1");
    // A model that fails to compile still says how long it took, after its error.
    const TRun failed = RunModel("x = = 1\n", "--stats");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("stats: start-up"), std::string::npos) << failed.err;
    EXPECT_LT(failed.err.find(":1:"), failed.err.find("stats:")) << failed.err;
}

// The report goes to standard error after everything else; the results stay as they are.
TEST_F(QelsolveTest, ReportSaysHowTheSolveEndedAfterTheResults) {
    const std::string model = "'" + Examples() + "/nonlinear-block.txt'";
    const TRun plain = Run(model);
    const TRun report = Run("--report " + model);
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, plain.out);
    EXPECT_EQ(plain.err, "");
    std::smatch m;
    const std::regex lines("Solve: solved\nBlocks ([0-9]+), iterations ([0-9]+), largest residual ([-+.0-9E]+), "
                           "time [0-9]+ ms\n");
    ASSERT_TRUE(std::regex_match(report.err, m, lines)) << report.err;
    // One block of two equations (a circle and a shifted circle), a few Newton steps,
    // solved to the standard relative residual of 1E-6.
    EXPECT_EQ(m[1], "1");
    EXPECT_GT(std::stoi(m[2]), 0);
    EXPECT_LE(std::stold(m[3]), 1E-6L);

    // A failure is named by the words of the error line before it.
    const TRun failed = RunModel("y = -4\nx = y^0.5 + 2\n", "--report");
    EXPECT_EQ(failed.status, 1);
    const std::string prefix = ModelPath() + ":2: ";
    ASSERT_EQ(failed.err.rfind(prefix, 0), 0u) << failed.err;
    const std::string message = failed.err.substr(prefix.size(), failed.err.find('\n') - prefix.size());
    EXPECT_NE(failed.err.find("\nSolve: failed: " + message + "\n"), std::string::npos) << failed.err;

    // Counts that differ are reported as the reason nothing was solved.
    const TRun under = RunModel("x + y = 10\n", "--report");
    EXPECT_EQ(under.status, 1);
    EXPECT_NE(under.err.find("\nSolve: failed: There is one equation and 2 variables."), std::string::npos) << under.err;

    // Checking units solves nothing: there is no report to give.
    EXPECT_EQ(RunModel("x = 1\n", "--report --check-units").status, 2);
}

TEST_F(QelsolveTest, FailingModelsPrintFileLineMessageAndStatementAndEndWithStatus1) {
    struct Case {
        const char* what;
        const char* text;
        int line;  // 0: the message concerns the whole model
        std::string message;
        const char* statement;
        // A block that failed: the block follows the statement (its lines are
        // checked by the test of the block report).
        bool block = false;
        // A search for one unknown that failed: its unknown and last value follow.
        bool unknown = false;
    };
    const Case cases[] = {
        {"division by zero", "y = 0\nx = 1/y\n", 2, FindMessage(ErrFaultDivisionByZero), "x = 1/y"},
        {"negative base to a fractional power", "y = -4\nx = y^0.5\n", 2, FindMessage(ErrNegativeBasePower), "x = y^0.5"},
        {"logarithm of a negative number", "y = -1\nx = ln(y)\n", 2, FindMessage(ErrLogOfNonPositive), "x = ln(y)"},
        {"square root of a negative number", "x = sqrt(y)\ny = -4\n", 1, FindMessage(ErrSqrtOfNegative), "x = sqrt(y)"},
        {"exponential beyond the number range", "x = exp(y)\ny = 20000\n", 1, FindMessage(ErrNumberTooLarge), "x = exp(y)"},
        {"overflow", "y = 1E3000\nx = y*y\n", 2, FindMessage(ErrFaultOverflow), "x = y*y"},
        // Inconsistent: no least-squares step or restart can meet both.
        {"singular block", "x + y = 10\n2*x + 2*y = 21\n", 1, FindMessage(ErrSingularEquation), "x + y = 10", true},
        {"more equations than variables", "x + y = 10\nx - y = 2\n2*x + y = 14\n", 0,
         "There are 3 equations and 2 variables.  The problem is overspecified and cannot be solved.", ""},
        {"more variables than equations", "x + y = 10\n", 0,
         "There is one equation and 2 variables.  The problem is underspecified and cannot be solved.", ""},
        // Nobody answers the desktop's question: it is left out.
        {"block that never converges", "x^2 + y^2 = -1\nx - y = 0\n", 1,
         WithoutClosingQuestion(FindMessage(ErrNotConverged)), "x^2 + y^2 = -1", true},
        {"single unknown that never converges", "x^2 = -1\n", 1, FindMessage(ErrSingleUnknownNotConverged), "x^2 = -1",
         false, true},
        {"variable set twice", "x = 2\nx = 3\n", 2, "The value of variable x has been previously defined.", "x = 3"},
        {"integration variable set to a value", "t = 3\nA = INTEGRAL(t, t, 0, 1)\n", 2,
         "t is used as an integration variable and it cannot be set to a constant or assigned to a value in the "
         "Parametric table.", "A = INTEGRAL(t, t, 0, 1)"},
        {"integration step too small for the range", "A = INTEGRAL(1, t, 0, 1, 1E-300)\n", 1,
         "The interval is too small.  For the specifed range, the lower limit for the interval is 0.0001.",
         "A = INTEGRAL(1, t, 0, 1, 1E-300)"},
        {"syntax error", "x = \n", 1, FindMessage(ErrSyntax), "x ="},
        // The second statement of a line, a statement continued on the next line: the
        // line where the statement begins.
        {"error after a separator", "a = 1\nb = 2\nc = 3; d = \n", 3, FindMessage(ErrSyntax), "d ="},
        {"statement over two lines", "a = 1\nb = 2 + &\n  3 *\n", 2, FindMessage(ErrSyntax), "b = 2 + &\n      3 *"},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text);
        EXPECT_EQ(run.status, 1) << c.what;
        const std::string report = Report(ModelPath(), c.line, c.message, c.statement);
        if (c.block) {
            EXPECT_EQ(run.err.substr(0, report.size()), report) << c.what;
            EXPECT_NE(run.err.find("\nThe equations of block 1 of 1 were being solved.", report.size() - 1),
                      std::string::npos) << c.what << ":\n" << run.err;
        } else if (c.unknown) {
            EXPECT_EQ(run.err.substr(0, report.size()), report) << c.what;
            EXPECT_EQ(run.err.find("The equation was being solved for x, whose last value was "), report.size())
                << c.what << ":\n" << run.err;
        } else {
            EXPECT_EQ(run.err, report) << c.what;
        }
        EXPECT_EQ(run.out, "") << c.what;
    }
}

// A block that failed is named with its variables at their last values and the
// relative residuals of its equations, after the message and its statement; an
// unattended run asks none of the desktop's questions. Equations left outside the
// tolerance are listed with their residuals.
TEST_F(QelsolveTest, AFailedBlockIsPrintedWithItsVariablesValuesAndResiduals) {
    const std::string number = "-?[0-9.]+(e[-+][0-9]+)?";
    const std::string blockHeader =
        "The equations of block 2 of 2 were being solved\\.  Their variables at the last iteration, and the "
        "relative residuals of the equations:\n";
    struct Case {
        const char* what;
        const char* text;
        std::string message;
        std::string lines;  // a pattern of what follows the statement
    };
    const Case cases[] = {
        // a and b are solved first (block 1); x and y fail in block 2.
        {"diverged", "a + b = 3\na - b = 1\nexp(x) + y^2 = 0.5*a/2\nx - y = 1\n", WithoutClosingQuestion(FindMessage(ErrNotConverged)),
         blockHeader + "    x = " + number + "\n    y = " + number + "\n(    " + number +
             " in line [34]: (exp\\(x\\)\\+y\\^2=0\\.5\\*a/2|x-y=1)\n){2}"},
        {"singular", "a + b = 3\na - b = 1\nx + y = a\n2*x + 2*y = 3*a\n", FindMessage(ErrSingularEquation),
         blockHeader + "    x = " + number + "\n    y = " + number + "\n(    " + number +
             " in line [34]: (x\\+y=a|2\\*x\\+2\\*y=3\\*a)\n){2}"},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err.find('?'), std::string::npos) << c.what << ":\n" << run.err;
        const std::size_t statementEnd = run.err.find("\n", run.err.find("\n") + 1);
        ASSERT_NE(statementEnd, std::string::npos) << c.what << ":\n" << run.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')).substr(run.err.find(": ") + 2), c.message) << c.what;
        EXPECT_TRUE(std::regex_match(run.err.substr(statementEnd + 1), std::regex(c.lines))) << c.what << ":\n" << run.err;
    }
}

TEST_F(QelsolveTest, AModuleWhoseCountsDifferIsSummedUpItselfNotThroughTheMainProgram) {
    struct Case {
        const char* text;
        const char* summary;
    };
    const Case cases[] = {
        {"MODULE m(a : b)\r\n  b = a + c\r\nEND\r\nCALL m(2 : y)\r\n",
         "There is one equation and 2 variables.  Module m is underspecified and cannot be solved."},
        {"MODULE m(a : b)\r\n  b = 2*a\r\n  a = 3\r\nEND\r\nCALL m(2 : y)\r\n",
         "There are 2 equations and one variable.  Module m is overspecified and cannot be solved."},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text);
        EXPECT_EQ(run.status, 1) << c.text;
        // The main program was never read to its end: no "No syntax errors" and no
        // compilation time belong in this report.
        EXPECT_EQ(run.err, std::string(c.summary) + FindMessage(MsgShowDebugQuestion) + "\n" +
                               Report(ModelPath(), 0, "The numbers of equations and variables in this module differ."))
            << c.text;
        EXPECT_EQ(run.out, "") << c.text;
    }
}

TEST_F(QelsolveTest, NestedIntegralsGiveTheSameAnswerInEitherOrderOfTheEquations) {
    // The integral over 0..2 of x/2: the integral over y runs inside the one over x.
    for (const char* text : {"g = INTEGRAL(x*y, y, 0, 1)\nA = INTEGRAL(g, x, 0, 2)\n",
                             "A = INTEGRAL(g, x, 0, 2)\ng = INTEGRAL(x*y, y, 0, 1)\n"}) {
        TRun run = RunModel(text);
        EXPECT_EQ(run.status, 0) << text << run.err;
        EXPECT_EQ(run.out, "A=1\ng=1\nx=2\ny=1\n") << text;
    }
}

TEST_F(QelsolveTest, CheckUnitsListsEachEquationWhoseUnitsDisagreeAndEndsWithStatus2) {
    TRun run = RunModel("y = 5 \"[m]\"\r\nx = y + 2 \"[s]\"\r\nz = y + 1 \"[ft]\"\r\nw = EXP(y)\r\n", "--check-units");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out,
              "Line 2: x=y+2: The dimensions of x [s] and y+2 [m] are inconsistent.\n"
              "Line 3: z=y+1: The units of z [ft] and y+1 [m] differ by a factor of 0.3048.\n"
              "Line 4: w=EXP(y): The argument to Exp should be [dimensionless] but its units are [m].\n");
    EXPECT_EQ(run.err, "");
}

// Steam's real property function in SI units with temperatures in C: a temperature
// input in F is named, one in C with a result in kJ/kg passes.
TEST_F(QelsolveTest, CheckUnitsComparesPropertyInputsWithTheUnitSystem) {
    const std::string pressure = "p = 200 \"[kPa]\"\r\n";
    TRun run = RunModel(pressure + "t = 100 \"[F]\"\r\nh = Enthalpy(Steam, T=t, P=p) \"[kJ/kg]\"\r\n", "--check-units");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "Line 3: h=Enthalpy(Steam,T=t,P=p): Enthalpy expects a temperature input with units of [C] but "
                       "the units are [F].\n");
    run = RunModel(pressure + "t = 100 \"[C]\"\r\nh = Enthalpy(Steam, T=t, P=p) \"[kJ/kg]\"\r\n", "--check-units");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST_F(QelsolveTest, CheckUnitsCompilesWithoutSolving) {
    // Consistent units: the "no problems" message and status 0, although the model
    // itself could not be solved.
    TRun run = RunModel("y = 5 \"[m]\"\r\nz = y \"[m]\"\r\nx^2 = -1\r\n", "--check-units");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, FindMessage(MsgNoUnitProblems) + std::string("\n"));
    // A model that does not compile ends as a failed solve does.
    run = RunModel("x = \n", "--check-units");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Report(ModelPath(), 1, FindMessage(ErrSyntax), "x ="));
    EXPECT_EQ(Run("--check-units --exact '" + folder_ + "/model.txt'").status, 2);
}

TEST_F(QelsolveTest, AnErrorInAnIncludedFileNamesThatFileAndItsLine) {
    const std::string part = folder_ + "/part.txt";
    struct Case {
        const char* what;
        const char* included;
        int line;
        std::string message;
        const char* statement;
    };
    const Case cases[] = {
        // Found by the compiler while it reads the file.
        {"syntax error", "q = 2\nz = 3 +\n", 2, FindMessage(ErrSyntax), "z = 3 +"},
        // Found by the solver, after the whole model is read.
        {"division by zero", "{ parts }\nq = 5\nr = q/a\n", 3, FindMessage(ErrFaultDivisionByZero), "r = q/a"},
    };
    for (const Case& c : cases) {
        std::ofstream(part, std::ios::binary) << c.included;
        TRun run = RunModel("a = 0\r\n$INCLUDE " + part + "\r\nb = a + 1\r\n");
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, Report(part, c.line, c.message, c.statement)) << c.what;
    }
}

TEST_F(QelsolveTest, AWarningGoesToStandardErrorAndTheSolveGoesOn) {
    // A program folder whose default variable information bounds names beginning
    // with Z to 0..10; everything else is the shipped program's.
    const std::string programFolder = ProgramFolderWithout({"QEL_DFLT.DVI"});
    VarDefaults = TVarDefaultsTable{};
    VarDefaults['Z' - 'A'].Lower = 0;
    VarDefaults['Z' - 'A'].Upper = 10;
    const std::vector<uint8_t> bytes = EncodeDefaultVariableInfo();
    std::ofstream(programFolder + "/QEL_DFLT.DVI", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    SetMessageParam(1, "z");
    const std::string warning = "warning: " + FillMessagePlaceholders(FindMessage(ErrGuessOutsideBounds));
    TRun run = RunModel("a = 2\nz = 20\nb = z + a\n", "", "QEL_PROGRAM_DIR='" + programFolder + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "a=2\nb=22\nz=20\n");
    EXPECT_EQ(run.err, Report(ModelPath(), 2, warning, "z = 20"));
}

TEST_F(QelsolveTest, AModelWithoutEquationsSaysSo) {
    const char* texts[] = {"", "\r\n\r\n", "{ only a comment }\n\"and another\" ; ;\n"};
    for (const char* text : texts) {
        TRun run = RunModel(text);
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_EQ(run.err, ModelPath() + ": there are no equations to solve\n") << text;
        EXPECT_EQ(run.out, "") << text;
    }
}

TEST_F(QelsolveTest, ACompileThatEndsBeforeItsLastLinePrintsNoSolutionAndEndsWithStatus1) {
    struct Case {
        const char* text;
        int status;
        const char* out;
    };
    const Case cases[] = {
        // The complex mode changed after an equation: the compile ends there.
        {"x = 1\r\n$COMPLEX ON\r\ny = 2\r\n", 1, ""},
        // Before the first equation it only sets the mode.
        {"$COMPLEX OFF\r\nx = 1\r\ny = 2\r\n", 0, "x=1\ny=2\n"},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text);
        EXPECT_EQ(run.status, c.status) << c.text << run.err;
        EXPECT_EQ(run.out, c.out) << c.text;
        if (c.status == 1) {
            EXPECT_NE(run.err.find(FindMessage(MsgComplexModeChanged)), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("nothing was solved"), std::string::npos) << run.err;
        }
    }
}

TEST_F(QelsolveTest, AStringValueIsPrintedWithAllItsCharacters) {
    // A line holds at most 253 characters: the value is made of two.
    const std::string first(200, 'k'), second(55, 'm');
    TRun run = RunModel("a$ = '" + first + "'\r\nb$ = '" + second + "'\r\ns$ = CONCAT$(a$, b$)\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "a$=" + first + "\nb$=" + second + "\ns$=" + first + second + "\n");
}

TEST_F(QelsolveTest, AnEquationLibraryLoadsWhateverEndsItsLinesAndNamesTheLineOfAnError) {
    const std::string lines[] = {"FUNCTION dbl(x)", "  dbl := 2*x", "END", "", "MODULE M2(a : b)", "  b = a + 1",
                                 "END"};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        std::string library;
        for (const std::string& line : lines) library += line + end;
        std::ofstream(folder_ + "/mylib.lib", std::ios::binary) << library;
        TRun run = RunModel("$INCLUDE " + folder_ + "/mylib.lib\r\ny = dbl(3)\r\nCALL M2(1 : z)\r\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "y=6\nz=2\n") << run.err;

        // A fault on line 6 of the library is placed there.
        std::string faulty;
        for (const std::string& line : lines) faulty += (line == "  b = a + 1" ? "  b = a + (1" : line) + end;
        std::ofstream(folder_ + "/bad.lib", std::ios::binary) << faulty;
        run = RunModel("$INCLUDE " + folder_ + "/bad.lib\r\ny = dbl(3)\r\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("Library bad.lib, line 6: ") + FindMessage(ErrUnmatchedParentheses)), std::string::npos)
            << run.err;
    }
}

TEST_F(QelsolveTest, AVariableInformationFileIncludedBeforeTheEquationsSetsTheirVariables) {
    // Units and the guesses that lead the block to its negative root.
    std::ofstream(folder_ + "/info.var", std::ios::binary) << "X\t-1\t-infinity\tinfinity\tA4\t1\tm\r\n"
                                                              "Y\t-3\t-infinity\tinfinity\tA4\t1\tm\r\n";
    const std::string equations = "x^2 + y^2 = 5\r\ny = 2*x\r\n";
    const std::string include = "$INCLUDE " + folder_ + "/info.var\r\n";
    for (const std::string& text : {include + equations, equations + include}) {
        TRun run = RunModel(text);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "x=-1 [m]\ny=-2 [m]\n") << text;
    }
}

// An equation of a single unknown is solved under the guess and bounds an included
// variable-information file gives it, whether the file is named before or after it:
// it was solved while it was compiled, from the default guess of 1 and without bounds,
// before the file was read. x^3 - 4x = 0.5 has three roots; from -3 Newton's method
// reaches the lowest, computed here by bisection between -3 and -1.
TEST_F(QelsolveTest, AnIncludedVariableInformationFileReachesEquationsOfASingleUnknown) {
    double low = -3, high = -1;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        ((mid * mid * mid - 4 * mid - 0.5 < 0) ? low : high) = mid;
    }
    std::ofstream(folder_ + "/guess.var", std::ios::binary) << "x\t-3\t-infinity\tinfinity\tA4\t1\t\r\n";
    std::ofstream(folder_ + "/bounds.var", std::ios::binary) << "u\t0.5\t0\t1\tA4\t1\t\r\n";
    const std::string guess = "$INCLUDE " + folder_ + "/guess.var\r\n";
    const std::string bounds = "$INCLUDE " + folder_ + "/bounds.var\r\n";
    for (const std::string& equation : {std::string("x^3 - 4*x = 0.5\r\n"), std::string("x^3 = 4*x + 0.5\r\n")}) {
        for (const std::string& text : {guess + equation, equation + guess}) {
            const TRun run = RunModel(text, "--exact");
            EXPECT_EQ(run.status, 0) << text << run.err;
            ASSERT_EQ(run.out.rfind("x=", 0), 0u) << run.out;
            EXPECT_NEAR(std::stod(run.out.substr(2)), low, 1E-6) << text;
        }
    }
    // No root within the bounds: the bound that holds u is named, never u = 2 beyond it.
    for (const std::string& equation : {std::string("u^2 = 4\r\n"), std::string("u^3 + u = 10\r\n")}) {
        for (const std::string& text : {bounds + equation, equation + bounds}) {
            const TRun run = RunModel(text);
            EXPECT_EQ(run.status, 1) << text << run.out;
            EXPECT_NE(run.err.find("u is at its upper bound 1."), std::string::npos) << text << run.err;
        }
    }
}

TEST_F(QelsolveTest, WhatIsNotARegularFileIsRefused) {
    // A directory would read as an empty model, /dev/zero without end.
    for (const std::string& path : {folder_, std::string("/dev/zero")}) {
        TRun run = Run("'" + path + "'");
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_EQ(run.err, "qelsolve: " + path + " is not a regular file\n") << path;
        EXPECT_EQ(run.out, "") << path;
    }
    // Far beyond what the Equations window holds (131,072 characters): not a model.
    const std::string huge = folder_ + "/huge.txt";
    std::ofstream(huge, std::ios::binary) << "x = 1\n";
    fs::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse: no disk space taken
    TRun run = Run("'" + huge + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "qelsolve: " + huge + " is larger than 67108864 bytes, too large for a model\n");
}

// Output that is lost is no success, and an input that is no regular file is named
// for what it is instead of being waited on: each ends with its message and status.
TEST_F(QelsolveTest, LostOutputAndInputsThatAreNoFilesEndWithTheirMessage) {
    const std::string qel = test::ProgramDataFolder() + "/qel";
    std::ofstream(ModelPath(), std::ios::binary) << "x = 2\r\ny = 3*x\r\n";
    std::ofstream(folder_ + "/m.vuv", std::ios::binary) << "OPEN model.txt\r\nSOLVE\r\n";
    ASSERT_EQ(::mkfifo((folder_ + "/log.fifo").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((folder_ + "/macro.vuv").c_str(), 0666), 0);
    struct Case {
        const char* what;
        bool needsQel;
        std::string command;  // run in the folder, its standard error kept
        int status;
        std::string error;    // a part of standard error
    };
    const Case cases[] = {
        {"results to a full disk", false, "'" + Program() + "' model.txt >/dev/full", 1,
         "qelsolve: the results could not be written to standard output: No space left on device\n"},
        {"a log that is a pipe", true, "'" + qel + "' m.vuv --log log.fifo >/dev/null", 2,
         "qel: the macro log log.fifo is a pipe, not a file"},
        {"a macro file that is a pipe", true, "'" + qel + "' macro.vuv --log macro.log >/dev/null", 2,
         "macro.vuv is a pipe, not a file"},
    };
    for (const Case& c : cases) {
        if (c.needsQel && !fs::exists(qel)) continue;
        const std::string err = folder_ + "/err.txt";
        const std::string command = "cd '" + folder_ + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                    "LANG=en_US.UTF-8 timeout 60 " + c.command + " 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.what;
        const std::string written = ReadWhole(err);
        EXPECT_NE(written.find(c.error), std::string::npos) << c.what << ":\n" << written;
    }
    EXPECT_TRUE(fs::is_fifo(folder_ + "/log.fifo"));
    // Written where it can be, the same model ends well.
    EXPECT_EQ(Run("'" + ModelPath() + "'").status, 0);
}

// A first line {$DS,} says the numbers have a decimal comma (and lists a ";"), as
// the program reads it.
TEST_F(QelsolveTest, ADecimalCommaFirstLineIsReadAsTheProgramReadsIt) {
    const TRun run = RunModel("{$DS,}\r\nx = 1,5\r\ny = max(x; 2,25)*2\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x=1.5\ny=4.5\n") << run.err;
}

// A program library runs its code in the driver: only the user's consent on the
// command line loads one that the model names.
TEST_F(QelsolveTest, AnIncludedProgramLibraryIsLoadedOnlyWithAllowLibraries) {
    test::PlaceTestLibrary(test::TestLibrary::Sound, folder_, "routines.dll");
    const std::string model = "$INCLUDE " + folder_ + "/routines.dll\r\ny = CUBE(3)\r\n";
    TRun run = RunModel(model);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("routines.dll was not loaded"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--allow-libraries"), std::string::npos) << run.err;
    run = RunModel(model, "--allow-libraries");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "y=27\n");
}

TEST_F(QelsolveTest, AMissingFileOrNoFileIsAUsageError) {
    EXPECT_EQ(Run("").status, 2);
    TRun run = Run("'" + folder_ + "/absent.txt'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
}

// The model named on the command line is found in any letter case, as qel finds the
// file it is started with; the file of exactly that name wins over another case.
TEST_F(QelsolveTest, TheModelFileIsFoundInAnyLetterCase) {
    std::ofstream(folder_ + "/pump.txt", std::ios::binary) << "x = 2\r\n";
    for (const char* named : {"PUMP.TXT", "Pump.txt", "pump.txt"}) {
        const TRun run = Run("'" + folder_ + "/" + named + "'");
        EXPECT_EQ(run.status, 0) << named << ": " << run.err;
        EXPECT_EQ(run.out, "x=2\n") << named;
    }
    std::ofstream(folder_ + "/PUMP.TXT", std::ios::binary) << "x = 3\r\n";
    EXPECT_EQ(Run("'" + folder_ + "/PUMP.TXT'").out, "x=3\n");
    EXPECT_EQ(Run("'" + folder_ + "/pump.txt'").out, "x=2\n");
    EXPECT_EQ(Run("'" + folder_ + "/pump.TXT.gone'").status, 2);
}

TEST_F(QelsolveTest, MinimiseAndMaximiseFromTheCommandLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* options;
        const char* output;
    };
    // The can of unit volume with the least surface: r = (1 / (2 pi))^(1/3), h = 2 r.
    const Case cases[] = {
        {"parabola, parabolic search", "f = (x - 2)^2 + 1\n", "--minimize f --vary x:-3:5", "f=1\nx=2\n"},
        {"maximum, golden section", "f = 3 - (x - 1)^2\n", "--maximize f --vary x:-3:5:0 --method 1", "f=3\nx=1\n"},
        {"can", "V = 1\nV = pi * r^2 * h\nA = 2 * pi * r^2 + 2 * pi * r * h\n", "--minimize A --vary r:0.1:2:1",
         "A=5.536\nh=1.084\nr=0.5419\nV=1\n"},
        {"Rosenbrock, variable metric", "f = (1 - x)^2 + 100 * (y - x^2)^2\n",
         "--minimize f --vary x:-2:2:-1.2,y:-1:3:1 --tolerance 1E-7 --calls 20000", nullptr},
        // Optima in a corner of the bounds: 64 + 36 + 1 at (-5, 5), and -5 - 5.
        {"corner, direct search", "f = (x - 3)^2 + (y + 1)^2 + 1\n", "--maximize f --vary x:-5:5,y:-5:5 --method 1",
         "f=101\nx=-5\ny=5\n"},
        {"plane, direct search", "f = x + y\n", "--minimize f --vary x:-5:5,y:-5:5 --method 1", "f=-10\nx=-5\ny=-5\n"},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text, c.options);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        if (c.output) EXPECT_EQ(run.out, c.output) << c.what;
        else EXPECT_NE(run.out.find("x=1\ny=1\n"), std::string::npos) << c.what << ": " << run.out;
    }
}

TEST_F(QelsolveTest, UncertaintyPropagationFromTheCommandLine) {
    TRun run = RunModel("x1 = 1\nx2 = 2\nY = 2 * x1 + 3 * x2\n", "--uncertainty Y --measured x1:0.1,x2:0.2");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x1=1\nx2=2\nY=8\nY=8 +/- 0.6325\ndY/dx1=2\ndY/dx2=3\n");
    // 1 % of 50 is 0.5, times dY/dx = 100.
    run = RunModel("x = 50\nY = x^2\n", "--uncertainty Y --measured x:1%");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Y=2500 +/- 50\n"), std::string::npos) << run.out;
}

TEST_F(QelsolveTest, BadOptimisationOrUncertaintyInputGivesItsMessage) {
    struct Case {
        const char* what;
        const char* text;
        const char* options;
        std::string message;
        const char* output;
    };
    const char* parabola = "f = (x - 2)^2 + 1\n";
    const Case cases[] = {
        {"objective not in the model", parabola, "--minimize zz --vary x:0:1", "zz is not defined.", ""},
        {"lower bound above the upper", parabola, "--minimize f --vary x:3:1",
         "The lower and upper bounds of each independepent variable must be set.", ""},
        {"no degrees of freedom", "x = 2\nf = x^2\n", "--minimize f --vary x:0:3",
         "The number of degrees of freedom is 0.  Optimization is not possible.", ""},
        {"eleven degrees of freedom", "f = a+b+c+d+e+g+h+i+j+k+l\n", "--minimize f --vary a:0:1",
         "The number of degrees of freedom is 11.  The maximum degrees of freedom is 10.", ""},
        {"too few varied", "f = x + y\n", "--minimize f --vary x:0:1", "Select 2 independent variables", ""},
        {"objective varied", parabola, "--minimize f --vary f:0:1", FindMessage(ErrInputIsWanted), ""},
        // The search reaches x < 1, where ln(x - 1) fails: the best point is shown.
        {"model failing mid-search", "f = x + y\ny = ln(x - 1)\n", "--minimize f --vary x:0.5:4:3 --method 1",
         FindMessage(ErrLogOfNonPositive), nullptr},
        {"call limit reached", parabola, "--minimize f --vary x:-3:5 --calls 5 --method 1",
         "Convergence was not attained within the specified maximum number of iterations.", nullptr},
        {"measured variable not fixed", "x1 = 1\nY = 2 * x1\n", "--uncertainty Y --measured Y:0.1",
         "A measured variable Y is not defined.", ""},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text, c.options);
        EXPECT_EQ(run.status, 1) << c.what;
        // The report names the file (and the line of a statement at fault).
        EXPECT_EQ(run.err.rfind(ModelPath() + ":", 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(": " + c.message + "\n"), std::string::npos) << c.what << ": " << run.err;
        if (c.output) EXPECT_EQ(run.out, c.output) << c.what;
        else EXPECT_NE(run.out.find("f="), std::string::npos) << c.what;  // values of the best point
    }
    // The equation that failed is named, not the one solved last at the best point.
    TRun failed = RunModel("f = x + y\ny = ln(x - 1)\n", "--minimize f --vary x:0.5:4:3 --method 1");
    EXPECT_EQ(failed.err.rfind(ModelPath() + ":2: ", 0), 0u) << failed.err;
    EXPECT_NE(failed.err.find("\n    y = ln(x - 1)\n"), std::string::npos) << failed.err;
    EXPECT_EQ(Run("--vary x:0:1 x.txt").status, 2);
    EXPECT_EQ(Run("--minimize f --vary x:a:1 x.txt").status, 2);
    EXPECT_EQ(Run("--uncertainty Y x.txt").status, 2);
}

TEST_F(QelsolveTest, TheProgramsReportRunsWithoutADisplayAndPrintsStartUpMessagesOnStandardError) {
    // Defaults whose start-up list holds two messages: each would be a box.
    const std::string programFolder = ProgramFolderWithout({"QEL.DFT"});
    std::string defaults = ReadWhole(test::ProgramDataFolder() + "/QEL.DFT");
    ASSERT_GE(defaults.size(), DefaultsStartupListOffset + 6);
    const unsigned char list[] = {2, 0, 3, 0, 21, 0};  // count 2, messages 3 and 21 (int16 little-endian)
    defaults.replace(DefaultsStartupListOffset, sizeof list, reinterpret_cast<const char*>(list), sizeof list);
    std::ofstream(programFolder + "/QEL.DFT", std::ios::binary) << defaults;
    std::ofstream(ModelPath(), std::ios::binary) << "x = 1\r\n";

    const std::string program = test::ProgramDataFolder() + "/qel";
    if (!fs::exists(program)) GTEST_SKIP() << "built without the Qt user interface";
    // No display at all, and no platform chosen.
    TRun run = Run("--report '" + ModelPath() + "'",
                   "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QEL_PROGRAM_DIR='" + programFolder + "'",
                   program);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Qel ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Program folder: " + programFolder + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Model " + ModelPath() + ": 7 characters\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(FindMessage(ErrSyntax)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(FindMessage(ErrNoVariableInEquation)), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Defaults: " + programFolder + "/QEL.DFT (SI"), std::string::npos) << run.out;

    // A damaged defaults file is refused: the report says the built-in settings hold.
    std::ofstream(programFolder + "/QEL.DFT", std::ios::binary | std::ios::trunc) << defaults.substr(0, 100);
    run = Run("--report", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QEL_PROGRAM_DIR='" + programFolder + "'",
              program);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Defaults: " + programFolder + "/QEL.DFT refused, built-in settings (SI"),
              std::string::npos)
        << run.out;
}

TEST_F(QelsolveTest, WritesTheExportFilesOfTheModelAndFailsWhenOneCannotBeWritten) {
    TRun run = RunModel("$Export " + folder_ + "/Results.csv x y\r\nx = 2\r\ny = x / 8\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x=2\ny=0.25\n");
    EXPECT_EQ(ReadWhole(folder_ + "/Results.csv"), "2.00000000E+00,2.50000000E-01\r\n");

    // A file that cannot be written fails the run, yet the solve stands: its solution
    // is printed after the report.
    run = RunModel("$Export " + folder_ + "/gone/Results.csv x\r\nx = 2\r\n");
    EXPECT_EQ(run.status, 1);
    // The message names the file that was not written; it belongs to no line.
    EXPECT_EQ(run.err, Report(ModelPath(), 0, "The folder " + folder_ + "/gone does not exist (I/O error 2).  " + folder_ +
                                                  "/gone/Results.csv"));
    EXPECT_EQ(run.out, "x=2\n");
    run = RunModel("$Export " + folder_ + "/Results.dat x\r\nx = 2\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Report(ModelPath(), 0, FindMessage(ErrExportExtension)));
    EXPECT_EQ(run.out, "x=2\n");
    EXPECT_FALSE(fs::exists(folder_ + "/Results.dat"));
    // The same after a search for a minimum.
    run = RunModel("$Export " + folder_ + "/gone/Results.csv x\r\ny = (x - 3)^2\r\n", "--minimize y --vary x:0:10:1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("x=3", 0), 0u) << run.out;
}

// A file the solve was to write and could not fails the run (status 1), yet the
// report says what happened: the solve solved, then which file failed and why. A solve
// that failed itself writes no file and is reported as failed.
TEST_F(QelsolveTest, TheReportSaysTheSolveSolvedWhenOnlyAResultFileFailed) {
    std::ofstream(folder_ + "/cubes.txt", std::ios::binary) << "3 2\r\n1 1\r\n2 8\r\n3 27\r\n";
    const std::string gone = folder_ + "/gone/Results.csv";
    const std::string goneSays = "The folder " + folder_ + "/gone does not exist (I/O error 2).";
    const struct {
        std::string model, options, solve, file, says, out;
    } cases[] = {
        {"$Export " + gone + " x\r\nx = 2\r\n", "", "solved", "Export", goneSays + "  " + gone, "x=2\n"},
        {"x = 2\r\n$Export " + gone + " x y\r\ny = x^2 - 1\r\n", "", "solved", "Export", goneSays + "  " + gone,
         "x=2\ny=3\n"},
        {"$Export " + folder_ + "/Results.dat x\r\nx = 2\r\n", "", "solved", "Export", FindMessage(ErrExportExtension),
         "x=2\n"},
        {"$OPENLOOKUP '" + folder_ + "/cubes.txt'\r\n$SAVELOOKUP '" + folder_ + "/nodir/x.lkt'\r\ny = LOOKUP(3, 2)\r\n", "",
         "solved", "Lookup file", "The file " + folder_ + "/nodir/x.lkt cannot be written: ", "y=27\n"},
        {"$Export " + gone + " x\r\ny = (x - 3)^2\r\n", "--minimize y --vary x:0:10:1", "solved", "Export",
         goneSays + "  " + gone, ""},
        // The solve's own failure: nothing is written, and nothing but it is said.
        {"$Export " + gone + " x\r\ny = -4\r\nx = y^0.5\r\n", "", std::string("failed: ") + FindMessage(ErrNegativeBasePower), "", "",
         ""},
    };
    for (const auto& c : cases) {
        const TRun run = RunModel(c.model, "--report " + c.options);
        EXPECT_EQ(run.status, 1) << c.model;
        const std::size_t at = run.err.find("Solve: ");
        ASSERT_NE(at, std::string::npos) << run.err;
        const std::string report = run.err.substr(at);
        EXPECT_EQ(report.rfind("Solve: " + c.solve + "\n", 0), 0u) << report;
        if (c.file.empty()) {
            EXPECT_EQ(report.find("failed: ", 8 + c.solve.size()), std::string::npos) << report;
            continue;
        }
        EXPECT_EQ(report.find("Solve: failed"), std::string::npos) << report;
        const std::string line = "\n" + c.file + ": failed: " + c.says;
        const std::size_t said = report.find(line);
        ASSERT_NE(said, std::string::npos) << report;
        // The file's line ends the report, after the figures of the solve.
        EXPECT_EQ(report.find('\n', said + 1), report.size() - 1) << report;
        EXPECT_LT(report.find("\nBlocks "), said) << report;
        if (!c.out.empty()) EXPECT_EQ(run.out, c.out) << c.model;
        else EXPECT_EQ(run.out.rfind("x=3", 0), 0u) << run.out;
    }
}

// A macro from the command line runs without any display, and minimised on the
// desktop when there is one (here Qt's offscreen platform); both end with a status
// that says whether it failed.
TEST_F(QelsolveTest, AMacroFileRunsWithOrWithoutADisplayAndItsStatusSaysWhetherItFailed) {
    const std::string program = test::ProgramDataFolder() + "/qel";
    if (!fs::exists(program)) GTEST_SKIP() << "built without the Qt user interface";
    // The shipped example: the document heating.QEL solved for three temperatures,
    // its Parametric table written as text. The macro names its files relative to
    // the folder it is run in, in any case.
    fs::copy_file(Examples() + "/heating.QEL", folder_ + "/Heating.qel");
    fs::copy_file(Examples() + "/heating-runs.vuv", folder_ + "/heating-runs.vuv");
    std::ofstream(folder_ + "/bad.VUV", std::ios::binary) << "UNITS K\r\nSOLVE NOW PLEASE\r\nFROBNICATE\r\n";
    // A document that is not there, and a SAVE below a name that is a regular file.
    std::ofstream(folder_ + "/missing.vuv", std::ios::binary) << "OPEN Gone.QEL\r\nSOLVE\r\n";
    std::ofstream(folder_ + "/unwritable.vuv", std::ios::binary)
        << "OPEN heating.QEL\r\nSAVE heating-runs.vuv/copy.QEL\r\nSAVE copy.QEL\r\n";
    const std::string log = folder_ + "/macro.log";
    // Without a display, offscreen, and with a display named that cannot be reached.
    for (const std::string display : {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=offscreen",
                                      "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:49"}) {
        const std::string environment = "-C '" + folder_ + "' " + display;
        fs::remove(folder_ + "/heating-runs.txt");
        TRun run = Run("'" + folder_ + "/heating-runs.vuv' --log '" + log + "'", environment, program);
        EXPECT_EQ(run.status, 0) << display << run.err << ReadWhole(log);
        // Nothing of the platform Qt draws on (or falls back to) reaches standard error.
        EXPECT_EQ(run.err, "") << display;
        EXPECT_EQ(ReadWhole(folder_ + "/heating-runs.txt"),
                  "T2\tq\r\n 4.00000E+0001\t 1.67200E+0002\r\n 6.00000E+0001\t 3.34400E+0002\r\n"
                  " 8.00000E+0001\t 5.01600E+0002\r\n")
            << display;
        std::string written = ReadWhole(log);
        EXPECT_NE(written.find("\r\nOpening heating.QEL\r\nAltering values for T2  First=40  Inc=20  \r\n"
                               "Solving Table Runs 1..3\r\nSaving Parametric Table to file heating-runs.txt\r\n"
                               "Stopping at: "),
                  std::string::npos)
            << display << written;

        // Macros that fail: the log says why and the status is 1.
        run = Run("'" + folder_ + "/bad.VUV' --log '" + log + "'", environment, program);
        EXPECT_EQ(run.status, 1) << display;
        written = ReadWhole(log);
        EXPECT_NE(written.find("*** Error *** NOW is not a word of the SOLVE command"), std::string::npos) << display << written;
        EXPECT_EQ(written.find("FROBNICATE"), std::string::npos) << display;
        run = Run("'" + folder_ + "/missing.vuv' --log '" + log + "'", environment, program);
        EXPECT_EQ(run.status, 1) << display;
        EXPECT_NE(ReadWhole(log).find("\r\nOpening Gone.QEL\r\n*** Error *** File Gone.QEL was not found.\r\nStopping at: "),
                  std::string::npos)
            << display << ReadWhole(log);
        run = Run("'" + folder_ + "/unwritable.vuv' --log '" + log + "'", environment, program);
        EXPECT_EQ(run.status, 1) << display;
        written = ReadWhole(log);
        EXPECT_NE(written.find("\r\nSaving heating-runs.vuv/copy.QEL\r\n*** Error *** "), std::string::npos) << display << written;
        EXPECT_NE(run.err.find("heating-runs.vuv/copy.QEL"), std::string::npos) << display << run.err;
        EXPECT_FALSE(fs::exists(folder_ + "/copy.QEL")) << display;

        // A macro file that is not there, or a log that cannot be written: status 2.
        EXPECT_EQ(Run("'" + folder_ + "/none.vuv'", display, program).status, 2) << display;
        EXPECT_EQ(Run("'" + folder_ + "/heating-runs.vuv' --log '" + folder_ + "/no/such/folder.log'", environment, program)
                      .status,
                  2)
            << display;
    }
    // The document itself is left as it was.
    EXPECT_EQ(ReadWhole(folder_ + "/Heating.qel"), ReadWhole(Examples() + "/heating.QEL"));
}

// Without a display (Qt's offscreen platform) the desktop program does not wait on its
// About box, which nobody could dismiss: qelremote reaches it as soon as it has
// started, and QUIT ends it.
TEST_F(QelsolveTest, TheDesktopProgramWithoutADisplayAnswersQelremote) {
    const std::string qel = test::ProgramDataFolder() + "/qel", remote = test::ProgramDataFolder() + "/qelremote";
    if (!fs::exists(qel)) GTEST_SKIP() << "built without the Qt user interface";
    const std::string runtime = folder_ + "/run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string environment = "XDG_RUNTIME_DIR='" + runtime + "'";
    ASSERT_EQ(std::system(("env " + environment + " QT_QPA_PLATFORM=offscreen timeout 120 '" + qel + "' >'" + folder_ +
                           "/qel.txt' 2>&1 &")
                              .c_str()),
              0);
    std::ofstream(folder_ + "/pair.txt", std::ios::binary) << "x + y = 10\ny = 4\n";
    TRun run;
    // Until the program has started: no answer (status 2) before.
    for (int i = 0; i < 600; ++i) {
        run = Run("--timeout 10 request RUN '" + folder_ + "/pair.txt'", environment, remote);
        if (run.status != 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(run.status, 0) << run.err << ReadWhole(folder_ + "/qel.txt");
    EXPECT_EQ(run.out, "CalcsDone done\n");
    EXPECT_EQ(ReadWhole(folder_ + "/pair.txt.TXT"), "x=6\r\ny=4\r\n");
    run = Run("--timeout 10 execute QUIT", environment, remote);
    EXPECT_EQ(run.status, 0) << run.err;
    // The program ends and gives its lock back.
    for (int i = 0; i < 300 && fs::exists(runtime + "/qel.lock"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(runtime + "/qel.lock"));
}

// A macro's PRINT on a machine without any display writes the PDF beside the
// document, the same pages the desktop prints: the Equations and the Solution.
TEST_F(QelsolveTest, AMacroPrintsItsPdfWithoutAnyDisplay) {
    const std::string program = test::ProgramDataFolder() + "/qel";
    if (!fs::exists(program)) GTEST_SKIP() << "built without the Qt user interface";
    std::ofstream(folder_ + "/report.txt", std::ios::binary) << "x = 1.5\r\ny = x^2 + 0.25\r\n";
    std::ofstream(folder_ + "/print.vuv", std::ios::binary) << "OPEN report.txt\r\nSOLVE\r\nPRINT EQU SOL\r\n";
    const std::string log = folder_ + "/print.log";
    const TRun run = Run("'" + folder_ + "/print.vuv' --log '" + log + "'",
                         "-C '" + folder_ + "' -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", program);
    EXPECT_EQ(run.status, 0) << run.err << ReadWhole(log);
    EXPECT_NE(ReadWhole(log).find("\r\nPrinting  EQU SOL"), std::string::npos) << ReadWhole(log);
    const std::string pdf = ReadWhole(folder_ + "/report.pdf");
    ASSERT_GT(pdf.size(), 1000u) << ReadWhole(log);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

// What would ask the user at the desktop (a warning, a question, an error box, a
// print onto a pipe) never holds an unattended run: with or without a display the
// macro ends with its status, and the log says why.
TEST_F(QelsolveTest, AnUnattendedMacroNeverWaitsForAnAnswer) {
    const std::string program = test::ProgramDataFolder() + "/qel";
    if (!fs::exists(program)) GTEST_SKIP() << "built without the Qt user interface";
    std::ofstream(folder_ + "/complex.txt", std::ios::binary) << "x = 1\r\n$COMPLEX ON\r\ny = 2\r\n";
    std::ofstream(folder_ + "/plain.txt", std::ios::binary) << "x = 1\r\n";
    ASSERT_EQ(::mkfifo((folder_ + "/plain.pdf").c_str(), 0666), 0);
    std::string elevenPlots;
    for (int i = 0; i < 11; ++i) elevenPlots += "PROPPLOT Air TS 1 100 0\r\n";
    const struct {
        const char* name;
        std::string macro;
        std::string logged;
        std::string loggedHeadless;  // when it differs without a display
    } cases[] = {
        {"complex mode", "OPEN complex.txt\r\nSOLVE\r\n", "You have changed the complex number mode.", ""},
        {"a line not drawn", "PROPPLOT R134a PH 0 1 50\r\n", "could not compute the lines of 50", ""},
        {"a psychrometric chart", "PROPPLOT AIRH2O PSY 1 100 1 0.5\r\n", "could not compute the lines of 100", ""},
        {"an eleventh plot", elevenPlots, "*** Error *** All plot windows are allocated", ""},
        {"a print onto a pipe", "OPEN plain.txt\r\nSOLVE\r\nPRINT EQU SOL\r\n", "is a pipe, not a file", ""},
    };
    const std::string log = folder_ + "/macro.log";
    for (const std::string display : {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=offscreen"}) {
        const bool headless = display.find("offscreen") == std::string::npos;
        for (const auto& c : cases) {
            std::ofstream(folder_ + "/m.vuv", std::ios::binary) << c.macro;
            const TRun run = Run("'" + folder_ + "/m.vuv' --log '" + log + "'", "-C '" + folder_ + "' " + display, program);
            EXPECT_EQ(run.status, 1) << c.name << ", " << display << run.err;
            const std::string written = ReadWhole(log);
            const std::string& logged = headless && !c.loggedHeadless.empty() ? c.loggedHeadless : c.logged;
            EXPECT_NE(written.find(logged), std::string::npos) << c.name << ", " << display << ":\n" << written;
            EXPECT_NE(written.find("\r\nStopping at: "), std::string::npos) << c.name << ", " << display;
        }
    }
    EXPECT_TRUE(fs::is_fifo(folder_ + "/plain.pdf"));
}

// The guess stored with the document picks the root: x^2 = 4 solved from the
// text alone (guess 1) gives 2; from the document with guess -3 it gives -2.
TEST_F(QelsolveTest, ADocumentOrAnExportIsSolvedWithItsStoredGuesses) {
    const std::string text = "x^2 = 4\r\n";
    EXPECT_EQ(RunModel(text).out, "x=2\n");

    TDocumentImage image;
    image.Version = "5.213";
    image.Text = text;
    TVariableRecord x;
    x.Name = "x";
    x.Guess = -3;
    image.Variables.push_back(x);
    const std::vector<uint8_t> bytes = EncodeDocument(image);
    std::ofstream(folder_ + "/model.qel", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TRun run = Run("'" + folder_ + "/model.qel'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x=-2\n");

    std::string xpt = "-303\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" + ExportReal(0.017453293L) + "\r\n" +
                      ExportReal(1E-6L) + "\r\n" + ExportReal(1E-9L) + "\r\n100\r\n3600\r\n0\r\n0\r\n400\r\n" +
                      ExportReal(1E-4L) + "\r\n0\r\n";
    for (int i = 0; i < 10; ++i) xpt += "0\r\n";
    xpt += "2\r\n2\r\n" + text + std::string(1, '\0') + "\r\n1\r\nx\r\n" + ExportReal(0) + "\r\n" + ExportReal(-3) +
           "\r\n" + ExportReal(-1E99L) + "\r\n" + ExportReal(1E99L) + "\r\n\r\n3\r\n4\r\n0 0\r\n0 0\r\n";
    std::ofstream(folder_ + "/model.xpt", std::ios::binary) << xpt;
    run = Run("'" + folder_ + "/model.xpt'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x=-2\n");
}

// A document keeps its own stop criteria, which may lie out of range: they are refused
// as the Tolerances dialog refuses them, before anything is solved. With a tolerance
// of 0.9 the pair "solved" to x = 0.4448, y = 6.657 with status 0.
TEST_F(QelsolveTest, ADocumentWhoseStopCriteriaAreOutOfRangeIsNotSolved) {
    TDocumentImage image;
    image.Version = "5.213";
    image.Text = "x^2 + y^2 = 25\r\nx*y = 12\r\n";
    image.Stop.MaxRelResidual = 0.9L;
    image.Stop.MaxVarChange = 0.9L;
    const std::vector<uint8_t> bytes = EncodeDocument(image);
    std::ofstream(folder_ + "/loose.qel", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const TRun run = Run("'" + folder_ + "/loose.qel'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("The stop criteria cannot be used: the tolerance of the relative residuals 0.9 is not "
                           "above 0 and at most 0.01.  Nothing was solved; set them in Options > Tolerances."),
              std::string::npos)
        << run.err;
}

TEST_F(QelsolveTest, ADamagedDocumentPrintsItsMessageAndEndsWithStatus1) {
    std::ofstream(folder_ + "/bad.QEL", std::ios::binary) << std::string("\x04X5.2", 5);
    TRun run = Run("'" + folder_ + "/bad.QEL'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Unexpected error (the file ends too early: it was cut short or is damaged) occurred "
                           "while reading"),
              std::string::npos)
        << run.err;
}

TEST_F(QelsolveTest, LookupDirectivesOpenAndSaveTheLookupTable) {
    // $OPENLOOKUP makes the file the Lookup table that LOOKUP reads; $SAVELOOKUP writes
    // that table to its own file after the solve.
    std::ofstream(folder_ + "/cubes.txt", std::ios::binary) << "3 2\r\n1 1\r\n2 8\r\n3 27\r\n";
    TRun run = RunModel("$OPENLOOKUP '" + folder_ + "/cubes.txt'\r\n$SAVELOOKUP '" + folder_ +
                        "/saved.lkt'\r\ny = LOOKUP(3, 2)\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "y=27\n");
    run = RunModel("$OPENLOOKUP '" + folder_ + "/saved.lkt'\r\nz = LOOKUP(2, 2)\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "z=8\n");

    // A lookup file that cannot be written fails the run as an export file does; the
    // solve itself stands.
    const struct {
        std::string file, says;
    } refused[] = {
        {folder_ + "/nodir/x.lkt", "The folder " + folder_ + "/nodir does not exist (I/O error 2)."},
        {"/dev/null", "/dev/null is a device, not a file: it can be neither read nor written as one."},
        {folder_, folder_ + " is a folder, not a file"},
    };
    for (const auto& r : refused) {
        run = RunModel("$OPENLOOKUP '" + folder_ + "/cubes.txt'\r\n$SAVELOOKUP '" + r.file + "'\r\ny = LOOKUP(3, 2)\r\n");
        EXPECT_EQ(run.status, 1) << r.file;
        EXPECT_EQ(run.err.rfind(ModelPath() + ": The file " + r.file + " cannot be written: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "y=27\n") << r.file;
    }
}

// The value printed for a variable by --exact ("NAME=value [unit]"); NaN when absent.
long double ExactValue(const std::string& out, const std::string& name) {
    const std::string lines = "\n" + out;
    const std::size_t at = lines.find("\n" + name + "=");
    if (at == std::string::npos) return std::nanl("");
    return std::stold(lines.substr(at + name.size() + 2));
}

TEST_F(QelsolveTest, HighAccuracyFluidsGiveThePublishedStates) {
    const struct {
        const char* name;
        const char* call;
        long double expected, tolerance;
    } cases[] = {
        // Single-phase densities of the published tables, in kg/m3.
        {"D1", "Density(Isobutane, T=120, P=10)", 735.14L, 0.005L},
        {"D2", "Density(Isobutane, T=200, P=50)", 657.63L, 0.005L},
        {"D3", "Density(n-Butane_ha, T=220, P=10)", 654.60L, 0.005L},
        {"D4", "Density(n-Butane_ha, T=260, P=50)", 1.3770L, 0.00005L},
        {"D5", "Density(R22_ha, T=273.15, P=1000)", 1283.588L, 0.0005L},
        {"D6", "Density(R22_ha, T=323.15, P=1000)", 36.588L, 0.0005L},
        // CarbonDioxide at 240 K through its published ancillaries, the densities
        // refined on its equation: the published saturation table within 1e-4.
        {"P7", "Pressure(CarbonDioxide, T=240, x=0)", 1282.51L, 0.005L},
        {"D8", "Density(CarbonDioxide, T=240, x=0)", 1088.87L, 0.109L},
        {"D9", "Density(CarbonDioxide, T=240, x=1)", 33.295L, 0.0033L},
        // The reference state of R22_ha's ideal part.
        {"H10", "Enthalpy(R22_ha, T=273.15, x=0)", 200.00L, 0.01L},
        {"S11", "Entropy(R22_ha, T=273.15, x=0)", 1.0000L, 0.0001L},
    };
    std::string model = "$UNITS SI K KPA MASS\r\n";
    for (const auto& c : cases) model += std::string(c.name) + " = " + c.call + "\r\n";
    TRun run = RunModel(model, "--exact");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& c : cases) EXPECT_NEAR(ExactValue(run.out, c.name), c.expected, c.tolerance) << c.call;
}

// States of the high-accuracy fluids beside the saturation line, at its ends, and
// after a call that warned, each of which once printed a wrong number as success: each
// model gives its value (the variable named), or stops with the message said.
TEST_F(QelsolveTest, HighAccuracyStatesGiveTheirValueOrSaySoClearly) {
    const std::string atSaturation = FindMessage(ErrAtSaturation);
    const struct {
        const char* what;
        const char* model;     // statements, one a line
        const char* variable;  // what is compared; "" for a model that stops
        long double expected, tolerance;
        std::string message;  // what standard error says after "FILE:LINE: "; "" for nothing
        int line;             // the model's line the message names (the units come first)
    } cases[] = {
        // The liquid 0.1 % above the printed vapour pressure (995.1 kPa), with the
        // saturated liquid's enthalpy (270.8 kJ/kg; the vapour has 602) and volume, and
        // the vapour 0.1 % below it, carrying on from 1 and 2 % below (21.31 and 21.04
        // kg/m3), although the equation's own saturation pressure lies 0.4 % higher.
        {"Propane_ha liquid just above Psat", "ps = Pressure(Propane_ha, T=300, x=0)\nh = Enthalpy(Propane_ha, T=300, P=ps*1.001)",
         "h", 270.7L, 0.3L, "", 0},
        {"Propane_ha liquid volume just above Psat",
         "ps = Pressure(Propane_ha, T=300, x=0)\nv = Volume(Propane_ha, T=300, P=ps*1.001)", "v", 0.002043L, 2e-6L, "", 0},
        {"Propane_ha vapour just below Psat", "ps = Pressure(Propane_ha, T=300, x=0)\nrho = Density(Propane_ha, T=300, P=ps*0.999)",
         "rho", 21.56L, 0.01L, "", 0},
        // The liquid 0.02 % above Psat has the saturated liquid's enthalpy, 114.4 kJ/kg.
        {"R134a_ha liquid just above Psat",
         "ps = Pressure(R134a_ha, T=205.799, x=0)\nh = Enthalpy(R134a_ha, T=205.799, P=1.0002*ps)", "h", 114.4L, 0.1L, "", 0},
        // Vapours just below Psat where the equation's line lies lower (by 0.7, 0.035,
        // 0.15 and 0.03 %; the saturated vapours' densities 0.559, 0.900, 2.125 and
        // 0.8187 kg/m3).
        {"Isobutane vapour just below Psat",
         "ps = Pressure(Isobutane, T=224.318, x=0)\nrho = Density(Isobutane, T=224.318, P=0.999*ps)", "rho", 0.5585L, 0.002L, "", 0},
        {"Ethylene vapour just below Psat",
         "ps = Pressure(Ethylene, T=155.29, x=0)\nrho = Density(Ethylene, T=155.29, P=0.9998*ps)", "rho", 0.8998L, 0.002L, "", 0},
        {"Propylene vapour just below Psat",
         "ps = Pressure(Propylene, T=222.998, x=0)\nrho = Density(Propylene, T=222.998, P=0.999*ps)", "rho", 2.123L, 0.002L, "", 0},
        {"Ethane vapour just below Psat",
         "ps = Pressure(Ethane, T=167.931, x=0)\nrho = Density(Ethane, T=167.931, P=0.9998*ps)", "rho", 0.8185L, 0.0005L, "", 0},
        // A kelvin below Propane_ha's critical point the printed vapour pressure lies
        // above all the pressures its equation's vapour reaches.
        {"Propane_ha just below Psat next to the critical point",
         "ps = Pressure(Propane_ha, T=368.85, x=0)\nh = Enthalpy(Propane_ha, T=368.85, P=0.9999*ps)", "", 0, 0, atSaturation, 3},
        // The quality of a single-phase state from T and P, as every pair gives it.
        {"superheated nitrogen", "x = Quality(Nitrogen, T=300, P=100)", "x", 100, 0, "", 0},
        {"compressed liquid nitrogen", "x = Quality(Nitrogen, T=100, P=1000)", "x", -100, 0, "", 0},
        // Cold compressed liquids from h and s alone (75.7 K and 10.19 MPa, 221.9 K and
        // 12.7 MPa, 224.5 K and 12.2 MPa), with no earlier state to answer from.
        {"Nitrogen compressed liquid from h and s", "T = Temperature(Nitrogen, h=-427.529062, s=-4.110493)", "T", 75.7L,
         1e-4L, "", 0},
        {"Propane_ha compressed liquid from h and s", "T = Temperature(Propane_ha, h=92.454186, s=0.478490)", "T",
         221.9L, 1e-4L, "", 0},
        {"R134a_ha compressed liquid from h and s", "T = Temperature(R134a_ha, h=142.207754, s=0.732867)", "T", 224.5L,
         1e-4L, "", 0},
        // The inverse of the printed vapour pressure at both ends of the line: 0.05 K
        // below the critical point, where Propane_ha's line lies above PCritical, and
        // 0.01 K above TMin, where its vapour pressure is 1.7E-7 kPa.
        {"Propane_ha saturation temperature next to the critical point",
         "ps = Pressure(Propane_ha, T=369.8, x=0)\nT = Temperature(Propane_ha, P=ps, x=1)", "T", 369.8L, 1e-6L, "", 0},
        {"Propane_ha saturation temperature next to TMin",
         "ps = Pressure(Propane_ha, T=85.48, x=0)\nT = Temperature(Propane_ha, P=ps, x=0)", "T", 85.48L, 1e-6L, "", 0},
        {"Nitrogen saturation temperature next to TMin",
         "ps = Pressure(Nitrogen, T=63.158, x=0)\nT = Temperature(Nitrogen, P=ps, x=1)", "T", 63.158L, 1e-6L, "", 0},
        // A range warning stays when a high-accuracy call follows (IAPWS-95 gives
        // 15,974 kJ/kg for steam at 5000 K).
        {"steam beyond its tables, then nitrogen",
         "h = Enthalpy(Steam, T=5000, P=100)\nh2 = Enthalpy(Nitrogen, T=300, P=100 + 0*h)", "h2", 0, -1,
         std::string("warning: Steam") + FindMessage(MsgCorrelationRangeNote) + "T < 2273.15 K", 2},
        {"air beyond its fit, then water by IAPWS-95",
         "h = Enthalpy(Air, T=5000)\nh2 = Enthalpy(Steam_IAPWS, T=400, P=100 + 0*h)", "h2", 0, -1,
         std::string("warning: Air") + FindMessage(MsgCorrelationRangeNote) + "100<T<3500 K", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string model = "$UNITS SI K KPA MASS\r\n";
        for (const char* p = c.model; *p; ++p) model += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        model += "\r\n";
        const TRun run = RunModel(model, "--exact");
        if (c.message.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.err.find(ModelPath() + ":" + std::to_string(c.line) + ": " + c.message), 0u) << run.err;
        }
        if (*c.variable == 0) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        const long double value = ExactValue(run.out, c.variable);
        if (c.tolerance >= 0) {
            EXPECT_NEAR(value, c.expected, c.tolerance) << run.out;
        } else {
            EXPECT_TRUE(std::isfinite(value)) << run.out;
        }
    }
}

TEST_F(QelsolveTest, RefrigerantPropertiesSolveInEnglishUnits) {
    // R134a by its natural-logarithm vapour pressure, R12 by its common-logarithm one
    // (308.6 kPa in the handbook).
    TRun run = RunModel("$UNITS ENG F PSIA MASS\r\nP = Pressure(R134a, T=32, x=0)\r\nP12 = Pressure(R12, T=32, x=0)\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "P=42.5 [psia]\nP12=44.74 [psia]\n");
    // 40 psia lies below the vapour pressure at 32 F: the vapour. At the vapour
    // pressure itself T and P fix no phase.
    run = RunModel("$UNITS ENG F PSIA MASS\r\nx = Quality(R134a, T=32, P=40)\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x=100\n");
    run = RunModel("$UNITS ENG F PSIA MASS\r\nx = Quality(R134a, T=32, P=Pressure(R134a, T=32, x=0))\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("It appears that P is the saturation pressure"), std::string::npos) << run.err;
}

// The Martin-Hou refrigerants answer only inside their range: every other state, and
// inputs that are no numbers or no volume, stop the solution with a message and no
// number is printed. The range's own text names its limits in K and kPa.
TEST_F(QelsolveTest, RefrigerantStatesOutsideTheRangeGetAMessageNotANumber) {
    const std::string tRange = "Temperature is out of range.  The allowable range is 169.9 < T [K] < 600. The "
                               "temperature provided to this function is ";
    const std::string pRange = "Pressure is out of range.  The allowable range is 0.007829 < P [kPa] < 12196.";
    const std::string value = "Calculations have been halted because a parameter is out of range.  The value of the "
                              "parameter is ";
    const std::string nan = "This statement generated an invalid mathematical operation exception.";
    const std::string negativeT = "The absolute temperature supplied to this property function is negative.";
    const std::string negativeP = "The absolute pressure supplied to this property function is negative.";
    const std::string negativePh = "Pressure < 0. It may help to set a lower limit on the pressure variable";
    const std::string quality = "Quality must be between 0 and 1.";
    const std::string notConverged = "Thermodynamic function call did not converge.";
    const std::string belowLiquidH = "A thermodynamic state with these values of T and h does not exist";
    const struct {
        std::string call, expected;  // the message, or the value printed
    } cases[] = {
        // Below the triple point, 1 GPa, and a state that is both.
        {"Pressure(R134a, T=100, x=0)", tRange + "100 K."},
        {"Enthalpy(R134a, T=300, P=1E6)", pRange},
        {"Enthalpy(R134a, T=150, P=100)", tRange + "150 K."},
        {"Volume(R134a, T=300, P=0)", pRange},
        {"Enthalpy(R134a, T=300, P=1E300)", pRange},
        {"Density(R134a, T=300, P=1E4000)", value + "Infinity in R134a."},
        {"Pressure(R134a, T=300, v=0)", value + "0 in R134a."},
        {"Enthalpy(R134a, T=300, v=-1)", value + "-1 in R134a."},
        {"Temperature(R134a, h=1E300, s=1.099)", notConverged},
        {"Conductivity(R134a, T=300, P=1E300)", pRange},
        {"Viscosity(R134a, T=1E300, P=100)", tRange + "1.000E+300 K."},
        {"Viscosity(R134a, T=300, P=0)", pRange},
        {"Prandtl(R134a, T=300, P=1E300)", pRange},
        {"SurfaceTension(R134a, T=1E300)", "Temperature is out of range.  The allowable range is 170 K < T < 374.1 K. "
                                           "The temperature provided to this function is 1.000E+300 K."},
        {"SpecHeat(R134a, T=1000, P=100)", tRange + "1000 K."},
        {"IsentropicIndex(R134a, T=300, P=0)", pRange},
        {"VolExpCoef(R134a, T=1E5, P=100)", tRange + "100000 K."},
        // Each input pair with a value that is no number, infinite, negative, zero and huge.
        {"Volume(R134a, T=0/0, P=100)", nan},
        {"Volume(R134a, T=1E4000, P=100)", value + "Infinity in R134a."},
        {"Volume(R134a, T=-1, P=100)", negativeT},
        {"Volume(R134a, T=0, P=100)", tRange + "0 K."},
        {"Volume(R134a, T=1E300, P=100)", tRange + "1.000E+300 K."},
        {"Volume(R134a, T=300, P=0/0)", nan},
        {"Volume(R134a, T=300, P=1E4000)", value + "Infinity in R134a."},
        {"Volume(R134a, T=300, P=-1)", negativeP},
        {"Volume(R134a, T=300, P=1E300)", pRange},
        {"Volume(R134a, T=0/0, x=0.5)", nan},
        {"Volume(R134a, T=1E4000, x=0.5)", value + "Infinity in R134a."},
        {"Volume(R134a, T=-1, x=0.5)", negativeT},
        {"Volume(R134a, T=0, x=0.5)", tRange + "0 K."},
        {"Volume(R134a, T=1E300, x=0.5)", tRange + "1.000E+300 K."},
        {"Volume(R134a, T=300, x=0/0)", nan},
        {"Volume(R134a, T=300, x=1E4000)", value + "Infinity in R134a."},
        {"Volume(R134a, T=300, x=-1)", quality},
        {"Volume(R134a, T=300, x=0)", "0.0008331 [m^3/kg]"},
        {"Volume(R134a, T=300, x=1E300)", quality},
        {"Volume(R134a, P=0/0, x=0.5)", nan},
        {"Volume(R134a, P=1E4000, x=0.5)", value + "Infinity in R134a."},
        {"Volume(R134a, P=-1, x=0.5)", negativeP},
        {"Volume(R134a, P=0, x=0.5)", pRange},
        {"Volume(R134a, P=1E300, x=0.5)", pRange},
        {"Volume(R134a, P=300, x=0/0)", nan},
        {"Volume(R134a, P=300, x=1E4000)", value + "Infinity in R134a."},
        {"Volume(R134a, P=300, x=-1)", quality},
        {"Volume(R134a, P=300, x=0)", "0.0007734 [m^3/kg]"},
        {"Volume(R134a, P=300, x=1E300)", quality},
        {"Enthalpy(R134a, T=0/0, v=0.2394)", nan},
        {"Enthalpy(R134a, T=1E4000, v=0.2394)", value + "Infinity in R134a."},
        {"Enthalpy(R134a, T=-1, v=0.2394)", negativeT},
        {"Enthalpy(R134a, T=0, v=0.2394)", tRange + "0 K."},
        {"Enthalpy(R134a, T=1E300, v=0.2394)", tRange + "1.000E+300 K."},
        {"Enthalpy(R134a, T=300, v=0/0)", nan},
        {"Enthalpy(R134a, T=300, v=1E4000)", value + "Infinity in R134a."},
        {"Enthalpy(R134a, T=300, v=1E300)", pRange},
        {"Enthalpy(R134a, P=0/0, v=0.2394)", nan},
        {"Enthalpy(R134a, P=1E4000, v=0.2394)", value + "Infinity in R134a."},
        {"Enthalpy(R134a, P=-1, v=0.2394)", negativeP},
        {"Enthalpy(R134a, P=0, v=0.2394)", pRange},
        {"Enthalpy(R134a, P=1E300, v=0.2394)", pRange},
        {"Enthalpy(R134a, P=100, v=0/0)", nan},
        {"Enthalpy(R134a, P=100, v=1E4000)", value + "Infinity in R134a."},
        {"Enthalpy(R134a, P=100, v=-1)", value + "-1 in R134a."},
        {"Enthalpy(R134a, P=100, v=0)", value + "0 in R134a."},
        {"Enthalpy(R134a, P=100, v=1E300)", tRange + "7.663E+06 K."},
        {"Volume(R134a, h=0/0, s=1.099)", nan},
        {"Volume(R134a, h=1E4000, s=1.099)", value + "Infinity in R134a."},
        {"Volume(R134a, h=-1E300, s=1.099)", notConverged},
        {"Volume(R134a, h=0, s=1.099)", notConverged},
        {"Volume(R134a, h=1E300, s=1.099)", notConverged},
        {"Volume(R134a, h=274.9, s=0/0)", nan},
        {"Volume(R134a, h=274.9, s=1E4000)", value + "Infinity in R134a."},
        // No state has it: the search in T and P used to stop at 0.19 K without meeting it.
        {"Volume(R134a, h=274.9, s=-1E300)", notConverged},
        {"Volume(R134a, h=274.9, s=0)", pRange},
        {"Volume(R134a, h=274.9, s=1E300)", notConverged},
        {"Volume(R134a, P=0/0, h=274.9)", nan},
        {"Volume(R134a, P=1E4000, h=274.9)", value + "Infinity in R134a."},
        {"Volume(R134a, P=-1, h=274.9)", negativePh},
        {"Volume(R134a, P=0, h=274.9)", pRange},
        {"Volume(R134a, P=1E300, h=274.9)", pRange},
        {"Volume(R134a, P=100, h=0/0)", nan},
        {"Volume(R134a, P=100, h=1E4000)", value + "Infinity in R134a."},
        {"Volume(R134a, P=100, h=-1E300)", notConverged},
        // h = 0 and s = 0: the liquid at -40 C, compressed to 100 kPa.
        // The liquid of h = 0 (-40 C) compressed from its 51 kPa: a shade below its 0.0007055.
        {"Volume(R134a, P=100, h=0)", "0.0007054 [m^3/kg]"},
        {"Volume(R134a, P=100, h=1E300)", notConverged},
        {"Volume(R134a, P=0/0, s=1.099)", nan},
        {"Volume(R134a, P=1E4000, s=1.099)", value + "Infinity in R134a."},
        {"Volume(R134a, P=-1, s=1.099)", negativePh},
        {"Volume(R134a, P=0, s=1.099)", pRange},
        {"Volume(R134a, P=1E300, s=1.099)", pRange},
        {"Volume(R134a, P=100, s=0/0)", nan},
        {"Volume(R134a, P=100, s=1E4000)", value + "Infinity in R134a."},
        {"Volume(R134a, P=100, s=-1E300)", notConverged},
        {"Volume(R134a, P=100, s=0)", "0.0007055 [m^3/kg]"},
        {"Volume(R134a, P=100, s=1E300)", notConverged},
        {"Volume(R134a, T=0/0, h=274.9)", nan},
        {"Volume(R134a, T=1E4000, h=274.9)", value + "Infinity in R134a."},
        {"Volume(R134a, T=-1, h=274.9)", negativeT},
        {"Volume(R134a, T=0, h=274.9)", tRange + "0 K."},
        {"Volume(R134a, T=1E300, h=274.9)", tRange + "1.000E+300 K."},
        {"Volume(R134a, T=300, h=0/0)", nan},
        {"Volume(R134a, T=300, h=1E4000)", value + "Infinity in R134a."},
        {"Volume(R134a, T=300, h=-1E300)", belowLiquidH},
        {"Volume(R134a, T=300, h=0)", belowLiquidH},
        {"Volume(R134a, T=300, h=1E300)", notConverged},
        {"Volume(R134a, T=0/0, s=1.099)", nan},
        {"Volume(R134a, T=1E4000, s=1.099)", value + "Infinity in R134a."},
        {"Volume(R134a, T=-1, s=1.099)", negativeT},
        {"Volume(R134a, T=0, s=1.099)", tRange + "0 K."},
        {"Volume(R134a, T=1E300, s=1.099)", tRange + "1.000E+300 K."},
        {"Volume(R134a, T=300, s=0/0)", nan},
        {"Volume(R134a, T=300, s=1E4000)", value + "Infinity in R134a."},
        // s falls as a liquid is compressed: this low only far above the range's pressures.
        {"Volume(R134a, T=300, s=-1E300)", pRange},
        {"Volume(R134a, T=300, s=0)", pRange},
        {"Volume(R134a, T=300, s=1E300)", notConverged},
        // The other fluids by their own ranges.
        {"Pressure(R22, T=100, x=0)", "Temperature is out of range.  The allowable range is 115.7 < T [K] < 600. The "
                                      "temperature provided to this function is 100 K."},
        {"Enthalpy(R410A, T=300, P=1E5)", "Pressure is out of range.  The allowable range is 0.009172 < P [kPa] < 14774."},
        {"Volume(Ammonia, T=300, P=0)", "Pressure is out of range.  The allowable range is 0.04691 < P [kPa] < 34079."},
        {"Enthalpy(Propane, T=150, P=100)", "Temperature is out of range.  The allowable range is 180 < T [K] < 600. "
                                            "The temperature provided to this function is 150 K."},
        {"Enthalpy(R407C, T=520, P=100)", "Temperature is out of range.  The allowable range is 200 < T [K] < 500. The "
                                          "temperature provided to this function is 520 K."},
        {"Pressure(R123, T=300, v=0)", value + "0 in R123."},
        {"Enthalpy(R404A, T=300, v=-1)", value + "-1 in R404A."},
        // Inside the range the numbers stay.
        {"Enthalpy(R134a, T=300, P=100)", "274.9 [kJ/kg]"},
        {"Enthalpy(R134a, T=590, P=100)", "583.3 [kJ/kg]"},
    };
    for (const auto& c : cases) {
        const TRun run = RunModel("$UNITS SI K KPA MASS\r\ny = " + c.call + "\r\n");
        if (c.expected.back() == ']') {  // a value with its unit
            EXPECT_EQ(run.status, 0) << c.call << ": " << run.err;
            EXPECT_EQ(run.out, "y=" + c.expected + "\n") << c.call;
        } else {
            EXPECT_EQ(run.status, 1) << c.call;
            EXPECT_EQ(run.out, "") << c.call;
            EXPECT_EQ(run.err, Report(ModelPath(), 2, c.expected, "y = " + c.call)) << c.call;
        }
    }
}

// Above the critical pressure a Martin-Hou fluid has its compressed liquid up to 0.945 Tc
// and its equation of state from where that has a single root and holds (its volume
// within 3.5 % of the published equation's, its h within the help's figure); between
// them no state, and the message
// names the pressure and the region. Inverses find the state of their own (T, P): the
// cases that printed the other side's value (R134a, h falling 75 kJ/kg across Tc; R22
// 0.97 Tc at 1.2 Pc, 9.4 % off) or a temperature whose enthalpy was not the one given.
TEST_F(QelsolveTest, MartinHouStatesAboveTheCriticalPressureAreTheModelsOrRefusedWithTheRegion) {
    struct Case {
        std::string call, expected;
    };
    const auto band = [](const std::string& fluid, const std::string& P, const std::string& from,
                         const std::string& to) {
        return fluid + " has no state at " + P + " kPa from " + from + " K to " + to +
               " K: above its critical pressure its compressed liquid ends at " + from +
               " K, and its equation of state holds at this pressure (one root, within the accuracy its help "
               "states) only from " +
               to + " K.";
    };
    const Case cases[] = {
        {"Enthalpy(R134a, T=371.25, P=8130.46)", band("R134a", "8130", "353.66", "399.86")},
        {"Entropy(R134a, T=356, P=4300)", band("R134a", "4300", "353.66", "375.32")},
        {"Volume(R22, T=358.09, P=5970.89)", band("R22", "5971", "348.86", "369.17")},
        // R410A's isotherms loop above Pc up to 1.5 Tc, beyond its 500 K: the band ends at
        // the range's top.
        {"Enthalpy(R410A, T=350, P=6000)",
         "R410A has no state at 6000 kPa from 325.60 K to the top of its range, 500.00 K: above its critical "
         "pressure its compressed liquid ends at 325.60 K, and its equation of state holds at this pressure (within "
         "its help's accuracy) nowhere in its range."},
        // The liquid between 0.95 Tc and Tc only next to its saturation pressure.
        {"Volume(R134a, T=360, P=3500)",
         "R134a has no compressed liquid at 360.00 K above 3340 kPa: this close to its critical temperature its "
         "liquid holds only next to its saturation pressure, where it is hardly compressed."},
        // The state of which the enthalpy was given (378 K; 395.28 K).
        {"Temperature(R22, P=5970.89, h=214.703)", "378 [K]"},
        {"Temperature(R407C, P=6945.6, h=303.448)", "395.3 [K]"},
    };
    for (const auto& c : cases) {
        const TRun run = RunModel("$UNITS SI K KPA MASS\r\ny = " + c.call + "\r\n");
        if (c.expected.back() == ']') {
            EXPECT_EQ(run.status, 0) << c.call << ": " << run.err;
            EXPECT_EQ(run.out, "y=" + c.expected + "\n") << c.call;
        } else {
            EXPECT_EQ(run.status, 1) << c.call;
            EXPECT_EQ(run.err, Report(ModelPath(), 2, c.expected, "y = " + c.call)) << c.call;
        }
    }
    // Either side of the region against Tillner-Roth and Baehr's equation (the reference
    // tables' compressed-supercritical-MartinHou.csv): the liquid at 0.94 Tc and 2.2 Pc,
    // the equation's state at 1.07 Tc and 1.6 Pc, each within the help's figure.
    const struct {
        const char* state;
        double density, figure;
    } sides[] = {{"T=351.7574, P=8930.416", 1050.516, 0.026}, {"T=400.4047, P=6494.848", 547.7144, 0.035}};
    for (const auto& side : sides) {
        const TRun run = RunModel("$UNITS SI K KPA MASS\r\ny = Volume(R134a, " + std::string(side.state) + ")\r\n",
                                  "--exact");
        ASSERT_EQ(run.status, 0) << side.state << ": " << run.err;
        ASSERT_EQ(run.out.rfind("y=", 0), 0u) << run.out;
        EXPECT_NEAR(std::stod(run.out.substr(2)) * side.density, 1, side.figure) << side.state;
    }
}

// A compressed liquid's viscosity and conductivity rise with pressure where the fluid's
// liquid correlation was fitted on the saturated liquid alone (Martin-Hou fluids; Oxygen,
// Ammonia_ha): the ratio to the saturated liquid's at the same temperature against the
// reference tables' liquid isobars (before, 1: Oxygen at 90 K and 20 MPa 16 % low).
// Beyond what the rise was fitted to (1.75 Pc above the saturation pressure, Oxygen 4),
// a message instead of a number.
TEST_F(QelsolveTest, CompressedLiquidTransportRisesWithPressure) {
    struct Case {
        const char* fluid;
        double T, P, viscosityRatio, conductivityRatio;  // K, kPa; the tables' ratios
    };
    const Case cases[] = {
        {"Oxygen", 90, 20000, 0.0002344943 / 0.0001956433, 0.1647728 / 0.1510471},
        {"Oxygen", 120, 5000, 0.0001043777 / 9.742639e-05, 0.1123316 / 0.1072298},
        {"Ammonia_ha", 300, 20000, 0.0001440035 / 0.000129489, 0.5138775 / 0.4805518},
        {"Ammonia", 300, 20000, 0.0001440035 / 0.000129489, 0.5138775 / 0.4805518},
        {"R134a", 300, 5000, 0.0002056442 / 0.0001904569, 0.08364574 / 0.08034099},
        {"Propane", 300, 5000, 0.0001030679 / 9.527919e-05, 0.09729078 / 0.09300065},
    };
    for (const Case& c : cases) {
        const std::string state = "T=" + std::to_string(c.T) + ", P=" + std::to_string(c.P);
        const std::string saturated = "T=" + std::to_string(c.T) + ", x=0";
        const std::string f = c.fluid;
        const TRun run = RunModel("$UNITS SI K KPA MASS\r\nm = Viscosity(" + f + ", " + state + ")/Viscosity(" + f +
                                  ", " + saturated + ")\r\nk = Conductivity(" + f + ", " + state + ")/Conductivity(" +
                                  f + ", " + saturated + ")\r\n", "--exact");
        ASSERT_EQ(run.status, 0) << f << ": " << run.err;
        const std::size_t k = run.out.find("k="), m = run.out.find("m=");
        ASSERT_NE(k, std::string::npos);
        ASSERT_NE(m, std::string::npos);
        // The rise was fitted within 3.9 % and 3.8 % over all the isobars' rows.
        EXPECT_NEAR(std::stod(run.out.substr(m + 2)) / c.viscosityRatio, 1, 0.035) << f << " at " << state;
        EXPECT_NEAR(std::stod(run.out.substr(k + 2)) / c.conductivityRatio, 1, 0.02) << f << " at " << state;
    }
    struct Refusal {
        std::string call, expected;
    };
    const Refusal refusals[] = {
        {"Viscosity(Oxygen, T=90, P=30000)",
         "Viscosity of a compressed liquid is computed up to 20271 kPa at 90 K (as far above its saturation pressure "
         "as the liquid isobars its rise was fitted to reach, above 0.95 Tc 0.1 critical pressure); the pressure here "
         "is 30000 kPa."},
        // A refrigerant's conductivity only up to a rise of 10 %: beyond it the published
        // correlations rise less than the factor (R404A here 11 % where it gives 18 %, Geller
        // et al. 2001; n-Butane at 0.94 Tc 12 % where it gives 22 %, Perkins et al. 2002).
        {"Conductivity(R404A, T=300, P=11000)",
         "Conductivity of a compressed liquid is computed up to 6189 kPa at 300 K, where it has risen 10 % above the "
         "saturated liquid's (beyond, the refrigerants' own rises part from the one computed by more than 4 %); the "
         "pressure here is 11000 kPa."},
        {"Conductivity(n-Butane, T=399.62, P=8173.68)",
         "Conductivity of a compressed liquid is computed up to 4980 kPa at 399.6 K, where it has risen 10 % above the "
         "saturated liquid's (beyond, the refrigerants' own rises part from the one computed by more than 4 %); the "
         "pressure here is 8174 kPa."},
        // Ammonia's isobars reach 20 MPa, 1.75 Pc above its saturation pressure: beyond, at
        // 3.8 Pc above it, Ammonia_ha's viscosity was 6.8 % off.
        {"Viscosity(Ammonia_ha, T=368.91, P=47684.1)",
         "Viscosity of a compressed liquid is computed up to 25585 kPa at 368.9 K (as far above its saturation "
         "pressure as the liquid isobars its rise was fitted to reach, above 0.95 Tc 0.1 critical pressure); the "
         "pressure here is 47684 kPa."},
        {"Conductivity(R134a, T=356, P=3220)",
         "Conductivity of a compressed liquid is computed up to 3200 kPa at 356 K (as far above its saturation "
         "pressure as the liquid isobars its rise was fitted to reach, above 0.95 Tc 0.1 critical pressure); the "
         "pressure here is 3220 kPa."},
    };
    for (const auto& c : refusals) {
        const TRun run = RunModel("$UNITS SI K KPA MASS\r\ny = " + c.call + "\r\n");
        EXPECT_EQ(run.status, 1) << c.call;
        EXPECT_EQ(run.err, Report(ModelPath(), 2, c.expected, "y = " + c.call)) << c.call;
    }
}

// The accuracy figures the fluids help page gives with the state each was measured
// at: the value there against the reference tables (IAPWS-95 through Steam_IAPWS for
// Steam), in per cent, to the figure's last digit.
TEST_F(QelsolveTest, AccuracyFiguresOfTheFluidsHelpHoldWhereTheyWereMeasured) {
    struct Figure {
        const char* call;
        double reference, percent;
    };
    const Figure figures[] = {
        // Martin-Hou transport against the tables of the published correlations (SI).
        {"Viscosity(R123, T=450, x=1)", 2.390348e-05, -9.6},   // saturated vapour, 6 K below Tc
        {"Viscosity(R123, T=260, x=0)", 0.0006698379, -1.95},  // saturated liquid
        {"Conductivity(R123, T=200, x=0)", 0.105596, 1.05},
        {"Viscosity(R410A, T=320, x=1)", 1.615155e-05, -3.4},  // dew vapour, 25 K below Tc
        {"Viscosity(Ammonia, T=230, x=0)", 0.000293782, -1.8},
        // Steam's 1984 formulation against IAPWS-95.
        {"Volume(Steam, T=1273, P=80000)", 0.0071041604977339, 0.24},
        // Coldmere blends (Pa, m3/kg) against the bubble and dew equations of their
        // pseudo-pure equations' paper.
        {"PBubT('R410A', 200)", 29160.34, 8.7},
        {"PDewT('R410A', 200)", 29009.78, 9.0},
        {"PBubT('R410A', 235)", 190699, 2.9},
        {"VDewT('R410A', 200)", 1 / 1.291786, -7.5},
        {"VDewT('R410A', 335)", 1 / 216.6539, 4.3},
        {"PBubT('R404A', 200)", 22649.19, 5.5},
        {"PDewT('R404A', 200)", 21264.27, 4.2},
        {"PBubT('R407C', 200)", 19158.05, 3.0},
        {"VDewT('R407C', 350)", 1 / 217.7501, 5.4},
    };
    // VLiqTP where the fluid's equation has a liquid root, and where it has none (the
    // list of the help page: R22 among the fluids refused at every state tried).
    const TRun liquid = RunModel("p = PBubT('R290', 250)\r\ny = VLiqTP('R290', 250, 2*p)\r\n");
    EXPECT_EQ(liquid.status, 0) << liquid.err;
    const TRun none = RunModel("p = PBubT('R22', 250)\r\ny = VLiqTP('R22', 250, 2*p)\r\n");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("R22's equation of state has no liquid at T = 250 K"), std::string::npos) << none.err;
    for (const Figure& f : figures) {
        const TRun run = RunModel("$UNITS SI K KPA MASS\r\ny = " + std::string(f.call) + "\r\n", "--exact");
        ASSERT_EQ(run.status, 0) << f.call << ": " << run.err;
        const double deviation = 100 * (std::stod(run.out.substr(2)) / f.reference - 1);
        EXPECT_NEAR(deviation, f.percent, 0.06) << f.call;
    }
}

// The refrigerant library in USERLIB beside the program is loaded at start-up; a
// routine of it that cannot answer stops the solution with the library's own text
// instead of solving on with -1.1E38.
TEST_F(QelsolveTest, TheRefrigerantLibrarysTextStopsTheSolution) {
    struct Case {
        const char* model;
        const char* text;
    };
    for (const Case& c : {Case{"P = PDewT('R999', 250)\r\n", "Unknown refrigerant 'R999'."},
                          Case{"P = PDewT('R134a ', 250)\r\n", "Unknown refrigerant 'R134a '."},
                          Case{"x = 2\r\nv = VDewP('R12', 1E5, x, 0.1, 7)\r\n", "VDewP: takes at most 3 inputs."},
                          Case{"P = PTV('R406A', 300, 0.1)\r\n", "PTV: R406A data not available."},
                          Case{"v = VISG('R23', 300, 1E5)\r\n", "VISG: R23 data not available."},
                          Case{"q = XTP('R407C', 300, 5E6)\r\n", "XTP: R407C could not be computed for these inputs."},
                          Case{"CALL SetH0S0('R22', 7 : d)\r\n", "SetH0S0: Reference must be 1, 2, 3 or 4."}}) {
        const TRun run = RunModel(c.model);
        EXPECT_EQ(run.status, 1) << c.model;
        EXPECT_NE(run.err.find(c.text), std::string::npos) << c.model << run.err << run.out;
    }
}

// The refrigerant library's values in a solved model, against the handbook values
// and the check values of the refrigerant data files.
TEST_F(QelsolveTest, RefrigerantLibraryValuesInAModel) {
    const TRun run = RunModel(
        "P = PDewT('R12', 273.15)\r\nv = VBubT('R12', 273.15)\r\nP2 = PDewT('R22', 273.15)\r\n"
        "P3 = PTV('R123', 350, 0.05)\r\nT4 = TDewP('R406A', 1E5)\r\n"
        "CALL SetH0S0('R22', 3 : d)\r\nP5 = PDewT('R12', 250)\r\nh = HBubT('R22', 273.15)\r\n"
        "s = SBubT('R22', 273.15)\r\n",
        "--exact");
    ASSERT_EQ(run.status, 0) << run.err;
    struct Case {
        const char* name;
        double value;
        double tolerance;
    };
    const Case cases[] = {
        {"P", 308609.5, 0.05},                     // handbook 308.6 kPa
        {"v", 0.00071588, 5e-9},
        {"P2", 497587.8, 0.05},                    // handbook 497.6 kPa
        {"P3", 346176.32, 346176.32 * 1e-7},
        {"T4", 2261.115 / 9.931376 + 22.0412, 1e-9},
        // On R22's IIR scale, chosen before R12 was selected in between.
        {"h", 200000, 0.01},
        {"s", 1000, 0.01},
    };
    const std::string lines = "\n" + run.out;
    for (const Case& c : cases) {
        const std::string key = "\n" + std::string(c.name) + "=";
        const std::size_t at = lines.find(key);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << run.out;
        EXPECT_NEAR(std::stod(lines.substr(at + key.size())), c.value, c.tolerance) << c.name;
    }
}

// The reference state a model chooses with SetH0S0 holds for every call of the
// refrigerant library in it, whatever the order of the lines: 2 ASHRAE (h' = 0 and
// s' = 0 at -40 C), 3 IIR (200 kJ/kg and 1 kJ/kg-K at 0 C), 4 the normal boiling
// point (h' = 0 and s' = 0 at the bubble point of 101325 Pa).
TEST_F(QelsolveTest, TheChosenReferenceStateHoldsForEveryCallOfTheModel) {
    struct Choice {
        const char* fluid;
        int reference;
    };
    struct Case {
        Choice choices[3];
    };
    const Case cases[] = {
        {{{"R22", 2}, {"R134a", 3}, {"R407C", 4}}},
        {{{"R22", 3}, {"R134a", 4}, {"R407C", 2}}},
        {{{"R22", 4}, {"R717", 2}, {"R410A", 3}}},
    };
    for (const Case& c : cases) {
        std::string calls, properties;
        for (int i = 0; i < 3; ++i) {
            const Choice& choice = c.choices[i];
            const std::string n = std::to_string(i + 1), fluid = std::string("'") + choice.fluid + "'";
            calls += "CALL SetH0S0(" + fluid + ", " + std::to_string(choice.reference) + " : d" + n + ")\r\n";
            const std::string T = choice.reference == 2   ? "233.15"
                                  : choice.reference == 3 ? "273.15"
                                                          : "TBubP(" + fluid + ", 101325)";
            properties += "T" + n + " = " + T + "\r\nh" + n + " = HBubT(" + fluid + ", T" + n + ")\r\ns" + n +
                          " = SBubT(" + fluid + ", T" + n + ")\r\n";
        }
        // The choices written first, as the help shows, and written last.
        for (const std::string& model : {calls + properties, properties + calls}) {
            const TRun run = RunModel(model, "--exact");
            ASSERT_EQ(run.status, 0) << model << run.err;
            for (int i = 0; i < 3; ++i) {
                const std::string n = std::to_string(i + 1);
                const bool iir = c.choices[i].reference == 3;
                EXPECT_NEAR(ExactValue(run.out, "h" + n), iir ? 200000 : 0, 1e-6) << model;
                EXPECT_NEAR(ExactValue(run.out, "s" + n), iir ? 1000 : 0, 1e-9) << model;
            }
        }
    }
}

// The refrigerant library through a model: what is no state, or has no value, stops
// the solution with the reason; a value outside the range of the fluid's equations
// is printed with a warning that says so.
TEST_F(QelsolveTest, TheRefrigerantLibraryRefusesWhatIsNoStateAndWarnsOfExtrapolation) {
    struct Case {
        const char* model;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"P = PTV('R22', -5, 0.25)\r\n", 1, "PTV: the temperature must be above 0 K (-5 K given)."},
        {"v = VTP('R407C', 300, -5)\r\n", 1, "VTP: the pressure must be above 0 Pa (-5 Pa given)."},
        {"P = PDewT('R718', -5)\r\n", 1, "PDewT: the temperature must be above 0 K (-5 K given)."},
        {"P = PBubT('R410A', 400)\r\n", 1,
         "PBubT: R410A has no saturation state above its critical temperature 347.82 K (T = 400 K)."},
        {"v = VLiqTP('R152a', 233.15, 1E6)\r\n", 1, "VLiqTP: R152a's equation of state has no liquid at T = 233.15 K"},
        {"v = VLiqTP('R12', 300, 3E6)\r\n", 1, "VLiqTP: R12's equation of state has no liquid at T = 300 K"},
        {"v = VLiqTP('R717', 233.15, 1E6)\r\n", 1, "VLiqTP: R717's equation of state has no liquid at T = 233.15 K"},
        {"v = VLiqTP('R407C', 300, 3E6)\r\n", 1, "VLiqTP: R407C's equation of state has no liquid at T = 300 K"},
        {"v = VLiqTP('R409A', 250, 3E5)\r\n", 1, "VLiqTP: R409A's equation of state has no liquid at T = 250 K"},
        {"v = VBubT('R12', 400)\r\n", 1,
         "VBubT: R12 has no saturation state above its critical temperature 385.15 K (T = 400 K)."},
        {"CALL SetConcentrations('R406A', -0.5, 1, 0.5 : d)\r\n", 1,
         "SetConcentrations: R406A has 1 component: give 1 value (3 given)."},
        {"CALL GetConcentrations('R407C', 0 : c1, c2, c3, c4)\r\n", 1,
         "GetConcentrations: R407C has 3 components: give 3 outputs (4 given)."},
        {"P = PDewT('R22', 20)\r\n", 0,
         "warning: PDewT: R22 extrapolated: T = 20 K lies outside 123.15 K to 1273.15 K, the range of its equations."},
        {"h = HGTP('R134a', 2000, 1E5)\r\n", 0,
         "warning: HGTP: R134a extrapolated: T = 2000 K lies outside 169.85 K to 1273.15 K, the range of its "
         "equations."},
        {"CALL TVHP('R22', 7E5, 6E7 : T, v)\r\n", 0,
         "warning: TVHP: R22 extrapolated: P = 6e+07 Pa lies above 3e+07 Pa, the range of its equations."},
    };
    for (const Case& c : cases) {
        const TRun run = RunModel(c.model);
        EXPECT_EQ(run.status, c.status) << c.model << run.err;
        EXPECT_NE(run.err.find(c.text), std::string::npos) << c.model << run.err;
        if (c.status == 0) {
            EXPECT_FALSE(run.out.empty()) << c.model;
        }
    }
}

// One equation "name = call" of a model and the value it must solve to.
struct TModelValue {
    const char* name;
    const char* call;
    double value, tolerance;  // relative
};

// The model text followed by one equation per value.
std::string WithEquations(std::string model, const std::vector<TModelValue>& values) {
    for (const TModelValue& v : values) model += std::string(v.name) + " = " + v.call + "\r\n";
    return model;
}

void ExpectValues(const TRun& run, const std::vector<TModelValue>& values) {
    ASSERT_EQ(run.status, 0) << run.err;
    for (const TModelValue& v : values) EXPECT_NEAR(ExactValue(run.out, v.name) / v.value, 1, v.tolerance) << v.call;
}

// Argon, ethylene and air answer through a model, by their fitted pressure equations:
// values of the reference grids of their published equations of state, each within the
// largest deviation measured between the fitted rows (ReferenceTables tests of the
// library), and the (h, P) inverse giving its state back.
TEST_F(QelsolveTest, ArgonEthyleneAndAirFromTheirFittedEquations) {
    const std::vector<TModelValue> values = {
        {"v1", "VTP('R740', 175, 5572665)", 1 / 214.24, 2.5e-3},
        {"v2", "VLiqTP('R740', 85, 4849362)", 1 / 1422.385, 4.5e-3},
        {"v3", "VDewT('R1150', 185)", 1 / 4.528484, 1e-3},
        {"v4", "VLiqTP('R729', 65, 2.804714E7)", 1 / 976.3417, 6.5e-4},
        {"v5", "VTP('R729', 150, 8921272)", 1 / 453.8261, 8e-4},
        {"r1", "RT('R740', 115)", 133772.1, 7e-3},
        {"r2", "HDewT('R1150', 175) - HBubT('R1150', 175)", 474113.1, 1.1e-3},
        // (The grid's saturated vapour at 135 K, 2550872 Pa, lies 0.01 % above the
        // library's dew pressure there: a liquid to its routines.)
        {"c1", "CPGas('R740', 135, 2016036)", 971.1915, 0.045},
        {"c2", "CPGas('R1150', 280, 3436651)", 2619.216, 0.014},
        // h from the grid's 300 K state at its lowest density (19029.1 Pa).
        {"h1", "HGTP('R1150', 450, 1.695381E7) - HGTP('R1150', 300, 19029.1)", 151789.3 - 2540.063, 0.013},
    };
    const TRun run =
        RunModel(WithEquations("CALL TVHP('R1150', HGTP('R1150', 430, 1.999625E7), 1.999625E7 : T, v)\r\n", values),
                 "--exact");
    ExpectValues(run, values);
    EXPECT_NEAR(ExactValue(run.out, "T"), 430, 1e-3);
    EXPECT_NEAR(ExactValue(run.out, "v"), 1 / 192.816, 2e-3 / 192.816);
}

// R134a and propane (the Martin-Hou fluids) and R134a_ha and Propane_ha: viscosity and
// conductivity through a model against the reference tables of the published
// correlations (transport-R134a-*, transport-Propane-*), each within the largest deviation
// measured for its kind of state. R134a's liquid viscosity was 24 % high and propane's gas
// conductivity 22 % high before the Martin-Hou correlations were refitted to the tables.
TEST_F(QelsolveTest, R134aAndPropaneTransportFollowTheReferenceTables) {
    const std::vector<TModelValue> values = {
        {"m1", "Viscosity(R134a, T=275, x=0)", 0.0002603079, 0.014},
        {"k1", "Conductivity(R134a, T=275, x=0)", 0.09119451, 0.001},
        {"k2", "Conductivity(R134a, T=405, P=1000)", 0.02223387, 0.03},
        {"m2", "Viscosity(Propane, T=305, x=0)", 9.040835e-05, 0.015},
        {"k3", "Conductivity(Propane, T=305, P=100)", 0.01906911, 0.019},
        {"k4", "Conductivity(R290, T=305, x=1)", 0.02002201, 0.146},
        {"m3", "Viscosity(R134a_ha, T=275, x=0)", 0.0002603079, 0.046},
        {"k5", "Conductivity(R134a_ha, T=275, x=0)", 0.09119451, 0.061},
        {"m4", "Viscosity(Propane_ha, T=305, x=0)", 9.040835e-05, 0.02},
        {"k6", "Conductivity(Propane_ha, T=305, P=100)", 0.01906911, 0.031},
    };
    ExpectValues(RunModel(WithEquations("$UNITS SI K kPa MASS\r\n", values), "--exact"), values);
}

// The blends' saturation inverses give back what the forward functions took, and a
// two-phase split just inside the dew enthalpy is just below quality 1.
TEST_F(QelsolveTest, BlendSaturationInversesGiveTheirInputBack) {
    for (const std::string fluid : {"R407C", "R404A", "R410A"}) {
        const std::string f = "'" + fluid + "'";
        const TRun run = RunModel("Pb = PBubT(" + f + ", 263.15)\r\nTb = TBubP(" + f + ", Pb)\r\nPd = PDewT(" + f +
                                      ", 263.15)\r\nTd = TDewP(" + f + ", Pd)\r\nhd = HDewT(" + f +
                                      ", 263.15)\r\nCALL TXPH(" + f + ", Pd, hd - 1 : T, x)\r\n",
                                  "--exact");
        ASSERT_EQ(run.status, 0) << fluid << run.err;
        EXPECT_NEAR(ExactValue(run.out, "Tb"), 263.15, 1e-6) << fluid;
        EXPECT_NEAR(ExactValue(run.out, "Td"), 263.15, 1e-6) << fluid;
        EXPECT_NEAR(ExactValue(run.out, "T"), 263.15, 1e-3) << fluid;
        EXPECT_LE(ExactValue(run.out, "x"), 1) << fluid;
        EXPECT_GT(ExactValue(run.out, "x"), 0.9999) << fluid;
    }
}

// The refrigerant library is loaded when a model first names one of its routines:
// a model without them never loads it (the loader's trace names every object it
// opens).
TEST_F(QelsolveTest, TheRefrigerantLibraryLoadsWhenAModelNamesItsRoutines) {
    TRun run = RunModel("x = 1\r\n", "", "LD_DEBUG=files");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("COLDMERE.SO"), std::string::npos);
    run = RunModel("P = PDewT('R12', 273.15)\r\n", "--exact", "LD_DEBUG=files");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("COLDMERE.SO"), std::string::npos);
    EXPECT_NEAR(ExactValue(run.out, "P"), 308609.5, 0.05);
}

// Water from the refrigerant library in a solved model, against the check values of
// its fundamental equation (R718-KKHM.md) and the steam tables' 101.42 kPa at 100 C.
TEST_F(QelsolveTest, WaterFromTheRefrigerantLibraryInAModel) {
    const TRun run = RunModel(
        "P = PTV('R718', 500, 0.2)\r\nv = VLiqTP('R718', 373.15, 101418)\r\nPs = PDewT('R718', 373.15)\r\n", "--exact");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(ExactValue(run.out, "P"), 1097420.9, 0.05);
    EXPECT_NEAR(1 / ExactValue(run.out, "v"), 958.305, 0.01);
    EXPECT_NEAR(ExactValue(run.out, "Ps"), 101347.8, 0.05);
    EXPECT_NEAR(ExactValue(run.out, "Ps"), 101420, 100);
}

// Each blend of the refrigerant library in solved models: vapour states made with
// HGTP, SGTP and VTP come back through TVHP and TVSP; single-phase states through
// TXPH and TXPS with a quality outside 0 to 1; a two-phase enthalpy gives T and a
// quality, PXTH at that T and enthalpy gives the pressure and quality back, and the
// phase compositions the flash leaves satisfy the lever rule.
TEST_F(QelsolveTest, BlendStatesRoundTripThroughTheRefrigerantLibrary) {
    struct Blend {
        const char* name;
        double P, Tvapour, Tliquid;  // Pa, K, K: vapour and liquid states at P
        double z[3];                 // stored mole fractions
        // VLiqTP answers a blend's liquid where its cubic equation was held to a
        // reference equation in the liquid (R410A and R404A); the others' it refuses.
        bool liquid = false;
    };
    const Blend blends[] = {
        {"R410A", 800000, 320, 250, {0.69764603313, 0.30235396687, 0}, true},
        {"R409A", 300000, 320, 250, {0.67605807215, 0.17850535551, 0.14543657234}},
        {"R408A", 500000, 320, 250, {0.47293712725, 0.47631364173, 0.05074923102}},
        {"R407C", 500000, 320, 250, {0.3811, 0.17956, 0.43934}},
        {"R407B", 500000, 320, 250, {0.19788494034, 0.60033176853, 0.20178329112}},
        {"R407A", 500000, 320, 250, {0.34644231893, 0.3002904179, 0.35326726317}},
        {"R404A", 500000, 320, 250, {0.35782, 0.60392, 0.03826}, true},
        {"R402B", 500000, 320, 250, {0.29986940608, 0.04296633061, 0.65716426332}},
        {"R402A", 500000, 320, 250, {0.50766, 0.04606, 0.44628}},
        {"R401C", 300000, 320, 250, {0.3855515333, 0.2294576877, 0.38499077901}},
        {"R401B", 300000, 320, 250, {0.65488721933, 0.1546223338, 0.19049044687}},
        {"R401A", 300000, 320, 250, {0.57885, 0.18587, 0.23528}},
    };
    for (const Blend& b : blends) {
        const std::string f = "'" + std::string(b.name) + "'";
        const std::string P = std::to_string(b.P);
        std::string model = "P = " + P + "\r\nTv = " + std::to_string(b.Tvapour) + "\r\nTl = " + std::to_string(b.Tliquid) +
                            "\r\nh = HGTP(" + f + ", Tv, P)\r\ns = SGTP(" + f + ", Tv, P)\r\nv = VTP(" + f + ", Tv, P)\r\n" +
                            "CALL TVHP(" + f + ", h, P : T1, v1)\r\nCALL TVSP(" + f + ", s, P : T2, v2)\r\n" +
                            "CALL TXPH(" + f + ", P, h : T3, x3)\r\nCALL TXPS(" + f + ", P, s : T4, x4)\r\n";
        if (b.liquid)
            model += "vl = VLiqTP(" + f + ", Tl, P)\r\nhl = HGTV(" + f + ", Tl, vl)\r\nsl = SGTV(" + f + ", Tl, vl)\r\n" +
                            "CALL TXPH(" + f + ", P, hl : T5, x5)\r\nCALL TXPS(" + f + ", P, sl : T6, x6)\r\n";
        TRun run = RunModel(model, "--exact");
        ASSERT_EQ(run.status, 0) << b.name << run.err;
        for (const char* name : {"T1", "T2", "T3", "T4"})
            EXPECT_NEAR(ExactValue(run.out, name), b.Tvapour, 0.02) << b.name << " " << name;
        for (const char* name : {"T5", "T6"}) {
            if (b.liquid) {
                EXPECT_NEAR(ExactValue(run.out, name), b.Tliquid, 0.02) << b.name << " " << name;
            }
        }
        const long double v = ExactValue(run.out, "v");
        for (const char* name : {"v1", "v2"}) EXPECT_NEAR(ExactValue(run.out, name), v, 2e-4 * v) << b.name << " " << name;
        for (const char* name : {"x3", "x4"}) EXPECT_GT(ExactValue(run.out, name), 1) << b.name << " " << name;
        for (const char* name : {"x5", "x6"}) {
            if (b.liquid) {
                EXPECT_LT(ExactValue(run.out, name), 0) << b.name << " " << name;
            }
        }

        // A two-phase state, then its phases: each step waits for the one before, so
        // the compositions read are those of the last flash.
        model = "P = " + P + "\r\nhb = HBubP(" + f + ", P)\r\nhd = HDewP(" + f + ", P)\r\nhm = 0.6*hb + 0.4*hd\r\n" +
                "CALL TXPH(" + f + ", P, hm : T7, x7)\r\nCALL PXTH(" + f + ", T7, hm : P8, x8)\r\n" +
                "CALL GetLiquidComposition(" + f + ", 0*x8 : l1, l2" + (b.z[2] > 0 ? ", l3" : "") + ")\r\n" +
                "CALL GetVapourComposition(" + f + ", 0*l1 : y1, y2" + (b.z[2] > 0 ? ", y3" : "") + ")\r\n";
        run = RunModel(model, "--exact");
        ASSERT_EQ(run.status, 0) << b.name << run.err;
        const long double q = ExactValue(run.out, "x7");
        EXPECT_GT(q, 0.3) << b.name;
        EXPECT_LT(q, 0.5) << b.name;
        EXPECT_NEAR(ExactValue(run.out, "P8"), b.P, 100) << b.name;
        EXPECT_NEAR(ExactValue(run.out, "x8"), q, 1e-3) << b.name;
        const long double q8 = ExactValue(run.out, "x8");
        const int n = b.z[2] > 0 ? 3 : 2;
        for (int i = 1; i <= n; ++i) {
            const long double x = ExactValue(run.out, "l" + std::to_string(i)), y = ExactValue(run.out, "y" + std::to_string(i));
            EXPECT_NEAR((1 - q8) * x + q8 * y, b.z[i - 1], 1e-4) << b.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace qel
