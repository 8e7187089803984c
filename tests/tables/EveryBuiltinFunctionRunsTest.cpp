// Every row of the built-in and property function tables, called once in a solved
// equation with valid arguments, reaches its run-time part: a member of a family
// that the family's handler does not know stops the solve, which this catches for
// each member where a check of the opcodes alone does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "core/functions/BuiltinFunctionRows.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "solver/builtins/TextFunctions.h"
#include "support/TableFunctionsFixture.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// NaN can mark "no fixed value" because no expected result is NaN. It has to be recognised with
// isnan, as a comparison with == is false even against itself.
constexpr double kAnyValue = std::numeric_limits<double>::quiet_NaN();

// One call of a function: the equations around it, the variable it gives and that
// variable's value (kAnyValue: any finite number) or text (for a name ending in "$").
// The values are worked by hand or, for the Bessel and error functions and the
// hyperbolic ones, with scipy.special and Python's math module.
struct Call {
    // Compared letter for letter with the Name of a table row, so "Duplicate" and "NTableRows"
    // keep the case their rows use.
    const char* function;
    const char* text;
    // In complex mode a variable splits into parts, so the name is y_r or y_i. An empty name says
    // that the run must stop with the message in resultText.
    const char* result;
    double value;
    // When not empty, this is what gets compared and value is ignored, which is why the text rows
    // carry a 0 there.
    const char* resultText;
};

// A routine that fills X[1..2], for the functions that only routines call.
#define QEL_IN_ROUTINE(call) "FUNCTION f(I)\r\n  X[1] := 1\r\n  X[2] := 2\r\n  f := " call "\r\nEND\r\ny = f(2)"
// Joins two string literals, so the argument must itself be a literal. The directive has to stay
// at the very start, since IsComplex recognises these calls by it.
#define QEL_COMPLEX(equation) "$COMPLEX ON\r\n" equation

