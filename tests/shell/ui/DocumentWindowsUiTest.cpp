// A document reopens as it was saved: every window open at the save (the Diagram with
// its child window, the Parametric and Lookup tables, the plot windows) comes back
// open in its place and size with the same window in front, a window closed at the
// save stays closed, and the preferences set with OK in the Preferences dialog come
// back with the document.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <fstream>
#include <sstream>
#include "core/settings/Settings.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramButtons.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/DocumentFile.h"
#include "shell/FileCommands.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"
#include "shell/ui/DesktopMacroHost.h"
#include "shell/ui/PreferencesDlg.h"
#include "support/DesktopUiTest.h"
#include "tables/OpenTables.h"
#include "windows/ChildWindow.h"

namespace qel::test {
namespace {

class DocumentWindowsUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        folder_ = MakeTempFolder();
        std::ofstream(Path("square.txt"), std::ios::binary) << "x = 2*y\r\nz = y*y\r\n";
    }
    void TearDown() override {
        Preferences = DefaultPreferences;
        DesktopUiTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // The model with its solved Parametric table (Y 1 to 6), a Lookup table and the
    // given plots of it, made as a macro makes them.
    void MakeModel(const std::vector<std::string>& more) {
        std::vector<std::string> lines = {"OPEN " + Path("square.txt"), "NEWTABLE 6 Y X Z", "ALTERVAL Y FIRST=1 INC=1",
                                          "SOLVETABLE"};
        lines.insert(lines.end(), more.begin(), more.end());
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        std::ofstream(Path("MAKE.VUV"), std::ios::binary) << text;
        DesktopMacroHost host(Frame());
        MacroDocumentFiles documents(Frame());
        host.SetDocuments(&documents);
        TMacroRequest request;
        request.name = Path("MAKE.VUV");
        request.logPath = Path("make.log");
        const TMacroOutcome outcome = RunMacro(host, request);
        std::ifstream log(Path("make.log"), std::ios::binary);
        std::stringstream logged;
        logged << log.rdbuf();
        ASSERT_FALSE(outcome.stopped) << logged.str();
    }
    static QMdiSubWindow* Sub(int32_t kind) { return dynamic_cast<QMdiSubWindow*>(WindowOfKind(kind)); }
    void Place(int32_t kind, const QRect& where) {
        auto* w = dynamic_cast<ChildSubWindow*>(WindowOfKind(kind));
        ASSERT_NE(w, nullptr) << kind;
        w->Show();
        w->setGeometry(where);
    }
    // Another document comes between, and every window is closed, so that nothing of
    // the saved one is still shown where it stood.
    void OpenAgain(const std::string& path) {
        NewCommand(Frame());
        ASSERT_EQ(TableFormOf(ParametricTableKind), nullptr);
        for (int32_t kind = wkEquations; kind <= wkLastPlot; ++kind)
            if (auto* w = dynamic_cast<ChildSubWindow*>(WindowOfKind(kind))) w->Hide();
        Frame().openDocument(path);
    }

    std::string folder_;
};

TEST_F(DocumentWindowsUiTest, EveryWindowOpenAtTheSaveComesBackInItsPlaceWithTheSameWindowInFront) {
    MakeModel({"NEWLOOK ROWS 3 COLS 2", "NEWPLOT TABLE PAR X Y Y X", "NEWPLOT TABLE PAR X Y Y Z", "NEWPLOT TABLE PAR X Z Y X"});
    ASSERT_TRUE(PlotWindow(3)->HasPlot());
    diagram::THotArea pump;
    pump.Name = "Pump";
    pump.Bounds = {10, 10, 80, 60};
    pump.Window.WindowNumber = 1;
    diagram::Diagram().HotAreas.push_back(pump);

    const std::vector<std::pair<int32_t, QRect>> places = {
        {wkEquations, QRect(0, 0, 420, 300)},       {wkDiagram, QRect(30, 40, 400, 300)},
        {wkParametric, QRect(12, 210, 380, 220)},   {wkLookup, QRect(300, 20, 260, 180)},
        {PlotWindowKind(1), QRect(440, 10, 360, 280)}, {PlotWindowKind(3), QRect(460, 300, 340, 260)}};
    for (const auto& [kind, where] : places) Place(kind, where);
    Sub(PlotWindowKind(2))->close();
    diagram::DiagramButtonHooks.ShowWindow(1);
    DiagramForm* child = DiagramChildWindow(1);
    ASSERT_NE(child, nullptr);
    const QRect childPlace(70, 90, 310, 230);
    child->setGeometry(childPlace);
    Frame().Area()->setActiveSubWindow(Sub(PlotWindowKind(3)));
    ASSERT_TRUE(SaveDocumentFile(Path("W.QEL"), false, false));

    OpenAgain(Path("W.QEL"));
    for (const auto& [kind, where] : places) {
        ASSERT_NE(Sub(kind), nullptr) << kind;
        EXPECT_FALSE(Sub(kind)->isHidden()) << kind;
        EXPECT_EQ(Sub(kind)->geometry(), where) << kind;
    }
    EXPECT_TRUE(Sub(PlotWindowKind(2))->isHidden());
    EXPECT_TRUE(PlotWindow(2)->HasPlot());
    EXPECT_EQ(Frame().Area()->activeSubWindow(), Sub(PlotWindowKind(3)));
    child = DiagramChildWindow(1);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isHidden());
    EXPECT_EQ(child->geometry(), childPlace);
    EXPECT_EQ(child->windowTitle(), "Pump");
}

