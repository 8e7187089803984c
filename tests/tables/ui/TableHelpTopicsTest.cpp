// F1 in the dialogs that change tables and fit their data opens each dialog's help
// page, whichever of its controls has the focus: the program's help key, installed at
// start-up, reads the help topic from the focused control outwards.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "support/LookupTableFixture.h"
#include "support/ParametricTableFixture.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/UserEquationFit.h"
#include "tables/ui/AlterValuesDlg.h"
#include "tables/ui/CurveFitDlg.h"
#include "tables/ui/FormatTableDlg.h"
#include "tables/ui/InsertDeleteDlg.h"
#include "tables/ui/LinearRegressionDlg.h"
#include "tables/ui/TableChgDlg.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

// Builds each dialog from a list of cases, presses F1 in one of its controls and compares the help
// pages recorded with the one page expected. The model, both tables and the curve points are set
// up once and shared by the cases. Each pass checks the dialog's own topic before the key, so a
// failure shows which of the two went wrong. Boxes shown during the passes are gathered and
// reported at the end.
class TableHelpTopicsTest : public DesktopUiTest {};

TEST_F(TableHelpTopicsTest, FOneInEachTableAndFitDialogOpensItsPage) {
    Frame().Equations()->Model().SetText("Y = 2*X + 1\r\n");
    Frame().Action("CheckFormat1")->trigger();
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The loop at the end counts each box left here as a failure.
    platform_.shownBoxes.clear();  // the check's report
    TTableForm& runs = *KeepTableForm(MakeParametricTable({"X", "Y"}, 4));
    TTableForm& lookup = KeepLabelledLookupTable(4, 3);
    TCurveFitSource points;
    points.Curves.push_back({"Y vs X", {0, 1, 2}, {1, 3, 7}, 2, {}, {"X", "Y"}});
    // These settings are global, so values left by an earlier test in the same process would
    // otherwise carry over.
    CurveFitSettings = TCurveFitSettings{};

    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        HelpTopic topic;
        const char* page;
    };
    // The factories hold references to the locals above, which must outlive the loop. Each dialog
    // is built only when its turn comes, so the equation check for the guess values runs just
    // before its own dialog.
    const Case cases[] = {
        {"Format of a Lookup column", [&] { return std::make_unique<FormatTableDlg>(lookup, 2, TGridRect{2, 1, 2, 1}); },
         HelpTopic::TableColumn, "tables.html#column"},
        {"Alter Values of a column", [&] { return std::make_unique<TableChgDlg>(runs, 1, TGridRect{1, 1, 1, 1}, true); },
         HelpTopic::TableColumn, "tables.html#column"},
        {"Alter Parametric Table Values", [&] { return std::make_unique<AlterValuesDlg>(runs); }, HelpTopic::TablesMenu, "tables.html"},
        {"Insert/Delete Runs", [] { return std::make_unique<InsertDeleteDlg>(TReshapeItems::ParametricRuns); }, HelpTopic::TablesMenu,
         "tables.html"},
        {"Insert/Delete Lookup Rows", [] { return std::make_unique<InsertDeleteDlg>(TReshapeItems::LookupRows); }, HelpTopic::TablesMenu,
         "tables.html"},
        {"Insert/Delete Lookup Cols", [] { return std::make_unique<InsertDeleteDlg>(TReshapeItems::LookupColumns); }, HelpTopic::TablesMenu,
         "tables.html"},
        {"Curve Fit", [&] { return std::make_unique<CurveFitDlg>(points); }, HelpTopic::CurveFit, "curve-fit.html"},
        {"Curve Fit Statistics",
         [] { return std::make_unique<CFStatsDlg>(std::vector<std::string>{"No. points = 3"}, std::vector<TStatsRow>{}, nullptr); },
         HelpTopic::CurveFit, "curve-fit.html"},
        {"Guess values",
         [] {
             // As the Curve Fit dialog opens it: for an equation just checked.
             EXPECT_TRUE(CurveFitUserEquation().Check("Y=a0+a1*X", "X", "Y")) << MessageText;
             // A failed check does not stop here: an ASSERT returns no value, which a lambda
             // returning a pointer cannot do.
             return std::make_unique<CFGuessDlg>(nullptr);
         },
         HelpTopic::CurveFit, "curve-fit.html"},
        {"Linear Regression", [] { return std::make_unique<LinearRegressionDlg>(); }, HelpTopic::CurveFit, "curve-fit.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // A new recorder for each pass keeps earlier pages out of the comparison; declared before
        // the dialog, it is destroyed after it.
        HelpPageRecorder help;
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(HelpTopicAt(dialog.get()), c.topic);
        dialog->show();
        // Events pending from show are handled before the focus is read.
        QApplication::processEvents();
        // The key pressed in a control of the dialog, not on the dialog itself.
        QWidget* control = dialog->focusWidget() ? dialog->focusWidget() : dialog->findChild<QWidget*>();
        ASSERT_NE(control, nullptr);
        // With the dialog itself as target, the search outwards from a control would go untested.
        ASSERT_NE(control, dialog.get());
        QTest::keyClick(control, Qt::Key_F1);
        // The whole list is compared, so no page, a second page or a missing "#column" fails.
        EXPECT_EQ(help.pages, std::vector<std::string>{c.page});
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    }
    // This runs outside the trace, so only the box's text hints at the dialog.
    for (const auto& box : platform_.shownBoxes) ADD_FAILURE() << "box shown: " << box.text;
}

}  // namespace
}  // namespace qel::test
