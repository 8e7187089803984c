// Runs the solver driver as a user would and checks what it prints and how it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "support/QelTest.h"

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

    TRun Run(const std::string& arguments) {
        const std::string out = folder_ + "/out.txt", err = folder_ + "/err.txt";
        // timeout: a model that never converges must still end. The messages are
        // compared in English.
        const std::string command = "env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 timeout 120 '" + Program() + "' " +
                                    arguments + " >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        TRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadWhole(out);
        run.err = ReadWhole(err);
        return run;
    }
    TRun RunModel(const std::string& text, const std::string& options = "") {
        const std::string path = folder_ + "/model.txt";
        std::ofstream(path, std::ios::binary) << text;
        return Run(options + " '" + path + "'");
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
        {"integral.txt", "Area=0.3333\nDistance=44.15\ng=9.81\nSpeed=29.43\nt=3\nv=29.43\nx=1\n"},
        {"arrays-sum.txt", "Angle=30\nLargest=8\nN=4\nTotal=15\nX[1]=1\nX[2]=2\nX[3]=4\nX[4]=8\n"},
        {"function-friction-factor.txt", "f=0.01827\nf_laminar=0.064\nRe=100000\n"},
        {"procedure-quadratic-roots.txt", "r1=3\nr2=2\n"},
        {"property-air-heating.txt",
         "h1=300.4 [kJ/kg]\nh2=503.2 [kJ/kg]\nq=202.7\nrho1=1.161 [kg/m^3]\nT1=300\nT2=500\n"},
    };
    for (const Case& c : cases) {
        TRun run = Run("'" + Examples() + "/" + c.file + "'");
        EXPECT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(run.out, c.output) << c.file;
        EXPECT_EQ(run.err, "") << c.file;
    }
}

TEST_F(QelsolveTest, UnitsFollowTheValueInBracketsAndTheOrderIsByName) {
    // LF and CR LF line ends alike; units from the comment after an equation.
    TRun run = RunModel("L = 2.5 \"[m]\"\nv = 3 {[m/s]}\r\nQ = A*v\nA = L^2\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "A=6.25\nL=2.5 [m]\nQ=18.75\nv=3 [m/s]\n");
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

TEST_F(QelsolveTest, FailingModelsPrintTheirMessageAndEndWithStatus1) {
    struct Case {
        const char* what;
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"division by zero", "y = 0\nx = 1/y\n", FindMessage(ErrFaultDivisionByZero)},
        {"negative base to a fractional power", "y = -4\nx = y^0.5\n", FindMessage(ErrNegativeBasePower)},
        {"logarithm of a negative number", "y = -1\nx = ln(y)\n", FindMessage(ErrLogOfNonPositive)},
        {"square root of a negative number", "x = sqrt(y)\ny = -4\n", FindMessage(ErrSqrtOfNegative)},
        {"exponential beyond the number range", "x = exp(y)\ny = 20000\n", FindMessage(ErrNumberTooLarge)},
        {"overflow", "y = 1E3000\nx = y*y\n", FindMessage(ErrFaultOverflow)},
        {"singular block", "x + y = 10\n2*x + 2*y = 20\n", FindMessage(ErrSingularEquation)},
        {"more equations than variables", "x + y = 10\nx - y = 2\n2*x + y = 14\n",
         "There are 3 equations and 2 variables.  The problem is overspecified and cannot be solved."},
        {"more variables than equations", "x + y = 10\n",
         "There is one equation and 2 variables.  The problem is underspecified and cannot be solved."},
        {"block that never converges", "x^2 + y^2 = -1\nx - y = 0\n", FindMessage(ErrNotConverged)},
        {"single unknown that never converges", "x^2 = -1\n", FindMessage(ErrSingleUnknownNotConverged)},
        {"variable set twice", "x = 2\nx = 3\n", "The value of variable x has been previously defined."},
        {"integration variable set to a value", "t = 3\nA = INTEGRAL(t, t, 0, 1)\n",
         "t is used as an integration variable and it cannot be set to a constant or assigned to a value in the "
         "Parametric table."},
        {"integration step too small for the range", "A = INTEGRAL(1, t, 0, 1, 1E-300)\n",
         "The interval is too small.  For the specifed range, the lower limit for the interval is 0.0001."},
        {"syntax error", "x = \n", FindMessage(ErrSyntax)},
    };
    for (const Case& c : cases) {
        TRun run = RunModel(c.text);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, c.message + "\n") << c.what;
        EXPECT_EQ(run.out, "") << c.what;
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

TEST_F(QelsolveTest, CheckUnitsCompilesWithoutSolving) {
    // Consistent units: the "no problems" message and status 0, although the model
    // itself could not be solved.
    TRun run = RunModel("y = 5 \"[m]\"\r\nz = y \"[m]\"\r\nx^2 = -1\r\n", "--check-units");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, FindMessage(MsgNoUnitProblems) + std::string("\n"));
    // A model that does not compile ends as a failed solve does.
    run = RunModel("x = \n", "--check-units");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, FindMessage(ErrSyntax) + std::string("\n"));
    EXPECT_EQ(Run("--check-units --exact '" + folder_ + "/model.txt'").status, 2);
}

TEST_F(QelsolveTest, AMissingFileOrNoFileIsAUsageError) {
    EXPECT_EQ(Run("").status, 2);
    TRun run = Run("'" + folder_ + "/absent.txt'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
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
        EXPECT_EQ(run.err, c.message + "\n") << c.what;
        if (c.output) EXPECT_EQ(run.out, c.output) << c.what;
        else EXPECT_NE(run.out.find("f="), std::string::npos) << c.what;  // values of the best point
    }
    EXPECT_EQ(Run("--vary x:0:1 x.txt").status, 2);
    EXPECT_EQ(Run("--minimize f --vary x:a:1 x.txt").status, 2);
    EXPECT_EQ(Run("--uncertainty Y x.txt").status, 2);
}

}  // namespace
}  // namespace qel
