// F1 in a plot window or any of its dialogs opens that window's help page: each
// carries its help context (Plot Setup's by the kind of plot it makes).
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include "core/settings/Settings.h"
#include "platform/qt/HelpContext.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/AlignmentDialog.h"
#include "plots/ui/ContourSetupDlg.h"
#include "plots/ui/FormatTextDialog.h"
#include "plots/ui/ModifyAxisDlg.h"
#include "plots/ui/ModifyPlotDlg.h"
#include "plots/ui/PlotChoiceDlgs.h"
#include "plots/ui/PlotObjectDialogs.h"
#include "plots/ui/PlotSetupDlg.h"
#include "plots/ui/PropPlotDlg.h"
#include "plots/dialogs/PlotDataChoice.h"
#include "plots/PlotTestSurface.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Builds the plot dialogs one after another on a prepared plot window and compares the help
// context number found at each widget with the expected one. SetUp provides the data the dialogs
// are made on: plot window 1 with contents and a text item, and a small filled lookup table. The
// test then runs through a table of cases, each pairing a factory with its number.
class PlotHelpContextsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Qt needs a QApplication before the first QWidget is constructed, and the test's
        // factories construct widgets.
        test::EnsureQApplication();
        CreatePlotWindows(TPreferences{});
        test::FillSimpleWindow(*PlotWindow(1));
        PlotWindow(1)->NewText("note", 0, 0, 0, 10, 0, 0, 1);
        TTableForm* t = KeepTableForm(CreateLookupTable(4, 2));
        // Rows and columns count from 1: column 1 gets r and column 2 its square, so row 3 holds 3
        // and 9.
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

TEST_F(PlotHelpContextsTest, EveryPlotDialogNamesItsHelpPage) {
    TPlotWindow& w = *PlotWindow(1);
    struct Case {
        const char* dialog;
        // A factory delays construction until the loop calls it, so each dialog is built after
        // SetUp and destroyed before the next one.
        std::function<std::unique_ptr<QWidget>()> make;
        int32_t context;
    };
    // PlotSetupDlg stands here three times because its constructor arguments decide the context:
    // (2, false, false) expects 225, (2, true, false) 226 and (1, false, true) 65.
    const Case cases[] = {
        {"X-Y plot setup", [] { return std::make_unique<PlotSetupDlg>(2, false, false); }, 225},
        {"bar plot setup", [] { return std::make_unique<PlotSetupDlg>(2, true, false); }, 226},
        {"overlay setup", [] { return std::make_unique<PlotSetupDlg>(1, false, true); }, 65},
        {"Modify Plot", [&] { return std::make_unique<ModifyPlotDlg>(w, 96); }, 66},
        {"Modify Axis", [&] { return std::make_unique<ModifyAxisDlg>(w, 1); }, 67},
        {"line", [&] { return std::make_unique<PlotLineDialog>(w); }, 69},
        {"Delete Plot", [] { return std::make_unique<DeletePlotDlg>(); }, 70},
        {"property plot", [] { return std::make_unique<PropPlotDlg>(); }, 71},
        {"Format Text Item", [&] { return std::make_unique<FormatTextDialog>(w, 0, -1); }, 73},
        {"Select Plot", [] { return std::make_unique<SelectPlotDlg>(); }, 173},
        {"contour plot", [] { return std::make_unique<ContourSetupDlg>(2); }, 227},
        {"box", [&] { return std::make_unique<PlotBoxDialog>(w); }, 238},
        {"Alignment", [] { return std::make_unique<AlignmentDialog>(3); }, 240},
        {"automatic plot data", [] { return std::make_unique<PlotDataChoiceDlg>(TPlotDataChoice(2, 1, 4, 0, 1, 2)); }, 321},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QWidget> dialog = c.make();
        // The dialog is never shown, so its context must be in place once the constructor returns.
        // EXPECT lets the remaining cases run after a mismatch.
        EXPECT_EQ(platform::HelpContextAt(dialog.get()), c.context) << c.dialog;
    }
}

}  // namespace
}  // namespace qel
