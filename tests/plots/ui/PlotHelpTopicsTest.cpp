// F1 in a plot window or any of its dialogs opens that window's help page: each
// names its help topic (Plot Setup's by whether it makes a plot or adds to one).
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include "core/help/ui/HelpTopicProperty.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/AllignDlg.h"
#include "plots/ui/ContourSetupDlg.h"
#include "plots/ui/PlotTextDlg.h"
#include "plots/ui/ModifyAxisDlg.h"
#include "plots/ui/ModifyPlotDlg.h"
#include "plots/ui/PlotChoiceDlgs.h"
#include "plots/ui/PlotObjectDlgs.h"
#include "plots/ui/PlotSetupDlg.h"
#include "plots/ui/PropPlotDlg.h"
#include "plots/model/PlotDataChoiceDialogModel.h"
#include "plots/PlotTestSurface.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Checks which help topic is found at each plot dialog right after construction. The fixture first
// fills plot window 1 and a lookup table, since several dialogs are constructed on that window.
// The test's case table then supplies a factory and an expected HelpTopic per row, and one loop
// makes the dialog, asks HelpTopicAt and drops the dialog again. Tables kept during SetUp are
// released in TearDown before the base fixture's own teardown.
class PlotHelpTopicsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        test::EnsureQApplication();
        CreatePlotWindows(TPreferences{});
        test::FillSimpleWindow(*PlotWindow(1));
        // Makes sure the window holds at least one text item, as the test opens PlotTextDlg on
        // this same window.
        PlotWindow(1)->NewText("note", 0, 0, 0, 10, 0, 0, 1);
        TTableForm* t = KeepTableForm(CreateLookupTable(4, 2));
        // Fills the 4 by 2 table with r and r * r, giving the pairs (1, 1), (2, 4), (3, 9) and (4,
        // 16).
        for (int32_t r = 1; r <= 4; ++r) {
            t->SetmyCell(2, r, 1, r, 1);
            t->SetmyCell(2, r, 2, r * r, 1);
        }
    }
    void TearDown() override {
        FreeTableForms();
        QelTest::TearDown();
    }
};

TEST_F(PlotHelpTopicsTest, EveryPlotDialogNamesItsHelpPage) {
    // The factories that capture by reference use this window when they are called, so it must
    // stay alive until the loop ends.
    TPlotWindow& w = *PlotWindow(1);
    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QWidget>()> make;
        HelpTopic topic;
    };
    // Topics are shared between dialogs: both new-plot forms of PlotSetupDlg expect NewPlot, as
    // the contour dialog does, while its overlay form expects ChangingPlots. A row therefore
    // proves the topic, not which dialog was made.
    const Case cases[] = {
        {"X-Y plot setup", [] { return std::make_unique<PlotSetupDlg>(2, false, false); }, HelpTopic::NewPlot},
        {"bar plot setup", [] { return std::make_unique<PlotSetupDlg>(2, true, false); }, HelpTopic::NewPlot},
        {"overlay setup", [] { return std::make_unique<PlotSetupDlg>(1, false, true); }, HelpTopic::ChangingPlots},
        {"Modify Plot", [&] { return std::make_unique<ModifyPlotDlg>(w, 96); }, HelpTopic::ChangingPlots},
        {"Modify Axis", [&] { return std::make_unique<ModifyAxisDlg>(w, 1); }, HelpTopic::ChangingPlots},
        {"line", [&] { return std::make_unique<PlotLineDlg>(w); }, HelpTopic::PlotEditing},
        {"Delete Plot", [] { return std::make_unique<DeletePlotDlg>(); }, HelpTopic::ChangingPlots},
        {"property plot", [] { return std::make_unique<PropPlotDlg>(); }, HelpTopic::PropertyPlot},
        {"Format Text Item", [&] { return std::make_unique<PlotTextDlg>(w, 0, -1); }, HelpTopic::PlotEditing},
        {"Select Plot", [] { return std::make_unique<SelectPlotDlg>(); }, HelpTopic::ChangingPlots},
        {"contour plot", [] { return std::make_unique<ContourSetupDlg>(2); }, HelpTopic::NewPlot},
        {"box", [&] { return std::make_unique<PlotBoxDlg>(w); }, HelpTopic::PlotEditing},
        {"Alignment", [] { return std::make_unique<AllignDlg>(3); }, HelpTopic::PlotEditing},
        {"automatic plot data", [] { return std::make_unique<PlotDataChoiceDlg>(TPlotDataChoiceDialogModel(2, 1, 4, 0, 1, 2)); }, HelpTopic::PlotEditing},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QWidget> dialog = c.make();
        // The row's label is added to the failure message, since the topic alone would not tell
        // which of several dialogs failed.
        EXPECT_EQ(HelpTopicAt(dialog.get()), c.topic) << c.dialog;
    }
}

}  // namespace
}  // namespace qel
