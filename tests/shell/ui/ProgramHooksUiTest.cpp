// The desktop's start-up fills every hook the code declares, and the Options menu's
// Unit Conversion Info opens its dialog.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "core/base/RunState.h"
#include "core/units/ui/ConvertInfoDlg.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "support/QelTest.h"
#include "support/QtApp.h"

namespace qel::test {
namespace {

// Wraps each test in a full desktop session. The hook slots are emptied before the session starts,
// so what a test finds filled afterwards was filled by Start.
class ProgramHooksUiTest : public QelTest {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, so this runs ahead of
        // the session and its main window.
        EnsureQApplication();
        QelTest::SetUp();
        platform_.programFolder = ProgramDataFolder();
        // Nothing installed: the desktop's start-up must fill every slot itself.
        ClearHookSlots();
        session_ = std::make_unique<DesktopSession>();
        // A failed start is fatal here, and GoogleTest then skips the test body, so the tests can
        // use session_->Frame() without checking the session first.
        ASSERT_TRUE(session_->Start({"/MULT"}, MakeTempFolder()));
    }
    void TearDown() override {
        // The session goes before the base fixture is torn down. Left to its destructor, it would
        // outlive TearDown.
        session_.reset();
        QelTest::TearDown();
    }
    // Looks the action up by its Qt object name through all levels of children. An unknown name
    // gives null, so callers check the result.
    QAction* Action(const char* name) { return session_->Frame()->findChild<QAction*>(QString::fromLatin1(name)); }

    std::unique_ptr<DesktopSession> session_;
};

TEST_F(ProgramHooksUiTest, TheDesktopsStartUpFillsEveryHook) {
    // Compares with an empty list rather than a count, so a failure prints the names of the slots
    // left empty.
    EXPECT_EQ(EmptyHookSlots(), std::vector<std::string>{});
}

// Every place where lower code calls up into higher code, named once: a slot added
// without registering it (and so unchecked at start-up) or registered twice shows
// here. The desktop's windows, menus and buttons fill theirs only on the desktop.
TEST_F(ProgramHooksUiTest, EverySlotIsRegisteredOnceAndTheDesktopOnesAreMarked) {
    // Both lists must stay in the byte order that std::sort gives, because the comparison below
    // goes element by element. A new slot's name belongs at its sorted place.
    const std::vector<std::string> anywhere = {
        "CompileHooks.AssignIntegrationVariables", "CompileHooks.CompileStatement", "CompileHooks.DiagramInputs",
        "CompileHooks.ProgressDialogOpen", "CompileHooks.RunWhileCompiling", "CompileHooks.SetupIntegralTable",
        "CompileHooks.ShowDebugWindow", "CompileHooks.SolveDispatcher", "CompileHooks.SolveForSingleUnknown",
        "CompileHooks.UnattendedWarning", "ComplexHandlers", "DirectiveWindowHooks.CloseLookupWindow",
        "DirectiveWindowHooks.FreeArraysWindow", "DirectiveWindowHooks.LookupWindowFile",
        "DirectiveWindowHooks.OpenLookupFile", "FluidObjectBuilder", "HelpWindowRunner", "IntegralTableChanged",
        "LookupSearchFolders", "MacroLineSink", "MakeTableView", "MeasureScreenFontHook", "OpcodeHandlers",
        "ParametricTable", "RemapPlotColumns", "ResidualFunction", "RunMarkerSolve",
        "SolveDispatchHooks.DiagramIsActiveChild", "SolveDispatchHooks.ExportPending",
        "SolveDispatchHooks.LookupSavePending", "SolveDispatchHooks.MakeArraysTable", "SolveDispatchHooks.MinMaxDlg",
        "SolveDispatchHooks.Observer", "SolveDispatchHooks.SaveLookupTableFile", "SolveDispatchHooks.WriteExportFiles",
        "TextBookFound", "VariableInfoDialog"};
    const std::vector<std::string> desktopOnly = {
        "DiagramButtonHooks.Calculate", "DiagramButtonHooks.ClientArea", "DiagramButtonHooks.HideWindow",
        "DiagramButtonHooks.LoadInputs", "DiagramButtonHooks.OpenDistributableModel", "DiagramButtonHooks.OpenModel",
        "DiagramButtonHooks.PlayMacro", "DiagramButtonHooks.PlotHasCurves", "DiagramButtonHooks.PrintWindow",
        "DiagramButtonHooks.RunProgram", "DiagramButtonHooks.SaveInputs", "DiagramButtonHooks.ShowHelp",
        "DiagramButtonHooks.ShowPlot", "DiagramButtonHooks.ShowWindow", "DiagramDocumentTitle",
        "DiagramWindowHooks.BringToFront", "DiagramWindowHooks.Calculate", "DiagramWindowHooks.CommitInputs",
        "DiagramWindowHooks.Repaint", "DiagramWindowHooks.UpdateOutputs", "TextbookMenuChanged"};
    std::vector<std::string> registeredAnywhere, registeredDesktop;
    // The conditional yields a reference to one of the two vectors, so each name lands in the list
    // its DesktopOnly flag selects. A slot with the wrong flag therefore fails both comparisons.
    for (const THookSlot& slot : HookSlots()) (slot.DesktopOnly ? registeredDesktop : registeredAnywhere).push_back(slot.Name);
    std::sort(registeredAnywhere.begin(), registeredAnywhere.end());
    std::sort(registeredDesktop.begin(), registeredDesktop.end());
    // Sorting keeps duplicates, so a name registered twice makes this list longer than the
    // expected one.
    EXPECT_EQ(registeredAnywhere, anywhere);
    EXPECT_EQ(registeredDesktop, desktopOnly);
}

TEST_F(ProgramHooksUiTest, UnitConversionInfoOpensItsDialog) {
    QMenu* options = session_->Frame()->findChild<QMenu*>(QStringLiteral("Options1"));
    ASSERT_NE(options, nullptr);
    // Sent by hand because the menu is never popped up. The item's enabled state is expected to
    // follow this signal, as the second emit below shows.
    emit options->aboutToShow();
    QAction* item = Action("UnitConversionInfo1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    QString title;
    int groups = 0;
    // Queued before trigger(), because it has to run from the event loop that turns while the
    // dialog is open. It reads what it needs and then accepts the dialog, so that trigger() can
    // return.
    QTimer::singleShot(0, [&] {
        // Without a dialog the title stays empty and the count 0, so the expectations below fail
        // instead of a null pointer being used.
        if (!ConvertInfoDlg) return;
        title = ConvertInfoDlg->windowTitle();
        groups = ConvertInfoDlg->DimensionBox()->count();
        ConvertInfoDlg->accept();
    });
    item->trigger();
    EXPECT_EQ(title, "Unit Conversion Information");
    EXPECT_GT(groups, 0);

    // A distributable program keeps to its own units.
    Distributable = 1;
    emit options->aboutToShow();
    EXPECT_FALSE(item->isEnabled());
    // The check above is an EXPECT, so this line runs even when it fails and the global flag does
    // not stay set.
    Distributable = 0;
}

}  // namespace
}  // namespace qel::test
