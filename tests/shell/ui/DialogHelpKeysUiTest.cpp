// F1 in every dialog of the program opens its help page, or the contents for the few
// that have no page of their own (a progress box, the About box): each dialog made as
// its command makes it, shown, and F1 pressed in the control that has the focus. The
// list is checked against the dialog classes in the sources, so a new dialog without
// its line fails here. Every item of the main window's menus names a help topic whose
// page and section are installed, and F1 on a highlighted item opens it. And Function
// Information's Help for MAGNITUDE opens the page of the functions, not the Print
// dialog's page.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include "core/base/ShellServices.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/units/ui/ConvertInfoDlg.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/ui/DiagTextDlg.h"
#include "diagram/ui/DiagramButtonDlgs.h"
#include "diagram/view/ButtonDialogModels.h"
#include "plots/model/PlotDataChoiceDialogModel.h"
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
#include "shell/distributable/ui/StandAloneDlg.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/CompilingBox.h"
#include "shell/ui/DVarInfoDlg.h"
#include "shell/ui/DesktopMacroHost.h"
#include "shell/ui/FunctionInfoCommand.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/LookupFileDlg.h"
#include "shell/ui/PreferencesDlg.h"
#include "shell/ui/PrintDlg.h"
#include "shell/ui/PrintPreview.h"
#include "shell/ui/PrintProgress.h"
#include "shell/ui/SaveAppendDlg.h"
#include "shell/ui/IndexDlg.h"
#include "shell/ui/StopCritDlg.h"
#include "shell/ui/UnitSysDlg.h"
#include "solver/ui/MinMaxDlg.h"
#include "solver/ui/CalculationProgressDlg.h"
#include "solver/ui/UncertaintyDlgs.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "support/HelpPlaces.h"
#include "tables/OpenTables.h"
#include "tables/ui/AlterValuesDlg.h"
#include "tables/ui/CurveFitDlg.h"
#include "tables/ui/FormatTableDlg.h"
#include "tables/ui/InsertDeleteDlg.h"
#include "tables/ui/LinearRegressionDlg.h"
#include "tables/ui/NewLookupDlg.h"
#include "tables/ui/NewTableDlg.h"
#include "tables/ui/SolveTableDlg.h"
#include "tables/ui/TableChgDlg.h"
#include "windows/FunctionInfo.h"
#include "windows/ui/ConstantDlg.h"
#include "windows/ui/FormatSolnDlg.h"
#include "windows/ui/FuncInfoDlg.h"
#include "windows/ui/InsertArrayDlg.h"
#include "windows/ui/SearchDialogs.h"
#include "windows/ui/VarInfoDlg.h"

namespace qel::test {
namespace {

// One row of the table that drives the first test. The dialog is held as a factory, not an object,
// so that building the table constructs no dialog and each one comes to life only when its turn
// comes, under its own page recorder.
struct DialogCase {
    // Spelled exactly as in the class declaration, because it is compared with the names that
    // DialogClassesInSources reads from the headers.
    const char* name;  // the dialog's class
    std::function<std::unique_ptr<QDialog>()> make;
    // Compared as a whole string, section included: "units.html" would not match
    // "units.html#unit-system".
    const char* page;  // the help page F1 opens
};

// Several dialogs can only be made on something that exists, such as a parametric table, a plot
// window or a hot area. The fixture sets these up before each test, mostly by running a macro.
class DialogHelpKeysUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        folder_ = MakeTempFolder();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the macro opens it. Binary mode keeps each \r\n as written on every
        // platform.
        std::ofstream(folder_ + "/square.txt", std::ios::binary) << "x = 2*y\r\nz = y*y\r\n";
        // The order of the commands matters: the table needs the variables of the opened
        // equations, and the plot needs the solved columns. With Y starting at 1 in steps of 1,
        // the three runs have Y = 1, 2, 3, so X = 2, 4, 6 and Z = 1, 4, 9.
        std::ofstream(folder_ + "/MAKE.VUV", std::ios::binary)
            << "OPEN " << folder_ << "/square.txt\r\nNEWTABLE 3 Y X Z\r\nALTERVAL Y FIRST=1 INC=1\r\nSOLVETABLE\r\n"
            << "NEWLOOK ROWS 2 COLS 2\r\nNEWPLOT TABLE PAR X Y Y X\r\n";
        DesktopMacroHost host(Frame());
        MacroDocumentFiles documents(Frame());
        // The host receives a pointer, so the documents object has to stay alive for as long as
        // RunMacro uses it.
        host.SetDocuments(&documents);
        TMacroRequest request;
        request.name = folder_ + "/MAKE.VUV";
        request.logPath = folder_ + "/make.log";
        // A fatal failure here leaves SetUp and makes gtest skip the test body. Neither the code
        // below nor the tests then dereference a plot window or table that the macro did not make.
        ASSERT_FALSE(RunMacro(host, request).stopped);
        diagram::THotArea pump;
        pump.Name = "Pump";
        pump.Bounds = {10, 10, 80, 60};
        pump.Window.WindowNumber = 1;
        // ModifyHotAreaDlg is made on the diagram in the first test, so the diagram must hold an
        // area by then.
        diagram::Diagram().HotAreas.push_back(pump);
        TPlotTextItem text;
        text.Text = "y vs x";
        // Relies on the macro's NEWPLOT having made plot window 1. The text is there for
        // PlotTextDlg, which is made on this same window.
        PlotWindow(1)->Texts.push_back(text);
    }
    void TearDown() override {
        // The diagram is reached through a global function and outlives the fixture, so it is
        // emptied here to keep the Pump area from being carried into the next test.
        diagram::Diagram().Reset();
        DesktopUiTest::TearDown();
    }
    std::string folder_;
};

