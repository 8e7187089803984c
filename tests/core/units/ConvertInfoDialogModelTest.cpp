/*
 * Drives the unit information dialog's model as a user would, against a small fixture unit list,
 * an empty one and the shipped one. Activate fills the group list, SelectDimension fills the unit
 * rows of a group and clears the conversion text, and SelectUnit writes that text for a row. The
 * chosen group is kept in the global SelectedDimension, so it outlives a model object. The units
 * have to be loaded before Activate.
 */
#include <gtest/gtest.h>
#include "core/units/ConvertInfoDialogModel.h"
#include "core/errors/ErrorState.h"
#include "core/units/UnitConversion.h"
#include "UnitFixtures.h"

namespace qel::test {
namespace {

std::vector<std::string> ItemTexts(const ConvertInfoDialogModel& m) {
    std::vector<std::string> texts;
    for (const auto& item : m.Units()) texts.push_back(item.Text);
    return texts;
}

// Group names end in a blank, so the name passed must include it, as in "Length ". An unknown name
// gives -1, which SelectDimension takes as no change, leaving the former group selected.
int32_t IndexOfGroup(const ConvertInfoDialogModel& m, const std::string& group) {
    for (std::size_t i = 0; i < m.Dimensions().size(); ++i) {
        if (m.Dimensions()[i] == group) return static_cast<int32_t>(i);
    }
    return -1;
}

// The index counts the formula row at 0, so it can go straight to SelectUnit. An unknown name
// gives -1, which clears the text.
int32_t IndexOfUnit(const ConvertInfoDialogModel& m, const std::string& name) {
    for (std::size_t i = 0; i < m.Units().size(); ++i) {
        if (m.Units()[i].Text == name) return static_cast<int32_t>(i);
    }
    return -1;
}

TEST_F(UnitListTest, DialogListsEachGroupOnceAndTheUnitsUnderTheFormula) {
    LoadFixture("basic.txt");
    ConvertInfoDialogModel m;
    m.Activate();
    m.Activate();  // activated again: nothing listed twice
    EXPECT_EQ(m.Dimensions(),
              (std::vector<std::string>{"Length ", "Mass ", "Time ", "Energy ", "Pressure ", "Force ", "Amount ",
                                        "Dimensionless ", "Currency ", "Angle ", "Charge "}));
    EXPECT_EQ(m.DimensionIndex(), 0);
    EXPECT_EQ(ItemTexts(m), (std::vector<std::string>{"(L)", "ft", "in", "m"}));
    // The formula row carries no unit record, so the pointer has to be tested before Factor is
    // read.
    EXPECT_EQ(m.Units()[0].Unit, nullptr);
    EXPECT_EQ(m.Units()[1].Unit->Factor, 0.3048L);
    EXPECT_EQ(m.ConversionText(), "");
}

// Both % and $ have lower character codes than the opening parenthesis. Sorting all the rows
// together would give %, (), ppm, so the formula must stay outside the sort.
TEST_F(UnitListTest, FormulaLineStaysFirstWhenAUnitNameSortsBeforeIt) {
    LoadFixture("basic.txt");
    ConvertInfoDialogModel m;
    m.Activate();
    m.SelectDimension(IndexOfGroup(m, "Dimensionless "));
    EXPECT_EQ(ItemTexts(m), (std::vector<std::string>{"()", "%", "ppm"}));
    m.SelectDimension(IndexOfGroup(m, "Currency "));
    EXPECT_EQ(ItemTexts(m), (std::vector<std::string>{"($)", "$", "cent"}));
}

struct ShownConversion {
    const char* group;
    const char* unit;
    const char* text;
};

TEST_F(UnitListTest, ChosenUnitIsShownInTheBaseUnitsOfItsGroup) {
    LoadFixture("basic.txt");
    const ShownConversion cases[] = {
        {"Length ", "ft", "1 ft = 0.3048 m"},
        {"Time ", "min", "1 min = 60 sec"},
        {"Energy ", "kJ", "1 kJ = 1000 m^2-kg/sec^2"},
        {"Pressure ", "mmH2O", "1 mmH2O = 9.80665 kg/m-sec^2"},
        {"Force ", "N", "1 N = 1 m-kg/sec^2"},
        // The base word of an amount is N, found as the amount unit on the second try.
        {"Amount ", "kmol", "1 kmol = 1 N"},
        {"Angle ", "deg", "1 deg = 1.745329E-02 radian"},
        {"Dimensionless ", "%", "1 % = 0.01 "},
        {"Currency ", "cent", "1 cent = 0.01 $"},
    };
    ConvertInfoDialogModel m;
    m.Activate();
    for (const auto& c : cases) {
        m.SelectDimension(IndexOfGroup(m, c.group));
        m.SelectUnit(IndexOfUnit(m, c.unit));
        EXPECT_EQ(m.ConversionText(), c.text) << c.group << c.unit;
        // These globals outlive the call, so a conversion that left either one set would affect
        // the cases after it.
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(UnitSearchBackwards, 0);
    }
    // The formula line and no line show nothing.
    m.SelectUnit(0);
    EXPECT_EQ(m.ConversionText(), "");
    m.SelectUnit(-1);
    EXPECT_EQ(m.ConversionText(), "");
    // An index past the end counts as no selection and must not reach into the list.
    m.SelectUnit(99);
    EXPECT_EQ(m.ConversionText(), "");
}

TEST_F(UnitListTest, DialogShowsWhyAConversionFailsAndLeavesNoError) {
    // The charge group has no unit named coulomb, the base word of its letter.
    LoadFixture("basic.txt");
    ConvertInfoDialogModel m;
    m.Activate();
    m.SelectDimension(IndexOfGroup(m, "Charge "));
    m.SelectUnit(IndexOfUnit(m, "coul"));
    EXPECT_EQ(m.ConversionText(),
              "COULOMB is not a recognized unit.  If you wish, you can add this unit definition to the Units file.");
    // The failure is reported in the conversion text alone; the global error is back at 0
    // afterwards.
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(UnitListTest, ChosenGroupIsKeptForTheNextUseOfTheDialog) {
    LoadFixture("basic.txt");
    {
        ConvertInfoDialogModel m;
        m.Activate();
        // Row 1 is ft in the starting group. It puts text on show, so that the change of group
        // below has something to clear.
        m.SelectUnit(1);
        ASSERT_FALSE(m.ConversionText().empty());
        m.SelectDimension(3);
        EXPECT_EQ(m.ConversionText(), "");
        EXPECT_EQ(SelectedDimension, 3);
        m.SelectDimension(-1);  // no selection changes nothing
        EXPECT_EQ(SelectedDimension, 3);
    }
    // The first model is gone by now, so index 3 can come only from SelectedDimension.
    ConvertInfoDialogModel again;
    again.Activate();
    EXPECT_EQ(again.DimensionIndex(), 3);
    EXPECT_EQ(ItemTexts(again), (std::vector<std::string>{"(L^2-M/T^2)", "J", "kJ"}));
}

TEST_F(UnitListTest, DialogWithoutUnitsShowsEmptyLists) {
    platform_.programFolder = MakeTempFolder();
    LoadUnitList();
    // A choice left from an earlier, longer list: with no groups the index must become -1, not 4.
    SelectedDimension = 4;
    ConvertInfoDialogModel m;
    m.Activate();
    EXPECT_TRUE(m.Dimensions().empty());
    EXPECT_TRUE(m.Units().empty());
    EXPECT_EQ(m.DimensionIndex(), -1);
    m.SelectDimension(0);
    m.SelectUnit(1);
    EXPECT_EQ(m.ConversionText(), "");
}

TEST_F(UnitListTest, EveryShippedUnitConvertsToTheBaseUnitsOfItsGroup) {
    LoadShippedUnits();
    ConvertInfoDialogModel m;
    m.Activate();
    ASSERT_FALSE(m.Dimensions().empty());
    for (int32_t g = 0; g < static_cast<int32_t>(m.Dimensions().size()); ++g) {
        m.SelectDimension(g);
        // The formula row plus at least one unit. With fewer rows the loop below would check
        // nothing and still pass.
        ASSERT_GE(m.Units().size(), 2u) << m.Dimensions()[g];
        for (int32_t u = 1; u < static_cast<int32_t>(m.Units().size()); ++u) {
            m.SelectUnit(u);
            const std::string& name = m.Units()[u].Text;
            const std::string expectedStart = "1 " + name + " = ";
            // Only the start is compared, since factor and base units vary by row. An error
            // message shown in place of a conversion lacks this start and fails.
            EXPECT_EQ(m.ConversionText().compare(0, expectedStart.size(), expectedStart), 0)
                << m.Dimensions()[g] << ": " << m.ConversionText();
        }
    }
}

TEST(BaseUnitTextTest, LettersBecomeBaseUnitWords) {
    // L becomes m and T becomes sec, while the separators and exponents stay and the parentheses
    // go.
    EXPECT_EQ(BaseUnitText("(L/T^2)"), "m/sec^2");
    EXPECT_EQ(BaseUnitText("(L^2-M/T^3-D)"), "m^2-kg/sec^3-K");
    EXPECT_EQ(BaseUnitText("(A-C-N-$)"), "radian-coulomb-N-$");
    EXPECT_EQ(BaseUnitText("()"), "");
}

}  // namespace
}  // namespace qel::test
