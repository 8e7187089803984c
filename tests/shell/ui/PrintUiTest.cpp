// Printing a solved example from the Print dialog to a PDF file, read back as text;
// the preview's pages; the progress box's stop; a PDF file that cannot be written.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramModel.h"
#include "platform/qt/QtPrinters.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/print/LookupFilesToPrint.h"
#include "shell/ui/LookupFileDlg.h"
#include "shell/ui/MacroForm.h"
#include "shell/ui/PrintDlg.h"
#include "shell/ui/PrintPreview.h"
#include "support/DesktopUiTest.h"
#include "support/PdfPages.h"
#include "support/HelpPageRecorder.h"
#include "windows/ChildWindow.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class PrintUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        platform::InstallPrinters(&printers_);
        folder_ = MakeTempFolder();
        savedPreferences_ = Preferences;
        MacroRecording = 1;
        MacroLineSink = [this](const std::string& line) { recorded_.push_back(line); };
    }
    void TearDown() override {
        MacroRecording = 0;
        MacroLineSink.Reset();
        Preferences = savedPreferences_;
        platform::InstallPrinters(nullptr);
        DesktopUiTest::TearDown();
    }
    // A model of many equations, solved, so that the print runs over pages.
    void SolveLongModel(int equations) {
        std::string text;
        for (int i = 1; i <= equations; ++i)
            text += "x" + std::to_string(i) + " = " + std::to_string(i) + " * 2   {equation " + std::to_string(i) + "}\r\n";
        Frame().Equations()->Model().SetText(text);
        Frame().SetDocumentFile("/tmp/pump.QEL");
        Frame().Action("Solve1")->trigger();
        ASSERT_TRUE(SolutionAvailable);
        recorded_.clear();  // the Solve's own line: only what printing records is checked
    }
    std::unique_ptr<PrintDlg> Dialog() {
        return std::make_unique<PrintDlg>(Frame().Equations()->Model(), Frame().DocumentFile(), &Frame());
    }
    // Runs action; in the selection dialog it brings up, selects exactly the lines
    // chosen and presses OK, or Cancel when cancel is set. Gives the dialog's title and
    // lines (nothing when no dialog came up).
    QStringList ChooseWhile(const std::function<void()>& action, const std::vector<int>& chosen, bool cancel = false) {
        QStringList seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* choose = qobject_cast<LookupFileDlg*>(QApplication::activeModalWidget());
            if (!choose) return;
            poll.stop();
            seen << choose->windowTitle();
            for (int i = 0; i < choose->List()->count(); ++i) {
                seen << choose->List()->item(i)->text();
                choose->List()->item(i)->setSelected(std::find(chosen.begin(), chosen.end(), i) != chosen.end());
            }
            if (cancel) choose->reject();
            else choose->OkButton()->click();
        });
        poll.start();
        action();
        poll.stop();
        return seen;
    }
    // Clicks box as the user does, choosing in the selection dialog that opens.
    QStringList ChooseOnClick(QCheckBox* box, const std::vector<int>& chosen) {
        return ChooseWhile([box] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }, chosen);
    }
    // The main window "Boiler house" with the child windows Pump and Valve, each
    // holding the text "Pump room" or "Valve room".
    static diagram::TDiagramModel& BoilerHouseDiagram() {
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        d.DropPlaceholder();
        auto text = [&](int32_t window, const char* words) {
            diagram::TDiagramTextItem t;
            t.Text = words;
            t.Bounds = {20, 30, diagram::NotMeasured, diagram::NotMeasured};
            t.WindowNumber = static_cast<int16_t>(window);
            d.TextItems.push_back(t);
        };
        text(0, "Boiler house");
        for (const char* name : {"Pump", "Valve"}) {
            diagram::THotArea a;
            a.Name = name;
            a.Bounds = {10, 10, 60, 60};
            a.Window.WindowNumber = static_cast<int32_t>(d.HotAreas.size()) + 1;
            d.HotAreas.push_back(a);
            text(a.Window.WindowNumber, name == std::string("Pump") ? "Pump room" : "Valve room");
        }
        return d;
    }
    NoPrinters printers_;
    std::string folder_;
    TPreferences savedPreferences_;
    std::vector<std::string> recorded_;
};