// Makes a D and hands it back as a QDialog, whose virtual destructor lets the base pointer delete
// it properly. Arguments are forwarded, so an lvalue such as caption or plot reaches the
// constructor as a reference to the caller's object, not to a copy.
template <class D, class... A>
std::unique_ptr<QDialog> Make(A&&... args) {
    return std::make_unique<D>(std::forward<A>(args)...);
}

// The names of the classes in the program's sources that derive from QDialog.
std::set<std::string> DialogClassesInSources() {
    // The source root is taken to be two levels above the test data folder. If one of the folders
    // below is not there, the directory iterator throws and the test fails instead of passing on
    // an empty list.
    const std::filesystem::path root = std::filesystem::path(TestDataFolder()) / ".." / "..";
    // Matches a direct public base written right after the class name; \s also accepts a line
    // break there. "class ADlg : public QDialog {" gives ADlg, while a forward declaration "class
    // ADlg;" gives nothing, and the closing \b rejects longer names such as QDialogButtonBox.
    const std::regex declared(R"(class\s+(\w+)\s*:\s*public\s+QDialog\b)");
    std::set<std::string> names;
    // Only these folders are searched, so a new source folder that holds dialogs has to be added
    // here for its classes to be checked.
    for (const char* folder : {"core", "solver", "properties", "shell", "windows", "tables", "plots", "diagram", "platform"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterator keeps iterators into the text it searches, so the text needs a
            // named string that lives through the loop; a temporary from str() would be gone.
            const std::string s = text.str();
            // Group 1 is the bare class name. The set keeps one entry however often a name is met.
            for (std::sregex_iterator it(s.begin(), s.end(), declared), end; it != end; ++it) names.insert((*it)[1]);
        }
    }
    return names;
}

