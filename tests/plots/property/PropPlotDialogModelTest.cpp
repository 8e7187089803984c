// The property plot dialog's rules: defaults from the model, the kinds each
// substance offers, the group toggle and the lines kept from the last plot.
#include <gtest/gtest.h>
#include <fstream>
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropPlotDialogModel.h"
#include "plots/property/PropPlotKeptData.h"
#include "plots/property/PropertyPlotUnits.h"
#include "plots/property/FakePlotDataFluid.h"
#include "support/HelpPlaces.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Drives the dialog model without a window: each test builds it on fake property objects, picks a
// substance and kind, and reads back the public fields. The fakes write their requests into the
// fixture's log through a reference, so a dialog must not outlive its test. Windows, the substance
// table and the data kept from the last plot are shared by all dialogs. SetUp therefore builds the
// table before a name is looked up, and the kept data is reset on both sides of a test, or one
// test's Ok would change the next one's defaults.
class PropPlotDialogModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        BuildSubstanceTable();
        ResetPropPlotKeptData();
    }
    void TearDown() override {
        ResetPropPlotKeptData();
        QelTest::TearDown();
    }
    // AlphaPosition counts from 1 and the dialog's list from 0, so the substance at position 1 is
    // selected with index 0. Activate comes first because it fills the list that the index refers
    // to.
    TPropPlotDialogModel Dialog(const std::string& substance) {
        TPropPlotDialogModel d(test::FakeMaker(log));
        d.Activate();
        d.SelectSubstance(Substances[FindSubstance(substance)].AlphaPosition - 1);
        return d;
    }
    std::vector<test::PlotRequest> log;
};

TEST_F(PropPlotDialogModelTest, ListsTheSubstancesAlphabeticallyWithoutDefer) {
    TPropPlotDialogModel d(test::FakeMaker(log));
    d.Activate();
    ASSERT_EQ(static_cast<int32_t>(d.Names.size()), SubstanceCount);
    // The order is compared by AlphaPosition and not by the text itself, because Dialog() relies
    // on a list index matching that position.
    EXPECT_TRUE(std::is_sorted(d.Names.begin(), d.Names.end(), [](const std::string& a, const std::string& b) {
        return Substances[FindSubstance(a)].AlphaPosition < Substances[FindSubstance(b)].AlphaPosition;
    }));
    for (const auto& n : d.Names) EXPECT_NE(n, "DEFER");
    EXPECT_EQ(d.ListIndex(), 0);
}

// Fluid Info asks for the chosen substance's section of the fluids page; a user
// fluid's description is shown as text, and nothing more is opened.
TEST_F(PropPlotDialogModelTest, FluidInfoOpensTheSubstancesHelpOrShowsItsDescription) {
    const std::string folder = test::MakeTempFolder();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // AddUserSubstanceFile reads it.
    std::ofstream(folder + "/told.MHE") << "ToldRefrigerant|See the maker's table 4\r\n";
    AddUserSubstanceFile(folder + "/told.MHE");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    const struct {
        const char* substance;
        const char* page;
    } builtins[] = {{"R22", "fluids.html#martin-hou"}, {"Steam", "fluids.html#steam"},
                    {"Nitrogen", "fluids.html#high-accuracy"}, {"AirH2O", "fluids.html#moist-air"}};
    for (const auto& c : builtins) {
        SCOPED_TRACE(c.substance);
        const FunctionHelpRequest request = Dialog(c.substance).FluidInfo();
        EXPECT_EQ(request.kind, FunctionHelpRequest::ProgramHelp);
        EXPECT_EQ(request.page, c.page);
        EXPECT_TRUE(test::HelpPlaceInstalled(request.page));
    }
    // This must stand before the user fluid's call, since shownBoxes gathers the boxes of the
    // whole test.
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(Dialog("ToldRefrigerant").FluidInfo().kind, FunctionHelpRequest::None);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "See the maker's table 4");
}

TEST_F(PropPlotDialogModelTest, DefaultsComeFromTheModelRounded) {
    TPropPlotDialogModel d = Dialog("R134a");
    d.ChooseKind(pkPv);
    // The fake answers request 30 with 130, 230, ..., request 35 with 135, ...
    EXPECT_EQ(d.Texts[1], "130");
    EXPECT_EQ(d.Texts[4], "430");
    // The fake gives four values, so 100 * 4 + 30 = 430 is the last default, and slot 5 stays
    // empty and unchecked.
    EXPECT_TRUE(d.Checked[4]);
    EXPECT_FALSE(d.Checked[5]);
    EXPECT_EQ(d.Texts[5], "");
    // Slots of the second group start at 11, so its first value, 100 * 1 + 35, lands here.
    EXPECT_EQ(d.Texts[11], "135");
    EXPECT_EQ(d.Captions[1], "T =");
    EXPECT_EQ(d.Captions[11], "s=");
    EXPECT_EQ(d.Units[1], SUnits(1));
    EXPECT_EQ(d.Units[11], SUnits(5));
    // The first-group request sees its values preset to i/7.
    bool asked = false;
    for (const auto& r : log)
        if (r.request == 30) asked = true;
    EXPECT_TRUE(asked);
}