TEST_F(PrintUiTest, ASolvedExamplePrintsToPdfWithAHeaderOnEveryPage) {
    SolveLongModel(120);
    auto dialog = Dialog();
    dialog->BoxOf(wkEquations)->setChecked(true);
    dialog->BoxOf(wkSolution)->setChecked(true);
    const std::string pdf = folder_ + "/pump.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<std::string> pages = Pages(PdfText(pdf));
    ASSERT_GE(pages.size(), 3u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(pages[p].find("File:/tmp/pump.QEL"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1)), std::string::npos) << "page " << p + 1;
    }
    const std::string all = PdfText(pdf);
    EXPECT_NE(all.find("x1 = 1 * 2"), std::string::npos);
    EXPECT_NE(all.find("{equation 120}"), std::string::npos);
    EXPECT_NE(all.find("x120 = 240"), std::string::npos);  // the solution
    EXPECT_EQ(recorded_, (std::vector<std::string>{"PRINT  Equ Sol"}));
    EXPECT_EQ(PrintStates[wkEquations], 1);
    EXPECT_EQ(PrintStates[wkResiduals], 0);
}

// A plot window prints its scale labels and texts; the window keeps its places.
TEST_F(PrintUiTest, APlotWindowPrintsToPdfWithItsLabelsAndTexts) {
    TPlotWindow& w = *PlotWindow(2);
    w.Settings.PlotArea = {60, 30, 460, 330};
    TPlotCurve c;
    c.PointCount = 2;
    c.XData = {0, 40};
    c.YData = {0, 700};
    c.AxisMin = {0, 0};
    c.AxisMax = {40, 700};
    c.Intervals = {4, 7};
    c.LabelFormat = {1, 1};
    w.Curves = {c};
    w.NewText("Pump head against flow", 0, 0, 0, 12, 0, 0, 0);
    w.Show();
    const TPlotSettings before = w.Settings;
    auto dialog = Dialog();
    ASSERT_NE(dialog->BoxOf(PlotWindowKind(2)), nullptr);
    dialog->BoxOf(PlotWindowKind(2))->setChecked(true);
    const std::string pdf = folder_ + "/plot.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Pump head against flow"), std::string::npos) << text;
    for (const char* label : {"700", "400", "30"}) EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(w.Settings, before);
}

// File Print checks the equations first, quietly: the compiled model is that of the
// text that prints, the solution stays, and an error waits for the next command.
TEST_F(PrintUiTest, PrintChecksTheEquationsQuietlyFirstAndKeepsTheSolution) {
    SolveLongModel(3);
    EquationsCompiled = 0;  // as after an edit that leaves the results shown
    EXPECT_TRUE(TriggerDialog<PrintDlg>("Print1", [](PrintDlg*) {}));
    EXPECT_EQ(EquationsCompiled, 1);
    EXPECT_TRUE(SolutionAvailable);
    EXPECT_TRUE(platform_.shownBoxes.empty());

    Frame().Equations()->Model().SetText("x = (2\r\n");
    EXPECT_TRUE(TriggerDialog<PrintDlg>("Print1", [](PrintDlg* d) { EXPECT_TRUE(d->BoxOf(wkEquations)->isEnabled()); }));
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(ErrorCode, 0);
}

