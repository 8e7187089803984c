// PROPPLOT: the line the property plot dialog records replays to the same curves,
// and the command fills the dialog's kept lines from its words.
#include <gtest/gtest.h>
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropPlotDialogModel.h"
#include "plots/property/PropPlotKeptData.h"
#include "plots/property/PropertyPlotUnits.h"
#include "support/MacroLineRecorder.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class MacroPropPlotCommandTest : public test::SolvedTextTest {
protected:
    // The substance table has to be built before FindSubstance is used. The kept dialog lines and
    // the units are globals, so they are reset here and cannot come from another test.
    void SetUp() override {
        SolvedTextTest::SetUp();
        CreatePlotWindows(Preferences);
        BuildSubstanceTable();
        ResetPropPlotKeptData();
        UnitSettings = TUnitSettings{};
    }
    void TearDown() override {
        ResetPropPlotKeptData();
        SolvedTextTest::TearDown();
    }
};

TEST_F(MacroPropPlotCommandTest, RecordedLineReplaysToTheSameCurves) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    TPropPlotDialogModel dialog;
    dialog.Activate();
    // AlphaPosition counts from 1 and the dialog's list from 0.
    dialog.SelectSubstance(Substances[FindSubstance("Steam")].AlphaPosition - 1);
    dialog.ChooseKind(pkPh);
    // One line is switched off and one text changed, so the recorded macro line has to carry more
    // than the dialog's defaults. The 3 after PH below is the number of lines left on.
    dialog.Checked[2] = false;
    dialog.Texts[12] = "7.5";
    const TPropPlotResult drawn = dialog.Ok();
    ASSERT_EQ(drawn.Outcome, TPropPlotOutcome::Plotted);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0].rfind("PropPlot Steam PH 3 ", 0), 0u) << recorder.lines[0];
    const std::vector<TPlotCurve> before = PlotWindow(drawn.Window)->Curves;

    DisposeAllPlotWindows();
    // Without this the replay could draw from what the dialog left behind instead of from the
    // words of the line.
    ResetPropPlotKeptData();
    const std::string log = test::MakeTempFolder() + "/QELMacro.log";
    recorder.Replay(editor_, log);
    const TPlotWindow* w = PlotWindow(1);
    ASSERT_TRUE(w->HasPlot());
    ASSERT_EQ(w->Curves.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(w->Curves[k].TableKind, before[k].TableKind) << k;
        EXPECT_EQ(w->Curves[k].IntegralRun, before[k].IntegralRun) << k;
        EXPECT_EQ(w->Curves[k].XData, before[k].XData) << k;
    }
    EXPECT_EQ(w->Caption(), "P-h: Steam");
}

TEST_F(MacroPropPlotCommandTest, WordsFillTheKeptLines) {
    test::MacroLineRecorder recorder;
    recorder.lines = {"PROPPLOT r134a pv 2 10 20 1 1.1 doqlines"};
    recorder.Replay(editor_, test::MakeTempFolder() + "/QELMacro.log");
    EXPECT_EQ(PropPlotOption, pkPv);
    EXPECT_EQ(PropPlotKeptTexts[1], "10");
    EXPECT_EQ(PropPlotKeptTexts[2], "20");
    EXPECT_EQ(PropPlotKeptTexts[11], "1.1");
    EXPECT_EQ(PropPlotKeptChecks[3], 0);
    EXPECT_EQ(PropPlotQualityLines, 1);
    EXPECT_EQ(PropPlotLastSubstance, Substances[FindSubstance("R134a")].AlphaPosition - 1);
    EXPECT_EQ(PlotWindow(1)->Caption(), "P-v: R134a");
    // A line that ends before its values stops the command: nothing more is drawn.
    recorder.lines = {"PROPPLOT R134a TS 3 10 20"};
    // The count says 3 but only two values follow. Window 1 still holds the first plot, so a new
    // one would have appeared in window 2.
    recorder.Replay(editor_, test::MakeTempFolder() + "/QELMacro.log");
    EXPECT_FALSE(PlotWindow(2)->HasPlot());
}

}  // namespace
}  // namespace qel