TEST_F(PropPlotDialogModelTest, KindsOfferedBySubstance) {
    TPropPlotDialogModel gas = Dialog("Air");
    gas.ChooseKind(pkTh);
    EXPECT_EQ(gas.Kind, pkTs);
    EXPECT_FALSE(gas.ThEnabled);
    EXPECT_FALSE(gas.QualityShown);
    TPropPlotDialogModel fluid = Dialog("R134a");
    fluid.ChooseKind(pkTh);
    EXPECT_EQ(fluid.Kind, pkTs);
    TPropPlotDialogModel ha = Dialog("R134a_ha");
    ha.ChooseKind(pkTh);
    EXPECT_EQ(ha.Kind, pkTh);
    EXPECT_TRUE(ha.QualityShown);
    TPropPlotDialogModel air = Dialog("AirH2O");
    // Choosing moist air is enough to set this kind; ChooseKind is not called.
    EXPECT_EQ(air.Kind, pkPsychro);
    EXPECT_FALSE(air.KindsShown);
    EXPECT_TRUE(air.PsychroShown);
    // These three match what the fake puts in values[7] to values[9] for request 50: 0, 40 and
    // 101.3.
    EXPECT_EQ(air.TLow, "0.0");
    EXPECT_EQ(air.THigh, "40.0");
    EXPECT_EQ(air.Pressure, "101.3");
    EXPECT_EQ((std::vector<std::string>{air.Texts[11], air.Texts[14], air.Texts[15]}),
              (std::vector<std::string>{"0.1", "0.4", ""}));
    EXPECT_EQ(air.Captions[1], "wb=");
}

TEST_F(PropPlotDialogModelTest, HsHidesTheSecondGroupAndLeavesItsSlots) {
    TPropPlotDialogModel d = Dialog("R134a");
    // The marker differs from any default, so a refill of the hidden group would show.
    d.Texts[13] = "kept";
    d.ChooseKind(pkHs);
    EXPECT_FALSE(d.Group2Shown);
    EXPECT_EQ(d.Texts[13], "kept");
    d.ChooseKind(pkPh);
    EXPECT_TRUE(d.Group2Shown);
}

TEST_F(PropPlotDialogModelTest, CaptionStripTogglesTheFilledSlots) {
    TPropPlotDialogModel d = Dialog("R134a");
    // Slot 1 is empty and slot 3 filled but unchecked, which makes slot 2 the first filled one,
    // the slot that decides the direction of the toggle.
    d.Texts[1] = "";
    d.Checked[1] = false;
    d.Checked[3] = false;
    // A press below the caption strip does nothing.
    d.GroupPressed(1, 30);
    d.GroupClicked(1);
    EXPECT_TRUE(d.Checked[2]);
    d.GroupPressed(1, 4);
    d.GroupClicked(1);  // the first filled slot (2) was checked: all off
    for (int32_t i = 1; i <= 6; ++i) EXPECT_FALSE(d.Checked[i]) << i;
    EXPECT_EQ(d.GroupCaptions[1], "[ ] Include lines of ");
    // No new press is needed: the last one, at 4 inside the strip, still counts.
    d.GroupClicked(1);  // now on, except the empty slot
    EXPECT_FALSE(d.Checked[1]);
    EXPECT_TRUE(d.Checked[3]);
    EXPECT_EQ(d.GroupCaptions[1], "[X] Include lines of ");
}

TEST_F(PropPlotDialogModelTest, LinesOfTheLastPlotComeBackUntilTheUnitsChange) {
    TPropPlotDialogModel d = Dialog("R134a");
    d.Texts[2] = "222";
    d.Checked[3] = false;
    ASSERT_EQ(d.Ok().Outcome, TPropPlotOutcome::Plotted);
    TPropPlotDialogModel again(test::FakeMaker(log));
    // Activate alone must bring the substance and its lines back, so SelectSubstance is not called
    // here.
    again.Activate();
    EXPECT_EQ(again.Names[static_cast<std::size_t>(again.ListIndex())], "R134a");
    EXPECT_EQ(again.Texts[2], "222");
    EXPECT_FALSE(again.Checked[3]);
    // An unchecked slot comes back without the text it had.
    EXPECT_EQ(again.Texts[3], "");
    PropPlotLastSubstance = -1;  // what the unit system's OK does
    TPropPlotDialogModel fresh(test::FakeMaker(log));
    fresh.Activate();
    EXPECT_EQ(fresh.ListIndex(), 0);
    EXPECT_NE(fresh.Texts[2], "222");
}

}  // namespace
}  // namespace qel