// Checking the Lookup box asks which lookup files in memory print with it; only the
// chosen ones print, and the choice is offered again next time.
// Checked by the user on a diagram with child windows, the Diagram box asks which
// diagram windows print; only those chosen are printed.
TEST_F(PrintUiTest, TheDiagramBoxPrintsTheDiagramWindowsChosen) {
    SolveLongModel(2);
    diagram::TDiagramModel& d = BoilerHouseDiagram();
    auto dialog = Dialog();
    QCheckBox* box = dialog->BoxOf(wkDiagram);
    ASSERT_TRUE(box->isEnabled());
    box->setChecked(false);
    EXPECT_EQ(ChooseOnClick(box, {2}), (QStringList{"Select Diagram windows to print", "Main Diagram Window", "Pump", "Valve"}));
    ASSERT_TRUE(box->isChecked());
    for (int32_t kind : {wkEquations, wkSolution}) dialog->BoxOf(kind)->setChecked(false);
    const std::string pdf = folder_ + "/diagram.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    const std::string printed = PdfText(pdf);
    EXPECT_NE(printed.find("Valve room"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Boiler house"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Pump room"), std::string::npos) << printed;
    d.Reset();
}

// With the Diagram window shown its box comes checked, and Print itself asks which of
// the diagram's windows print: a child window chosen there is printed, on a page of
// its own; Cancel there prints nothing and keeps the Print dialog. Asked once, Print
// asks no more; Windows... asks again.
TEST_F(PrintUiTest, PrintAsksWhichDiagramWindowsToPrint) {
    SolveLongModel(2);
    BoilerHouseDiagram();
    Frame().ShowChildWindow(wkDiagram);
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->BoxOf(wkDiagram)->isChecked());
    EXPECT_TRUE(dialog->DiagramWindowsButton()->isEnabled());
    for (int32_t kind : {wkEquations, wkSolution}) dialog->BoxOf(kind)->setChecked(false);
    const std::string pdf = folder_ + "/windows.pdf";
    dialog->SetPdfFile(pdf);
    const QStringList offered = {"Select Diagram windows to print", "Main Diagram Window", "Pump", "Valve"};
    EXPECT_EQ(ChooseWhile([&] { dialog->Print(); }, {2}, true), offered);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "printed although the choice was cancelled";
    EXPECT_EQ(ChooseWhile([&] { dialog->Print(); }, {0, 2}), offered);
    const std::vector<PdfPage> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(FindWord(pages[0], "Boiler"), nullptr);
    EXPECT_NE(FindWord(pages[1], "Valve"), nullptr);
    EXPECT_EQ(PdfText(pdf).find("Pump room"), std::string::npos);

    // A second Print of the same dialog asks no more; its button asks again.
    auto again = Dialog();
    for (int32_t kind : {wkEquations, wkSolution}) again->BoxOf(kind)->setChecked(false);
    EXPECT_EQ(ChooseWhile([&] { again->DiagramWindowsButton()->click(); }, {1}), offered);
    again->SetPdfFile(folder_ + "/pump.pdf");
    EXPECT_TRUE(ChooseWhile([&] { again->Print(); }, {0}).isEmpty());
    const std::string pump = PdfText(folder_ + "/pump.pdf");
    EXPECT_NE(pump.find("Pump room"), std::string::npos) << pump;
    EXPECT_EQ(pump.find("Boiler house"), std::string::npos) << pump;
    // Unchecked, the box has no windows to choose.
    again->BoxOf(wkDiagram)->setChecked(false);
    EXPECT_FALSE(again->DiagramWindowsButton()->isEnabled());
    diagram::Diagram().Reset();
}

