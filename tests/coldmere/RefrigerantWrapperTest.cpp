// The wrapper: its catalogue, selection by number and by name, the error results
// without a fluid or after a fault, and what it keeps for a fluid between two of
// its objects.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "FixtureCatalogue.h"
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/fluids/PendingFluid.h"

namespace coldmere::test {
namespace {

TEST(RefrigerantWrapperTest, TheBuiltInCatalogueHasItsFortyFiveRows) {
    TRefrigerantWrapper wrapper;
    // Stops the test here if rows are missing, since the loop below reads up to row 45.
    ASSERT_EQ(wrapper.Count(), 45);
    struct Row {
        int number;
        const char* rnumber;
        const char* formula;
        const char* chemical;
        int category;
    };
    for (const Row& row : {Row{1, "R12", "CCl2F2", "Dichlorodifluoromethane", 3},
                           Row{9, "R600a", "CH(CH3)3", "2-methyl propane (isobutane)", 9},
                           Row{22, "R410B", "R32/125 (45/55)", "R410B", 102},
                           Row{28, "R406A", "R22/142b/600a (55/41/4)", "R406A", 102},
                           Row{44, "R729", "N2/O2/A (76/23/1)", "Air", 108},
                           Row{45, "R50", "CH4", "Methane", 9}}) {
        // Entry takes the internal number, which counts from 1: Entry(1) is R12 and Entry(45), the
        // last row, is R50.
        const TCatalogueEntry& entry = wrapper.Entry(row.number);
        EXPECT_EQ(entry.RNumber, row.rnumber);
        EXPECT_EQ(entry.Formula, row.formula);
        EXPECT_EQ(entry.ChemicalName, row.chemical);
        EXPECT_EQ(entry.Category, row.category) << row.rnumber;
    }
    // Filling the catalogue leaves no fluid.
    EXPECT_EQ(wrapper.Current(), nullptr);
}

TEST(RefrigerantWrapperTest, WithoutAFluidEverythingIsAnErrorResult) {
    TRefrigerantWrapper wrapper;
    // Each kind of result has its own mark for "no answer": NoIntegerValue for integers, "N/A" for
    // texts, ErrorValue for doubles.
    EXPECT_EQ(wrapper.InternalNumber(), NoIntegerValue);
    EXPECT_EQ(wrapper.RNumber(), "N/A");
    EXPECT_EQ(wrapper.FullName(), "N/A");
    EXPECT_EQ(wrapper.RefTer(), "N/A");
    EXPECT_EQ(wrapper.NumComponents(), NoIntegerValue);
    EXPECT_EQ(wrapper.Tck(), ErrorValue);
    EXPECT_EQ(wrapper.PMin(), ErrorValue);
    // With no fluid there is nothing to bind the lambda's reference to, so the answer has to come
    // from Evaluate itself. LastFailure then tells this case apart from a computation that failed.
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& fluid) { return fluid.Tck(); }), ErrorValue);
    EXPECT_EQ(wrapper.LastFailure(), TFailure::NoFluid);
    // GetConcentrations returns nothing that could signal an error, so without a fluid it must
    // leave the caller's vector as it was. The 0.5 is a marker that would show an overwrite.
    TComponentVector kept;
    kept[1] = 0.5;
    wrapper.GetConcentrations(kept);
    EXPECT_EQ(kept[1], 0.5);
}

TEST(RefrigerantWrapperTest, SelectionByName) {
    TFixtureCatalogue fixtures;
    TRefrigerantWrapper wrapper(fixtures.Factory());
    struct Case {
        TCatalogueColumn column;
        const char* name;
        int number;  // 0: not found
    };
    // Letter case is ignored but blanks count: "r600A" finds row 9, while "R134a " and " R22" find
    // nothing. An empty name matches no row either. The full name joins R number, formula and
    // chemical name with ", ".
    for (const Case& c : {Case{ColumnRNumber, "r600A", 9}, Case{ColumnRNumber, "R134A", 4},
                          Case{ColumnFullName, "R134a, CH2FCF3, 1,1,1,2-tetrafluoroethane", 4},
                          Case{ColumnFormula, "nh3", 5}, Case{ColumnChemicalName, "water", 23},
                          Case{ColumnRNumber, "R134a ", 0}, Case{ColumnRNumber, " R22", 0},
                          Case{ColumnRNumber, "R999", 0}, Case{ColumnRNumber, "", 0}}) {
        int32_t position = 0;
        // The return value is true when the name is missing, not when it is found. The position is
        // then one past the last row, 45 + 1 = 46, so a caller must check the result before using
        // it as a row number.
        const bool missing = wrapper.FindRefrigerant(c.name, position, c.column);
        EXPECT_EQ(missing, c.number == 0) << c.name;
        EXPECT_EQ(position, c.number == 0 ? 46 : c.number) << c.name;
    }
}

