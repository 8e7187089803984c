#include <gtest/gtest.h>
#include <optional>
#include "core/errors/ErrorState.h"
#include "core/errors/Fault.h"
#include "core/model/ModelRecords.h"
#include "core/model/ModelStore.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class FaultTest : public test::QelTest {
protected:
    void TearDown() override {
        ErrorEquation = nullptr;
        test::QelTest::TearDown();
    }
};

// A routine below the boundary: a value, or a fault that travels up by value.
TOutcome<double> Halve(double x, TEquationRecord* equation) {
    if (x < 0) return TFault(ErrTwoPhaseProperty, {"SpecHeat", "0.5"}, equation);
    return x / 2;
}

// The caller between: passes a fault on untouched, and the global stays as it was.
TOutcome<double> HalveTwice(double x, TEquationRecord* equation) {
    TOutcome<double> once = Halve(x, equation);
    if (!once.Ok()) return once;
    return Halve(once.Value(), equation);
}

TEST_F(FaultTest, AFaultReachesTheGlobalOnlyAtTheBoundaryWithItsMessageParametersAndEquation) {
    TEquationRecord equation;
    SetMessageParam(3, "kept");
    TOutcome<double> outcome = HalveTwice(-1, &equation);
    // On its way up nothing is set.
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(MessageText, "");
    EXPECT_EQ(ErrorEquation, nullptr);
    ASSERT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.Fault().Id, ErrTwoPhaseProperty);

    EXPECT_EQ(std::move(outcome).ValueOrRaise(-999), -999);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    // Message 214 of the table, filled in.
    EXPECT_EQ(MessageText, "SpecHeat can not be determined for a two-phase state with a quality of 0.5.");
    EXPECT_EQ(MessageParams[1], "SpecHeat");
    EXPECT_EQ(MessageParams[2], "0.5");
    EXPECT_EQ(MessageParams[3], "kept");
    EXPECT_EQ(ErrorEquation, &equation);
}

TEST_F(FaultTest, AValuePassesThroughAndLeavesThePendingStateAlone) {
    // A warning pending from an earlier equation stays, text and equation too.
    TEquationRecord earlier;
    ErrorCode = WarnComposed;
    MessageText = "Range warning";
    ErrorEquation = &earlier;
    EXPECT_EQ(HalveTwice(6, nullptr).Ok(), true);
    EXPECT_EQ(HalveTwice(6, nullptr).Value(), 1.5);
    EXPECT_EQ(HalveTwice(6, nullptr).ValueOrRaise(-999), 1.5);
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(MessageText, "Range warning");
    EXPECT_EQ(ErrorEquation, &earlier);
}

TEST_F(FaultTest, AStatusRaisesItsFaultOrNothing) {
    struct Case {
        std::optional<TFault> fault;
        bool ok;
        int32_t code;
        std::string text;
    };
    // Texts of messages 210 and 355 of the table; an equation left out leaves the
    // global's as it was.
    const Case cases[] = {
        {std::nullopt, true, 0, ""},
        {TFault(ErrPropertyNotConverged), false, ErrPropertyNotConverged,
         "Thermodynamic function call did not converge."},
        {TFault(355, {"5", "C:\\A.QEL"}), false, 355, "IO error 5 encountered while trying to read file C:\\A.QEL."},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        EXPECT_EQ(RaiseIfFault(c.fault), c.ok) << c.text;
        EXPECT_EQ(ErrorCode, c.code) << c.text;
        EXPECT_EQ(MessageText, c.text);
        EXPECT_EQ(ErrorEquation, nullptr);
    }
}

TEST_F(FaultTest, ItsTextIsFilledInFromItsOwnParameters) {
    // The global's parameters and code are not the fault's and stay as they were.
    SetMessageParam(1, "global");
    const std::string long130(130, 'x');
    struct Case {
        TFault fault;
        std::string text;
    };
    const Case cases[] = {
        {TFault(ErrTwoPhaseProperty, {"Viscosity", "0.25"}),
         "Viscosity can not be determined for a two-phase state with a quality of 0.25."},
        // Each parameter is cut to 120 characters, as in the global.
        {TFault(389, {long130}), "Unexpected I/O error: number " + std::string(120, 'x')},
        {TFault(ErrPropertyNotConverged, {"unused"}), "Thermodynamic function call did not converge."},
    };
    for (const Case& c : cases) EXPECT_EQ(FaultText(c.fault), c.text);
    EXPECT_EQ(MessageParams[1], "global");
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