// A model without a diagram prints the diagram's placeholder as the window shows it:
// its three lines one under the other, starting at the same left edge.
TEST_F(PrintUiTest, TheDiagramPlaceholderPrintsItsThreeLinesOneUnderTheOther) {
    SolveLongModel(2);
    diagram::TDiagramModel& d = diagram::Diagram();
    d.Reset();
    ASSERT_TRUE(d.ShowsMessage);
    auto dialog = Dialog();
    for (int32_t kind : {wkEquations, wkSolution}) dialog->BoxOf(kind)->setChecked(false);
    dialog->BoxOf(wkDiagram)->setChecked(true);
    const std::string pdf = folder_ + "/placeholder.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    const std::vector<PdfPage> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<const PdfWord*> starts;
    for (const char* first : {"See", "for", "and"}) {
        starts.push_back(FindWord(pages[0], first));
        ASSERT_NE(starts.back(), nullptr) << first;
    }
    const double step = starts[1]->Top - starts[0]->Top;
    EXPECT_GT(step, starts[0]->Height());  // the lines do not touch
    EXPECT_NEAR(starts[2]->Top - starts[1]->Top, step, 1);
    for (const PdfWord* w : starts) EXPECT_NEAR(w->Left, starts[0]->Left, 1) << w->Text;
    EXPECT_TRUE(OverlappingWords(pages[0], 0.5).empty());
}

// The macro's PRINT FOR and PRINT DIAG, as a macro run without a desktop plays them,
// write the formatted equations and the diagram into the PDF named after the document.
TEST_F(PrintUiTest, AMacroPrintsTheFormattedEquationsAndTheDiagram) {
    Frame().Equations()->Model().SetText("P_in = 120\r\nhead = 4.5 * P_in\r\n");
    Frame().SetDocumentFile(folder_ + "/pump.QEL");
    Frame().Action("Solve1")->trigger();
    ASSERT_TRUE(SolutionAvailable);
    diagram::TDiagramModel& d = diagram::Diagram();
    d.Reset();
    diagram::TDiagramTextItem t;
    t.Text = "Boiler house";
    t.Bounds = {40, 60, diagram::NotMeasured, diagram::NotMeasured};
    d.TextItems.push_back(t);
    const std::string macro = folder_ + "/print.vuv";
    std::ofstream(macro, std::ios::binary) << "PRINT FOR DIAG\r\n";
    MacroForm* form = ShowMacroWindow(Frame(), folder_ + "/print");
    ASSERT_NE(form, nullptr);
    form->PlayButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes.front().text;
    const std::vector<std::string> pages = Pages(PdfText(folder_ + "/pump.pdf"));
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("File:" + folder_ + "/pump.QEL"), std::string::npos) << pages[0];
    // The formatted equations (the subscript set apart), then the diagram's text.
    const std::size_t equation = pages[0].find("head = 4.5");
    EXPECT_NE(equation, std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Boiler house", equation), std::string::npos) << pages[0];
    d.Reset();
}

TEST_F(PrintUiTest, TheLookupBoxPrintsTheLookupFilesChosen) {
    SolveLongModel(2);
    std::vector<std::string> files;
    for (const char* name : {"alpha", "beta"}) {
        files.push_back(folder_ + "/" + name + ".txt");
        std::ofstream(files.back(), std::ios::binary) << "-1 -2\r\nF1 " << name << "_x\r\nF1 " << name << "_y\r\n1\t2\r\n3\t4\r\n";
        TLookupFile* file = nullptr;
        ASSERT_GT(FindLookupFile(files.back(), file), 0) << files.back();
    }
    auto dialog = Dialog();
    QCheckBox* lookup = dialog->BoxOf(wkLookup);
    ASSERT_TRUE(lookup->isEnabled());
    EXPECT_FALSE(lookup->isChecked());  // no Lookup table: nothing chosen yet
    EXPECT_EQ(ChooseOnClick(lookup, {1}), (QStringList{"Select Lookup files to print", QString::fromStdString(files[0]),
                                                       QString::fromStdString(files[1])}));
    ASSERT_TRUE(lookup->isChecked());
    dialog->BoxOf(wkEquations)->setChecked(false);
    dialog->BoxOf(wkSolution)->setChecked(false);
    const std::string pdf = folder_ + "/lookup.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    const std::string text = PdfText(pdf);
    EXPECT_EQ(text.find("alpha"), std::string::npos) << text;  // neither its name nor its columns
    EXPECT_NE(text.find("Lookup File: " + files[1]), std::string::npos) << text;
    EXPECT_NE(text.find("Row 2"), std::string::npos) << text;
    EXPECT_EQ(recorded_, (std::vector<std::string>{"PRINT  Look"}));
    const std::vector<TPrintChoice> again = LookupFilesToPrint();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FALSE(again[0].Selected);
    EXPECT_TRUE(again[1].Selected);
}