TEST_F(DocumentWindowsUiTest, AMaximisedWindowComesBackMaximisedAndAClosedTableStaysClosed) {
    MakeModel({"NEWLOOK ROWS 3 COLS 2", "NEWPLOT TABLE PAR X Y Y X"});
    Place(wkLookup, QRect(40, 40, 300, 200));
    Sub(wkLookup)->close();
    const int32_t plot = PlotWindowKind(1);
    Place(plot, QRect(20, 30, 300, 200));
    Sub(plot)->showMaximized();
    Frame().Area()->setActiveSubWindow(Sub(plot));
    ASSERT_TRUE(SaveDocumentFile(Path("M.QEL"), false, false));

    OpenAgain(Path("M.QEL"));
    ASSERT_NE(Sub(wkLookup), nullptr);
    EXPECT_TRUE(Sub(wkLookup)->isHidden());
    EXPECT_TRUE(Sub(plot)->isMaximized());
    EXPECT_EQ(Frame().Area()->activeSubWindow(), Sub(plot));
    // Restored, it stands where it stood before it was maximised.
    Sub(plot)->showNormal();
    EXPECT_EQ(Sub(plot)->geometry(), QRect(20, 30, 300, 200));
}

TEST_F(DocumentWindowsUiTest, PreferencesSetWithOkComeBackWithTheDocument) {
    MakeModel({});
    Preferences.TableSumRow = 0;
    Preferences.TextStyles[7] = 0;
    ASSERT_TRUE(TriggerDialog<PreferencesDlg>("Preferences1", [](PreferencesDlg* d) {
        d->Find<QCheckBox>("TableSumRowB")->setChecked(true);
        d->Find<QComboBox>("CalculatedTableStyleBox")->setCurrentIndex(1);  // italic
        d->OKBtn()->click();
    }));
    ASSERT_EQ(Preferences.TableSumRow, 1);
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), false, false));

    // Another session with the defaults: no sum row, plain calculated values.
    Preferences = DefaultPreferences;
    Preferences.TableSumRow = 0;
    Preferences.TextStyles[7] = 0;
    OpenAgain(Path("P.QEL"));
    EXPECT_EQ(Preferences.TableSumRow, 1);
    EXPECT_EQ(Preferences.TextStyles[7], 1);
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    EXPECT_EQ(TableFormOf(ParametricTableKind)->HasSumRow, 1);
    ASSERT_TRUE(TriggerDialog<PreferencesDlg>("Preferences1", [](PreferencesDlg* d) {
        EXPECT_TRUE(d->Find<QCheckBox>("TableSumRowB")->isChecked());
        EXPECT_EQ(d->Find<QComboBox>("CalculatedTableStyleBox")->currentIndex(), 1);
    }));
}

}  // namespace
}  // namespace qel::test