TEST(RefrigerantWrapperTest, SelectingTheCurrentFluidAgainKeepsItsObject) {
    TFixtureCatalogue fixtures;
    TRefrigerantWrapper wrapper(fixtures.Factory());
    // Building the wrapper alone already brings the factory's count to 45, so objects made by
    // selections are counted from this baseline.
    const int afterCatalogue = fixtures.created;
    EXPECT_EQ(afterCatalogue, 45);
    wrapper.SetRNumber("r134a");
    EXPECT_FALSE(wrapper.SelectionFailed());
    // A setting that only the object holds tells it apart from a new one.
    wrapper.Current()->SetH0(12345);
    // The same row in other letter case: the count stays at 46, and the H0 of 12345 survives
    // because the object was not replaced.
    wrapper.SetRNumber("R134A");
    EXPECT_EQ(fixtures.created, afterCatalogue + 1);
    EXPECT_EQ(wrapper.Current()->GetH0(), 12345);
    // Reaching the current row through another column must not create an object either; what
    // counts is the row found, not the text used.
    wrapper.SetFullName("R134a, CH2FCF3, 1,1,1,2-tetrafluoroethane");
    EXPECT_EQ(fixtures.created, afterCatalogue + 1);
}

TEST(RefrigerantWrapperTest, SelectionByNumberRefusesZeroBeyondTheCatalogueAndTheCurrent) {
    TFixtureCatalogue fixtures;
    TRefrigerantWrapper wrapper(fixtures.Factory());
    wrapper.SetInternalNumber(2);
    EXPECT_FALSE(wrapper.SelectionFailed());
    EXPECT_EQ(wrapper.RNumber(), "R22");
    const int created = fixtures.created;
    // 0 and -3 lie below the first row, 46 lies just past the last, and 2 is the fluid selected
    // above. Each is reported as a failed selection and must leave fluid 2 in place, which the
    // next pass relies on.
    for (int32_t number : {0, 46, 2, -3}) {
        wrapper.SetInternalNumber(number);
        EXPECT_TRUE(wrapper.SelectionFailed()) << number;
        EXPECT_EQ(wrapper.InternalNumber(), 2) << number;
    }
    // A refused number must be turned down before the factory is called, so no object is made for
    // it.
    EXPECT_EQ(fixtures.created, created);
    // An unknown name keeps the current fluid too.
    wrapper.SetRNumber("R999");
    EXPECT_TRUE(wrapper.SelectionFailed());
    EXPECT_EQ(wrapper.InternalNumber(), 2);
}

TEST(RefrigerantWrapperTest, FaultsAndNonFiniteResultsBecomeTheErrorValue) {
    TFixtureCatalogue fixtures;
    TRefrigerantWrapper wrapper(fixtures.Factory());
    wrapper.SetRNumber("R22");
    struct Case {
        const char* what;
        std::function<double(TRefrigerant&)> request;
        TFailure failure;
    };
    // Covers the ways a request can go wrong: an arithmetic fault, a non-finite return, a thrown
    // TDataNotAvailable and a method that hands back ErrorValue itself. The good request comes
    // last, so it also shows that a success resets LastFailure to None after the failures.
    const std::vector<Case> cases = {
        {"log fault", [](TRefrigerant& f) { return f.SGTV(1, -5, 1); }, TFailure::NotComputed},
        {"infinity", [](TRefrigerant& f) { return f.PTV(1, 300, 0); }, TFailure::NotComputed},
        {"not a number", [](TRefrigerant&) { return std::nan(""); }, TFailure::NotComputed},
        {"no data", [](TRefrigerant&) -> double { throw TDataNotAvailable(); }, TFailure::DataNotAvailable},
        {"error value", [](TRefrigerant& f) { return f.VLiqTP(1000, 1e5, -1); }, TFailure::NotComputed},
        {"a result", [](TRefrigerant& f) { return f.PTV(1, 300, 1); }, TFailure::None},
    };
    for (const Case& c : cases) {
        const double result = wrapper.Evaluate(c.request);
        EXPECT_EQ(wrapper.LastFailure(), c.failure) << c.what;
        if (c.failure != TFailure::None) {
            EXPECT_EQ(result, ErrorValue) << c.what;
        }
    }
    // The loop checks only the failure code of the good request; here its value must come through
    // unchanged.
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.PTV(1, 300, 1); }), 30000);
}