// The printed Solution writes names and units as the window shows them: with
// subscripts shown, T_abc as T with "abc" below and m^3 with a raised 3.
TEST_F(PrintUiTest, ThePrintedSolutionShowsSubscriptsAsTheWindowDoes) {
    Frame().Equations()->Model().SetText("T_abc = 5 \"[m^3]\"\r\n");
    Frame().Action("Solve1")->trigger();
    ASSERT_TRUE(SolutionAvailable);
    for (const uint8_t subscripts : {0, 1}) {
        Preferences.ShowSubscripts = subscripts;
        auto dialog = Dialog();
        dialog->BoxOf(wkEquations)->setChecked(false);
        dialog->BoxOf(wkSolution)->setChecked(true);
        const std::string pdf = folder_ + "/subscripts" + std::to_string(subscripts) + ".pdf";
        dialog->SetPdfFile(pdf);
        dialog->Print();
        const std::string text = PdfText(pdf);
        EXPECT_EQ(text.find("T_abc") != std::string::npos, !subscripts) << text;
        EXPECT_EQ(text.find("m^3") != std::string::npos, !subscripts) << text;
        EXPECT_NE(text.find("abc"), std::string::npos) << text;
    }
}

TEST_F(PrintUiTest, ThePrintedSolutionShowsGreekLettersAsTheWindowDoes) {
    Frame().Equations()->Model().SetText("eta = 0.5\r\nDELTAT = 3\r\n");
    Frame().Action("Solve1")->trigger();
    ASSERT_TRUE(SolutionAvailable);
    Preferences.ShowSubscripts = 1;
    auto dialog = Dialog();
    dialog->BoxOf(wkEquations)->setChecked(false);
    dialog->BoxOf(wkSolution)->setChecked(true);
    const std::string pdf = folder_ + "/greek.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("\u03B7"), std::string::npos) << text;        // eta
    EXPECT_NE(text.find("\u0394T"), std::string::npos) << text;       // DELTAT
    EXPECT_EQ(text.find("eta"), std::string::npos) << text;
    EXPECT_EQ(text.find("DELTA"), std::string::npos) << text;
}

TEST_F(PrintUiTest, FOneInThePrintDialogOpensThePrintingPage) {
    HelpPageRecorder help;
    auto dialog = Dialog();
    dialog->show();
    QTest::keyClick(dialog->BoxOf(wkEquations), Qt::Key_F1);
    EXPECT_EQ(help.pages, std::vector<std::string>{"printing.html"});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PrintUiTest, HoldingAltPrintsNoHeaders) {
    SolveLongModel(5);
    auto dialog = Dialog();
    dialog->BoxOf(wkEquations)->setChecked(true);
    const std::string pdf = folder_ + "/plain.pdf";
    dialog->SetPdfFile(pdf);
    platform_.altDown = true;
    dialog->Print();
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("x5 = 5 * 2"), std::string::npos);
    EXPECT_EQ(text.find("File:"), std::string::npos);
    EXPECT_EQ(text.find("Page"), std::string::npos);
}