TEST_F(DialogHelpKeysUiTest, FOneInEveryDialogOpensItsPage) {
    // Static storage lets the factories below use these variables without capturing them, and
    // keeps them alive longer than any dialog made on them.
    static std::string caption = "Calculate", file, helpCaption = "Help";
    static int16_t action = 0;
    static bool bitmap = true, skip = false;
    static diagram::TPlotButtonDialogModel plotButton;
    static diagram::TLinkButtonDialogModel linkButton;
    // This and the plot window are dereferenced at once, which is sound only because SetUp stops
    // the test when the macro fails.
    TTableForm& parametric = *TableFormOf(ParametricTableKind);
    TPlotWindow& plot = *PlotWindow(1);
    // A new dialog class needs a row here with its name, a factory and its page. The page is
    // index.html, the contents, when the dialog has none of its own.
    const std::vector<DialogCase> cases = {
        {"TConvertInfoDlg", [] { return Make<TConvertInfoDlg>(); }, "units.html#conversion-info"},
        {"DiagTextDlg", [] { return Make<DiagTextDlg>(diagram::Diagram(), 0, -1, -1, 500, 400); },
         "diagram.html#editing"},
        {"CalcButtonDlg", [] { return Make<CalcButtonDlg>(caption, action, bitmap, skip); },
         "diagram.html#editing"},
        {"HelpButtonInfoDlg", [] { return Make<HelpButtonInfoDlg>(helpCaption, file, bitmap); }, "diagram.html#editing"},
        {"ModifyHotAreaDlg", [] { return Make<ModifyHotAreaDlg>(diagram::Diagram(), 1); }, "diagram.html#editing"},
        {"DiagLinkButtonDlg", [] { return Make<DiagLinkButtonDlg>(linkButton); }, "diagram.html#editing"},
        {"DiagPlotButtonDlg", [] { return Make<DiagPlotButtonDlg>(plotButton); }, "diagram.html#editing"},
        {"AllignDlg", [] { return Make<AllignDlg>(2); }, "plot-window.html#editing"},
        {"ContourSetupDlg", [] { return Make<ContourSetupDlg>(2); }, "plots-menu.html#new-plot"},
        {"PlotTextDlg", [&plot] { return Make<PlotTextDlg>(plot, 0, -1); }, "plot-window.html#editing"},
        {"ModifyAxisDlg", [&plot] { return Make<ModifyAxisDlg>(plot, 1); }, "plots-menu.html#overlay"},
        {"ModifyPlotDlg", [&plot] { return Make<ModifyPlotDlg>(plot, 96); }, "plots-menu.html#overlay"},
        {"PlotDataChoiceDlg", [] { return Make<PlotDataChoiceDlg>(TPlotDataChoiceDialogModel(1, 1, 3, 0, 2, 1)); },
         "plot-window.html#editing"},
        {"DeletePlotDlg", [] { return Make<DeletePlotDlg>(); }, "plots-menu.html#overlay"},
        {"SelectPlotDlg", [] { return Make<SelectPlotDlg>(); }, "plots-menu.html#overlay"},
        {"PlotBoxDlg", [&plot] { return Make<PlotBoxDlg>(plot); }, "plot-window.html#editing"},
        {"PlotLineDlg", [&plot] { return Make<PlotLineDlg>(plot); }, "plot-window.html#editing"},
        {"PlotSetupDlg", [] { return Make<PlotSetupDlg>(2, false, false); }, "plots-menu.html#new-plot"},
        {"PropPlotDlg", [] { return Make<PropPlotDlg>(); }, "plots-menu.html#property-plot"},
        {"StandAloneDlg", [] { return Make<StandAloneDlg>(std::string()); }, "distributable.html"},
        {"StdAloneMsgDlg", [] { return Make<StdAloneMsgDlg>(std::vector<std::string>{"A.QEL"}); }, "distributable.html"},
        {"AboutBox", [] { return Make<AboutBox>(); }, "index.html"},
        {"CompilingBox", [] { return Make<CompilingBox>(); }, "index.html"},
        {"DVarInfoDlg", [] { return Make<DVarInfoDlg>(); }, "variable-info.html#default-info"},
        {"HelpWindow", [] { return Make<HelpWindow>(HelpWindowContent{}); }, "index.html"},
        {"LookupFileDlg", [] { return Make<LookupFileDlg>(); }, "printing.html#more"},
        {"PreferencesDlg", [] { return Make<PreferencesDlg>(); }, "preferences.html#options"},
        {"PrintDlg", [] { return Make<PrintDlg>(EquationWindow(), std::string()); }, "printing.html"},
        {"PrintSetupDlg", [] { return Make<PrintSetupDlg>(); }, "printing.html"},
        {"PrintPreviewWindow", [] { return Make<PrintPreviewWindow>(); }, "printing.html"},
        {"PrintProgressBox", [] { return Make<PrintProgressBox>(); }, "index.html"},
        {"SaveAppendDlg", [] { return Make<SaveAppendDlg>(); }, "files.html#saving"},
        {"IndexDlg", [] { return Make<IndexDlg>(std::string(), 1, std::string("Chapter 1")); },
         "textbooks.html"},
        {"StopCritDlg", [] { return Make<StopCritDlg>(); }, "solve.html#tolerances"},
        {"UnitSysDlg", [] { return Make<UnitSysDlg>(); }, "units.html#unit-system"},
        {"MinMaxDlg", [] { return Make<MinMaxDlg>(false); }, "solve.html#minmax-stop"},
        {"CalculationProgressDlg", [] { return Make<CalculationProgressDlg>(); }, "index.html"},
        {"UncertDlg", [] { return Make<UncertDlg>(); }, "solve.html"},
        {"MeasuredUncertaintiesDlg", [] { return Make<MeasuredUncertaintiesDlg>(); }, "solve.html"},
        {"AlterValuesDlg", [&parametric] { return Make<AlterValuesDlg>(parametric); }, "tables.html"},
        {"CurveFitDlg", [] { return Make<CurveFitDlg>(TCurveFitSource{}); }, "curve-fit.html"},
        {"CFGuessDlg", [] { return Make<CFGuessDlg>(nullptr); }, "curve-fit.html"},
        {"CFStatsDlg",
         [] { return Make<CFStatsDlg>(std::vector<std::string>{}, std::vector<TStatsRow>{}, nullptr); },
         "curve-fit.html"},
        {"FormatTableDlg", [&parametric] { return Make<FormatTableDlg>(parametric, 1, TGridRect{}); },
         "tables.html#column"},
        {"InsertDeleteDlg", [] { return Make<InsertDeleteDlg>(TReshapeItems::ParametricRuns); }, "tables.html"},
        {"LinearRegressionDlg", [] { return Make<LinearRegressionDlg>(); }, "curve-fit.html"},
        {"NewLookupDlg", [] { return Make<NewLookupDlg>(); }, "tables.html"},
        {"NewTableDlg", [] { return Make<NewTableDlg>(uint8_t{0}); }, "tables.html"},
        {"SolveTableDlg", [] { return Make<SolveTableDlg>(false); }, "tables.html#solve-table"},
        {"TableChgDlg", [&parametric] { return Make<TableChgDlg>(parametric, 1, TGridRect{}, false); },
         "tables.html#column"},
        {"ConstantDlg", [] { return Make<ConstantDlg>(EquationWindow()); }, "constants.html"},
        {"NewConstDlg", [] { return Make<NewConstDlg>(); }, "constants.html"},
        {"FormatSolnDlg", [] { return Make<FormatSolnDlg>(0, FindVariable("x")); }, "solution.html"},
        {"FuncInfoDlg",
         [] {
             // Both callbacks do nothing, since only F1 is pressed here. The dialog's own Help
             // button is tried in the last test.
             return Make<FuncInfoDlg>(FunctionInfoState(), [](const FunctionHelpRequest&) {},
                                             [](const std::string&) {});
         },
         "function-info.html"},
        {"InsertArrayDlg", [] { return Make<InsertArrayDlg>(EquationWindow(), 400); }, "edit-menu.html"},
        {"FindDialog", [] { return Make<FindDialog>(); }, "search-menu.html"},
        {"ReplaceDialog", [] { return Make<ReplaceDialog>(); }, "search-menu.html"},
        {"VarInfoDlg", [] { return Make<VarInfoDlg>(); }, "variable-info.html"},
    };
    std::set<std::string> listed;
    for (const DialogCase& c : cases) listed.insert(c.name);
    // The check runs one way: each class found in the headers must be listed, but a listed name
    // not found there is not reported. EXPECT lets one run name all the missing classes.
    for (const std::string& name : DialogClassesInSources()) EXPECT_TRUE(listed.count(name)) << name << " is not listed";

    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each dialog starts with no pages, so the count below belongs to this
        // dialog alone. Being declared before the dialog, it is also destroyed after it.
        HelpPageRecorder recorder;
        std::unique_ptr<QDialog> dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        // Lets the events caused by show() be handled, so that the focus has settled before it is
        // asked for.
        QApplication::processEvents();
        // The dialog's own focusWidget() names the child that would get the focus even when the
        // window is not the active one, as can happen in a test run. A dialog with no such child
        // gets the key itself.
        QWidget* focused = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
        QTest::keyClick(focused, Qt::Key_F1);
        // Exactly one page: none means F1 was not answered, two that it was answered twice. It has
        // to be fatal because front() on an empty list is undefined.
        ASSERT_EQ(recorder.pages.size(), 1u);
        EXPECT_EQ(recorder.pages.front(), c.page);
        // The comparison above only proves that the two strings agree; this one proves that the
        // place is really there to be opened.
        EXPECT_TRUE(HelpPlaceInstalled(c.page)) << c.page;
        dialog->hide();
    }
}