TEST(RefrigerantWrapperTest, AFaultInOneOutputOfSeveralSpoilsAllButANonFiniteOneOnlyItself) {
    TFixtureCatalogue fixtures;
    TRefrigerantWrapper wrapper(fixtures.Factory());
    wrapper.SetRNumber("R22");
    double out[2] = {0, 0};
    // The first output is written before the throw, yet it must not survive: after a fault the
    // caller cannot tell which outputs were finished, so both become ErrorValue.
    wrapper.EvaluateOutputs(
        [](TRefrigerant&, double* o) {
            o[0] = 1;
            throw TArithmeticFault(TArithmeticFaultKind::Overflow);
        },
        out, 2);
    EXPECT_EQ(out[0], ErrorValue);
    EXPECT_EQ(out[1], ErrorValue);
    // Nothing is thrown here, so each output is judged by itself: 300 stays and infinity becomes
    // ErrorValue. LastFailure still reports NotComputed, so a failure code does not mean that
    // every output is lost.
    wrapper.EvaluateOutputs(
        [](TRefrigerant&, double* o) {
            o[0] = 300;
            o[1] = std::numeric_limits<double>::infinity();
        },
        out, 2);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[1], ErrorValue);
    EXPECT_EQ(wrapper.LastFailure(), TFailure::NotComputed);
}

// The reference state and the compositions set for a fluid hold again when the
// fluid comes back after another one: one model, one scale per fluid.
TEST(RefrigerantWrapperTest, AFluidsChoicesOutliveItsObject) {
    TFixtureCatalogue fixtures;
    TRefrigerantWrapper wrapper(fixtures.Factory());
    // R401A has three components in this catalogue.
    wrapper.SetRNumber("R401A");
    TComponentVector concentrations;
    concentrations[1] = 0.25;
    concentrations[2] = 0.7;
    concentrations[3] = 0.05;
    // Concentrations are indexed from 1 and apply to the current fluid, so R401A must be selected
    // before this call and left only after it.
    wrapper.SetConcentrations(concentrations);
    wrapper.SetRNumber("R22");
    wrapper.SetReferenceState({ReferenceIIR, 0, 0, 0, 0});
    // The IIR reference sets the saturated liquid at 0 C to 200 kJ/kg, hence 200000 J/kg at 273.15
    // K.
    const double h = wrapper.Evaluate([](TRefrigerant& f) { return f.HBubT(273.15, -1); });
    EXPECT_NEAR(h, 200000, 1e-6);

    wrapper.SetRNumber("R134a");
    // The reference state was chosen for R22 alone; R134a must not inherit its enthalpy offset.
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.GetHOffset(); }), 0);
    wrapper.SetRNumber("R22");
    // Compared exactly, not within a tolerance: the restored scale must reproduce the earlier
    // result bit for bit.
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.HBubT(273.15, -1); }), h);
    wrapper.SetRNumber("R401A");
    TComponentVector back;
    wrapper.GetConcentrations(back);
    EXPECT_EQ(back[1], 0.25);
    EXPECT_EQ(back[2], 0.7);
    EXPECT_EQ(back[3], 0.05);
    wrapper.SetRNumber("R22");

    // Choosing the own scale again holds as well.
    wrapper.SetReferenceState({0, 0, 0, 0, 0});
    // Leaving R22 and coming back is what tests the memory; reading the offset straight after
    // setting it would only show the state of the current object.
    wrapper.SetRNumber("R134a");
    wrapper.SetRNumber("R22");
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.GetHOffset(); }), 0);
}

TEST(RefrigerantWrapperTest, TheReferenceFluidCatalogueIsRefused) {
    TRefrigerantWrapper wrapper;
    // The refusal is reported by RefPropFailed, the setting stays false, and the built-in
    // catalogue of 45 rows remains in use.
    wrapper.SetRefProp(true);
    EXPECT_TRUE(wrapper.RefPropFailed());
    EXPECT_FALSE(wrapper.RefProp());
    EXPECT_EQ(wrapper.Count(), 45);
}

TEST(RefrigerantWrapperTest, RowsStillToComeAnswerWithTheirTextsAndErrorValues) {
    // Every row has its class today; a catalogue whose R401A row had none.
    TRefrigerantWrapper wrapper([](int32_t number) -> std::unique_ptr<TRefrigerant> {
        // Only number 12, R401A, is replaced; the other numbers still get their regular classes,
        // so the catalogue keeps its size and numbering.
        if (number == 12) return std::make_unique<TPendingFluid>(number, BuiltInRow(number));
        return CreateBuiltInFluid(number);
    });
    wrapper.SetRNumber("R401A");
    // Selecting a fluid that can compute nothing is still a success: its texts and number come
    // from the row, and only the calculations give error values.
    ASSERT_FALSE(wrapper.SelectionFailed());
    EXPECT_EQ(wrapper.FullName(), "R401A, R22/152a/124 (53/13/34), R401A");
    EXPECT_EQ(wrapper.InternalNumber(), 12);
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.PDewT(250); }), ErrorValue);
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.HGTP(1, 250, 1e5, -1); }), ErrorValue);
    double out[2];
    // The array starts unset, so both error values must have been written by this call.
    wrapper.EvaluateOutputs([](TRefrigerant& f, double* o) { f.TVLiqSP(1000, 1e6, o[0], o[1], -1, -1); }, out, 2);
    EXPECT_EQ(out[0], ErrorValue);
    EXPECT_EQ(out[1], ErrorValue);
}

}  // namespace
}  // namespace coldmere::test