const Call kCalls[] = {
    {"ABS", "y = ABS(-2.5)", "y", 2.5, ""},
    {"ANGLE", QEL_COMPLEX("y = ANGLE(3)"), "y_r", 0, ""},
    {"ANGLEDEG", QEL_COMPLEX("y = ANGLEDEG(2*i)"), "y_r", 90, ""},
    {"ANGLERAD", QEL_COMPLEX("y = ANGLERAD(2*i)"), "y_r", 1.5707963267948966, ""},
    {"ARCCOS", "y = ARCCOS(1)", "y", 0, ""},
    {"ARCCOSH", "y = ARCCOSH(2)", "y", 1.3169578969248166, ""},
    {"ARCSIN", "y = ARCSIN(0)", "y", 0, ""},
    {"ARCSINH", "y = ARCSINH(1)", "y", 0.881373587019543, ""},
    {"ARCTAN", "y = ARCTAN(0)", "y", 0, ""},
    {"ARCTANH", "y = ARCTANH(0.5)", "y", 0.5493061443340548, ""},
    {"ARRAYELMT", QEL_IN_ROUTINE("ArrayElmt('X',I)"), "y", 2, ""},
    {"AVERAGE", "y = AVERAGE(1, 2, 3, 4)", "y", 2.5, ""},
    {"BESSEL_I0", "y = BESSEL_I0(1)", "y", 1.2660658777520082, ""},
    {"BESSEL_I1", "y = BESSEL_I1(1)", "y", 0.5651591039924851, ""},
    {"BESSEL_J0", "y = BESSEL_J0(1)", "y", 0.7651976865579665, ""},
    {"BESSEL_J1", "y = BESSEL_J1(1)", "y", 0.44005058574493355, ""},
    {"BESSEL_K0", "y = BESSEL_K0(1)", "y", 0.42102443824070823, ""},
    {"BESSEL_K1", "y = BESSEL_K1(1)", "y", 0.6019072301972346, ""},
    {"BESSEL_Y0", "y = BESSEL_Y0(1)", "y", 0.08825696421567697, ""},
    {"BESSEL_Y1", "y = BESSEL_Y1(1)", "y", -0.7812128213002888, ""},
    {"CIS", QEL_COMPLEX("y = CIS(0)"), "y_r", 1, ""},
    {"CONCAT$", "y$ = CONCAT$('ab', 'cd')", "y$", 0, "abcd"},
    {"CONJ", QEL_COMPLEX("y = CONJ(3 + 4*i)"), "y_i", -4, ""},
    {"CONVERT", "y = CONVERT(ft, m)", "y", 0.3048, ""},
    {"CONVERTTEMP", "y = CONVERTTEMP(C, F, 100)", "y", 212, ""},
    {"COPY$", "y$ = COPY$('abcdef', 2, 3)", "y$", 0, "bcd"},
    {"COS", "y = COS(0)", "y", 1, ""},
    {"COSH", "y = COSH(1)", "y", 1.5430806348152437, ""},
    {"DIFFERENTIATE", "y = DIFFERENTIATE('y', 'x', x=2)", "y", 4, ""},
    {"Duplicate", "DUPLICATE j=1,3\r\n  z[j] = j\r\nEND\r\ny = z[3]", "y", 3, ""},
    {"ERF", "y = ERF(0.5)", "y", 0.5204998778130465, ""},
    {"ERFC", "y = ERFC(0.5)", "y", 0.4795001221869535, ""},
    {"ERROR", "T = 3.14159\r\ny = ERROR('T = XXXF2 too high', T)", "", 0, "T = 3.14 too high"},
    {"EXP", "y = EXP(1)", "y", 2.718281828459045, ""},
    {"IF", "y = IF(1, 2, 10, 20, 30)", "y", 10, ""},
    {"IMAG", QEL_COMPLEX("y = IMAG(3 + 4*i)"), "y_i", 4, ""},  // the imaginary part stays imaginary
    {"INTEGRAL", "y = INTEGRAL(2*t, t, 0, 1, 0.1)", "y", 1, ""},
    {"INTEGRALVALUE", "$INTEGRALTABLE t:0.5 v\r\nv = 2*t\r\ny = INTEGRALVALUE(1, v)\r\ns = INTEGRAL(v, t, 0, 2, 0.1)",
     "y", 2, ""},
    {"INTERPOLATE", "y = INTERPOLATE('y', 'x', x=2.5)", "y", 6.25, ""},
    {"INTERPOLATE1", "y = INTERPOLATE1('y', 'x', x=2.5)", "y", 6.5, ""},
    {"INTERPOLATE2", "y = INTERPOLATE2('Lookup', 'y', 'x', x=2.5)", "y", 6.25, ""},
    {"INTERPOLATE3", "y = INTERPOLATE3('y', 'x', x=2.5)", "y", 6.25, ""},
    {"LN", "y = LN(10)", "y", 2.302585092994046, ""},
    {"LOG10", "y = LOG10(1000)", "y", 3, ""},
    {"LOOKUP", "y = LOOKUP(3, 'y')", "y", 4, ""},
    {"LOOKUP$", "y$ = LOOKUP$(2, 'Fluid')", "y$", 0, "Air"},
    {"LOOKUPCOL", "y = LOOKUPCOL('steam.txt', 1, 5.6)", "y", 1.5, ""},
    {"LOOKUPROW", "y = LOOKUPROW(3, 25)", "y", 2.5, ""},
    {"LOOKUP$ROW", "y = LOOKUP$ROW('Fluid', 'steam')", "y", 4, ""},
    {"LOWERCASE$", "y$ = LOWERCASE$('Heat')", "y$", 0, "heat"},
    {"MAGNITUDE", QEL_COMPLEX("y = MAGNITUDE(3 + 4*i)"), "y_r", 5, ""},
    {"MAX", "y = MAX(3, 7, 5)", "y", 7, ""},
    {"MIN", "y = MIN(3, 1, 2)", "y", 1, ""},
    {"NTableRows", "y = NTableRows('Lookup')", "y", 6, ""},
    {"PI", "y = pi", "y", 3.14159265359, ""},
    {"POLARTORECT", QEL_COMPLEX("y = POLARTORECT(2, 0)"), "y_r", 2, ""},
    {"PRODUCT", "X[1] = 2\r\nX[2] = 3\r\nX[3] = 4\r\ny = PRODUCT(X[k], k=1,3)", "y", 24, ""},
    {"RANDOM", QEL_IN_ROUTINE("Random(0,5)"), "y", kAnyValue, ""},
    {"REAL", QEL_COMPLEX("y = REAL(3 + 4*i)"), "y_r", 3, ""},
    {"ROUND", "y = ROUND(2.6)", "y", 3, ""},
    {"SIN", "y = SIN(0)", "y", 0, ""},
    {"SINH", "y = SINH(1)", "y", 1.1752011936438014, ""},
    {"SQRT", "y = SQRT(16)", "y", 4, ""},
    {"STEP", "y = STEP(2)", "y", 1, ""},
    {"STRINGPOS", "y = STRINGPOS('B', 'ABC')", "y", 2, ""},
    {"STRINGVAL", "y = STRINGVAL('12.5')", "y", 12.5, ""},
    {"STRING$", "y$ = STRING$(31)", "y$", 0, "31"},
    {"SUM", "X[1] = 2\r\nX[2] = 3\r\nX[3] = 4\r\ny = SUM(X[k], k=1,3)", "y", 9, ""},
    {"TABLERUN#", "y = TABLERUN#", "y", kAnyValue, ""},
    {"TABLEVALUE", "y = TABLEVALUE(1, 'X')", "y", 3, ""},
    {"TAN", "y = TAN(0)", "y", 0, ""},
    {"TANH", "y = TANH(1)", "y", 0.7615941559557649, ""},
    {"TRUNC", "y = TRUNC(-2.9)", "y", -2, ""},
    {"UNITSYSTEM", "y = UNITSYSTEM('SI')", "y", 1, ""},
    {"UPPERCASE$", "y$ = UPPERCASE$('Heat')", "y$", 0, "HEAT"},
    // The property functions: each family's own tests hold their values.
    {"MOLARMASS", "y = MOLARMASS(Steam)", "y", kAnyValue, ""},
    {"TEMPERATURE", "y = TEMPERATURE(Steam, P=500, h=2855)", "y", kAnyValue, ""},
    {"PRESSURE", "y = PRESSURE(Steam, T=100, x=1)", "y", kAnyValue, ""},
    {"DENSITY", "y = DENSITY(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"VOLUME", "y = VOLUME(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"ENTHALPY", "y = ENTHALPY(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"INTENERGY", "y = INTENERGY(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"ENTROPY", "y = ENTROPY(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"QUALITY", "y = QUALITY(Steam, T=100, h=1500)", "y", kAnyValue, ""},
    {"CONDUCTIVITY", "y = CONDUCTIVITY(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"SPECHEAT", "y = SPECHEAT(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"VISCOSITY", "y = VISCOSITY(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"WETBULB", "y = WETBULB(AirH2O, T=25, R=0.5, P=101.3)", "y", kAnyValue, ""},
    {"DEWPOINT", "y = DEWPOINT(AirH2O, T=25, R=0.5, P=101.3)", "y", kAnyValue, ""},
    {"HUMRAT", "y = HUMRAT(AirH2O, T=25, R=0.5, P=101.3)", "y", kAnyValue, ""},
    {"RELHUM", "y = RELHUM(AirH2O, T=25, w=0.01, P=101.3)", "y", kAnyValue, ""},
    {"T_CRIT", "y = T_CRIT(Steam)", "y", kAnyValue, ""},
    {"P_CRIT", "y = P_CRIT(Steam)", "y", kAnyValue, ""},
    {"V_CRIT", "y = V_CRIT(Steam)", "y", kAnyValue, ""},
    {"ISIDEALGAS", "y = ISIDEALGAS(Air)", "y", 1, ""},
    {"PRANDTL", "y = PRANDTL(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"ISENTROPICINDEX", "y = ISENTROPICINDEX(Steam, T=200, P=500)", "y", kAnyValue, ""},
    {"SURFACETENSION", "y = SURFACETENSION(Steam, T=100)", "y", kAnyValue, ""},
    {"VOLEXPCOEF", "y = VOLEXPCOEF(Steam, T=200, P=500)", "y", kAnyValue, ""},
};

#undef QEL_IN_ROUTINE
#undef QEL_COMPLEX

// Adds nothing of its own: the lookup, interpolation and table value calls read tables and files
// that the base fixture provides, so their expected numbers change if that data does.
class EveryBuiltinFunctionRunsTest : public test::TableFunctionsFixture {};

// A starts-with test: rfind with position 0 can match at the beginning only, so a directive
// further down in the text would not count.
bool IsComplex(const Call& c) { return std::string(c.text).rfind("$COMPLEX ON", 0) == 0; }

// Collects the row names of both function tables, solves the calls of kCalls one by one in an
// order that suits the complex mode, and checks each outcome as a message, a text, a finite number
// or a known number. Names are compared both ways: a call needs a row and a row needs a call, so
// neither list can grow alone.
TEST_F(EveryBuiltinFunctionRunsTest, EachRowRunsOnceWithValidArguments) {
    bool switched = false;
    std::set<std::string> rows;
    // Both tables go into one set, so a name present in both needs a single call.
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) rows.insert(row.Name);
    for (const TBuiltinFunctionRow& row : PropertyFunctionRows) rows.insert(row.Name);
    std::set<std::string> called;
    // The complex-mode calls last: a model that turns the mode on leaves it on.
    std::vector<const Call*> order;
    // Two passes over kCalls, real calls first and complex ones second, keep the written order
    // within each group. The stored pointers stay valid because kCalls is a constant array.
    for (bool complex : {false, true})
        for (const Call& c : kCalls)
            if (IsComplex(c) == complex) order.push_back(&c);
    for (const Call* call : order) {
        const Call& c = *call;
        SCOPED_TRACE(c.function);
        // The compile that changes the mode stops there, with a message: a first one
        // in complex mode before the complex calls.
        if (IsComplex(c) && !switched) {
            // Its outcome is not checked, since this run is expected to stop. Without it the first
            // complex call would be the one to stop and would fail its ErrorCode check.
            Solve("$COMPLEX ON\r\nw = 1\r\n");
            switched = true;
        }
        EXPECT_TRUE(rows.count(c.function)) << "no row is called " << c.function;
        // insert reports false for a name already in the set, which exposes a duplicate entry.
        EXPECT_TRUE(called.insert(c.function).second) << "called twice";
        // TABLEVALUE reads a Parametric table, which must exist before the solve; the reset at the
        // end of the loop body removes it again so that later calls run without one.
        if (std::string(c.function) == "TABLEVALUE") MakeParametric();
        // The units are fixed ahead of every call because the arguments assume them: T=200 is in C
        // and P=500 in kPa, and UNITSYSTEM('SI') gives 1 only under SI. This line also precedes
        // $COMPLEX ON in the complex calls.
        Solve(std::string("$UNITS SI C kPa\r\n") + c.text + "\r\n");
        if (!*c.result) {  // ERROR: the run stops with the model's own message
            // Here an error is the success. The format XXXF2 in the message is replaced by T with
            // two decimals, so 3.14159 appears as 3.14.
            EXPECT_EQ(ErrorCode, ErrComposedText);
            EXPECT_EQ(MessageText, c.resultText);
            continue;
        }
        // An assertion rather than an expectation, because reading a variable after a failed solve
        // proves nothing. It ends the whole test, so the calls after a failing one, and the final
        // search for rows without a call, do not run.
        ASSERT_EQ(ErrorCode, 0) << c.text << ": " << MessageText;
        const Extended value = ValueOf(c.result);
        // The text is tested for first: a string variable also has a numeric value, from which
        // TextOfStringValue finds its characters, and that number must not be compared with the 0
        // in the entry.
        if (*c.resultText) {
            EXPECT_EQ(TextOfStringValue(value), c.resultText);
        } else if (std::isnan(c.value)) {
            // Infinity and NaN both fail here, so a property call must give a real number even
            // though its size is left open.
            EXPECT_TRUE(std::isfinite(static_cast<double>(value))) << static_cast<double>(value);
        } else {
            // The tolerance is relative above 1 and absolute below it: 2.12E-5 for the 212 of
            // CONVERTTEMP, and 1E-7 for a sine of 0, where a purely relative one would allow no
            // error at all.
            EXPECT_NEAR(static_cast<double>(value), c.value, 1E-7 * std::max(1.0, std::abs(c.value)));
        }
        parametric_.reset();
    }
    // A new row needs its call here.
    for (const std::string& name : rows) EXPECT_TRUE(called.count(name)) << name << " is called by no case";
}

}  // namespace
}  // namespace qel