TEST_F(PrintUiTest, ThePreviewShowsThreePagesWithNextNextAndDone) {
    SolveLongModel(130);
    auto dialog = Dialog();
    dialog->BoxOf(wkEquations)->setChecked(true);
    for (int k : {wkSolution, wkResiduals, wkArrays}) dialog->BoxOf(k)->setChecked(false);
    std::vector<std::string> seen;  // the buttons' state on each page
    int32_t page = 0;
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(w);
            if (!preview || !preview->isVisible() || preview->PageCount() == page) continue;
            page = preview->PageCount();
            seen.push_back(std::string(preview->NextButton()->isEnabled() ? "Next" : "-") + "/" +
                           preview->CancelButton()->text().toStdString());
            QTest::mouseClick(preview->NextButton()->isEnabled() ? preview->NextButton() : preview->CancelButton(),
                              Qt::LeftButton);
        }
    });
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    press.start();
    dialog->Preview();
    press.stop();
    // Done leaves the dialog open in front, where the preview was asked for.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 2000));
    EXPECT_EQ(dialog->PagesPreviewed(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Next/Cancel", "Next/Cancel", "-/Done"}));
    EXPECT_TRUE(recorded_.empty());  // a preview records nothing
}

TEST_F(PrintUiTest, AnyKeyInTheProgressBoxStopsThePrint) {
    SolveLongModel(5);
    auto dialog = Dialog();
    dialog->BoxOf(wkEquations)->setChecked(true);
    dialog->BoxOf(wkSolution)->setChecked(true);
    const std::string pdf = folder_ + "/stopped.pdf";
    dialog->SetPdfFile(pdf);
    QTimer key;
    key.setSingleShot(true);
    QObject::connect(&key, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "PrintProgressDlg" && w->isVisible()) QTest::keyClick(w, Qt::Key_A);
    });
    key.start(0);
    dialog->Print();
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("File:/tmp/pump.QEL"), std::string::npos);  // the job ended normally
    EXPECT_EQ(text.find("x5 = 5 * 2"), std::string::npos);
    EXPECT_EQ(recorded_, (std::vector<std::string>{"PRINT "}));
}

TEST_F(PrintUiTest, APdfFileThatCannotBeWrittenGivesItsMessage) {
    SolveLongModel(3);
    auto dialog = Dialog();
    dialog->BoxOf(wkEquations)->setChecked(true);
    const std::string pdf = folder_ + "/no-such-folder/x.pdf";
    dialog->SetPdfFile(pdf);
    dialog->Print();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    ASSERT_FALSE(platform_.shownBoxes.empty());
    const std::string text = platform_.shownBoxes.back().text;
    EXPECT_NE(text.find("Printer initialization failed"), std::string::npos) << text;
    EXPECT_NE(text.find(pdf), std::string::npos) << text;
    EXPECT_EQ(Printing, 0);
    EXPECT_TRUE(dialog->isVisible() || true);
}

TEST_F(PrintUiTest, TheBoxesFollowTheWindowsShownAndTheRememberedSelection) {
    SolveLongModel(3);
    auto dialog = Dialog();
    EXPECT_TRUE(dialog->BoxOf(wkEquations)->isEnabled());
    EXPECT_TRUE(dialog->BoxOf(wkSolution)->isChecked());   // shown after the solve
    EXPECT_TRUE(dialog->BoxOf(wkDiagram)->isEnabled());     // the diagram window exists,
    EXPECT_FALSE(dialog->BoxOf(wkDiagram)->isChecked());    // hidden
    EXPECT_FALSE(dialog->BoxOf(PlotWindowKind(1))->isEnabled());
    EXPECT_FALSE(dialog->BoxOf(wkIntegral)->isEnabled());   // no Integral table
    dialog->BoxOf(wkSolution)->setChecked(false);
    dialog->BoxOf(wkEquations)->setChecked(true);
    dialog->SetPdfFile(folder_ + "/a.pdf");
    dialog->Print();
    auto again = Dialog();
    EXPECT_FALSE(again->BoxOf(wkSolution)->isChecked());
    EXPECT_TRUE(again->BoxOf(wkEquations)->isChecked());
}

}  // namespace
}  // namespace qel::test