// Every menu of the menu bar, every submenu and every item in them, as the program
// builds them: each names a topic, and the topic's place is installed.
void ExpectTopicsInMenu(const QMenu& menu, int& items) {
    // Used only in failure messages. A submenu's path starts again at its own name, not at the top
    // menu's.
    const std::string path = menu.objectName().toStdString();
    // The menu needs a topic of its own, because F1 pressed with no item highlighted opens that
    // one.
    EXPECT_NE(HelpTopicOf(&menu), HelpTopic::None) << path;
    for (const QAction* a : menu.actions()) {
        // Separators are actions too, but they cannot be chosen and need no topic.
        if (a->isSeparator()) continue;
        // An entry that opens a submenu counts as an item itself, and the submenu's items are then
        // added to the same counter.
        ++items;
        const std::string item = path + "/" + a->objectName().toStdString();
        const HelpTopic topic = HelpTopicOf(a);
        EXPECT_NE(topic, HelpTopic::None) << item << " names no help topic";
        EXPECT_TRUE(HelpPlaceInstalled(HelpTopicPage(topic))) << item << ": " << HelpTopicPage(topic);
        if (a->menu()) ExpectTopicsInMenu(*a->menu(), items);
    }
}

TEST_F(DialogHelpKeysUiTest, EveryMenuItemNamesAnInstalledHelpPlace) {
    Frame().RefreshCommandState();
    int items = 0;
    for (const QAction* top : Frame().menuBar()->actions()) {
        // Each entry of the menu bar must open a menu; the pointer is dereferenced on the next
        // line.
        ASSERT_NE(top->menu(), nullptr);
        ExpectTopicsInMenu(*top->menu(), items);
    }
    // Without a lower bound the walk would also pass on empty menus, since it would then have
    // nothing to check.
    EXPECT_GT(items, 90);
    // F1 on a highlighted item closes the menus and opens the item's place; on a
    // menu with no item highlighted, the menu's own.
    struct Case {
        const char* menu;
        const char* item;
        const char* page;
    };
    // Menus and items are given by object name, not by caption. An empty item stands for a menu
    // with nothing highlighted, so Calculate1 must open its own page.
    const Case cases[] = {{"File1", "Save1", "files.html#saving"},
                          {"Options1", "StopCriteria1", "solve.html#tolerances"},
                          {"NewPlotWindow1", "ContourPlot1", "plots-menu.html#new-plot"},
                          {"Calculate1", "", "solve.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        HelpPageRecorder recorder;
        // findChild searches the whole tree below the menu bar, so it also reaches nested menus.
        auto* menu = Frame().menuBar()->findChild<QMenu*>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        // popup() returns at once, where exec() would block the test until the menu closed.
        menu->popup(QPoint(10, 10));
        QApplication::processEvents();
        // Highlights the item without triggering it, so the command itself does not run.
        if (*c.item) menu->setActiveAction(Frame().Action(c.item));
        QTest::keyClick(menu, Qt::Key_F1);
        // Comparing the whole list checks both the page and that it was opened just once.
        EXPECT_EQ(recorder.pages, std::vector<std::string>{c.page});
        // An open popup keeps hold of the mouse and keyboard, so F1 has to close it for the help
        // page to be usable.
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(DialogHelpKeysUiTest, HelpForMagnitudeOpensThePageOfTheFunctionsNotOfPrinting) {
    HelpPageRecorder recorder;
    // This state is shared with the FuncInfoDlg made in the first test, so it is reset for the
    // dialog to start the same way whichever tests ran before.
    FunctionInfoState().Reset();
    // The dialog opens no help itself here: it passes a request to the first callback, which calls
    // ShowFunctionHelp. This test therefore covers the way from the button to the page.
    FuncInfoDlg dialog(
        FunctionInfoState(), [this](const FunctionHelpRequest& r) { ShowFunctionHelp(r, &Frame()); },
        [](const std::string&) {});
    dialog.show();
    // An exact match leaves out names that merely contain MAGNITUDE. The size check below also
    // guards front().
    const QList<QListWidgetItem*> found = dialog.Functions()->findItems(QStringLiteral("MAGNITUDE"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // The function has to be current before the click, because the button asks for help on the
    // chosen one.
    dialog.Functions()->setCurrentItem(found.front());
    // click() runs the connected slots before it returns, so the recorded pages can be compared
    // straight away.
    dialog.FunctionInfoButton()->click();
    EXPECT_EQ(recorder.pages, std::vector<std::string>{"builtin-functions.html#magnitude"});
}

}  // namespace
}  // namespace qel::test
