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
#include "diagram/ui/DiagramEditHost.h"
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

// Documents opened one after another, each straight after the last: each brings its
// windows up in its own places, and a window it keeps closed comes up, when shown
// later, where it keeps it, not where the document before had it (a diagram child
// window too). A Diagram window left in edit mode goes with its document (shown
// again, it is in run mode), also when the next is a text file.
TEST_F(DocumentWindowsUiTest, EachDocumentOpensInItsOwnPlacesAndLeavesNoDiagramInEditMode) {
    MakeModel({"NEWLOOK ROWS 3 COLS 2", "NEWPLOT TABLE PAR X Y Y X", "NEWPLOT TABLE PAR X Z Y X"});
    const int32_t plot = PlotWindowKind(1), plot2 = PlotWindowKind(2);
    diagram::THotArea pump;
    pump.Name = "Pump";
    pump.Bounds = {10, 10, 80, 60};
    pump.Window.WindowNumber = 1;
    diagram::Diagram().HotAreas.push_back(pump);
    constexpr int32_t PumpWindow = 0;  // the diagram's child window in the lists below
    struct Spot {
        int32_t kind;
        QRect where;
        bool open;
    };
    using Layout = std::vector<Spot>;
    const Layout first = {{wkEquations, QRect(0, 0, 420, 300), true},  {wkDiagram, QRect(30, 40, 400, 300), true},
                          {wkParametric, QRect(12, 210, 380, 220), true}, {wkLookup, QRect(300, 20, 260, 180), true},
                          {plot2, QRect(460, 300, 340, 260), true},      {plot, QRect(440, 10, 360, 280), true},
                          {PumpWindow, QRect(70, 90, 310, 230), true}};
    const Layout second = {{wkEquations, QRect(300, 200, 380, 260), true}, {wkDiagram, QRect(420, 260, 330, 240), true},
                           {wkParametric, QRect(200, 10, 300, 200), true}, {wkLookup, QRect(20, 320, 250, 170), false},
                           {plot2, QRect(40, 30, 320, 240), false},        {plot, QRect(10, 280, 300, 250), true},
                           {PumpWindow, QRect(350, 120, 280, 210), false}};
    // A window shown as the user shows it: from the Windows menu, or by its hot area.
    const auto window = [this](int32_t kind) -> QMdiSubWindow* {
        if (kind != PumpWindow) {
            Frame().ShowChildWindow(kind);
            return Sub(kind);
        }
        diagram::DiagramButtonHooks.ShowWindow(1);
        return DiagramChildWindow(1);
    };
    for (const Layout* layout : {&first, &second}) {
        for (const Spot& p : *layout) {
            QMdiSubWindow* w = window(p.kind);
            ASSERT_NE(w, nullptr) << p.kind;
            w->show();
            w->setGeometry(p.where);
            if (!p.open) w->close();
        }
        ASSERT_TRUE(SaveDocumentFile(Path(layout == &first ? "A.QEL" : "B.QEL"), false, false));
    }
    std::ofstream(Path("c.txt"), std::ios::binary) << "q = 3\r\n";

    auto* diagramForm = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
    ASSERT_NE(diagramForm, nullptr);
    struct Step {
        const char* file;
        const Layout* layout;  // none for a text file
    };
    const Step steps[] = {{"A.QEL", &first}, {"B.QEL", &second}, {"A.QEL", &first}, {"c.txt", nullptr},
                          {"B.QEL", &second}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        // The Diagram window as the user left it: shown, in edit mode.
        diagramForm->Show();
        if (!diagramForm->ToolBarShown()) diagramForm->ToggleToolBar();
        ASSERT_TRUE(diagramForm->Canvas()->EditHost()->ToolBar()->isVisibleTo(diagramForm));
        Frame().openDocument(Path(step.file));
        EXPECT_FALSE(diagramForm->ToolBarShown()) << "the last document's diagram is still in edit mode";
        EXPECT_FALSE(diagramForm->Canvas()->EditHost()->ToolBar()->isVisibleTo(diagramForm))
            << "the last document's diagram still shows its tool bar";
        if (!step.layout) {
            EXPECT_TRUE(diagramForm->isHidden()) << "the last document's diagram is still up";
            continue;
        }
        for (const Spot& p : *step.layout) {
            QMdiSubWindow* w = p.kind == PumpWindow ? DiagramChildWindow(1) : Sub(p.kind);
            EXPECT_EQ(w && !w->isHidden(), p.open) << p.kind;
        }
        // Closed ones shown now come up where this document keeps them (a table
        // fitted to its grid there).
        for (const Spot& p : *step.layout) {
            QMdiSubWindow* w = p.open ? (p.kind == PumpWindow ? DiagramChildWindow(1) : Sub(p.kind)) : window(p.kind);
            ASSERT_NE(w, nullptr) << p.kind;
            EXPECT_FALSE(w->isHidden()) << p.kind;
            if (p.open) EXPECT_EQ(w->geometry(), p.where) << p.kind;
            else EXPECT_EQ(w->geometry().topLeft(), p.where.topLeft()) << p.kind;
        }
    }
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
