// The macro lines PRINT and PRINTSETUP against a stand-in for the system's printers:
// without a printer the job goes to a PDF named after the document, written as a
// save writes (what is no file, or may not be written, is refused before anything
// prints), and its name is logged; PRINTSETUP picks the printer by name, the
// orientation and the copies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "platform/FileMarks.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramModel.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/macros/MacroHost.h"
#include "shell/macros/MacroRun.h"
#include "shell/macros/MacroText.h"
#include "shell/print/MacroPrint.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"
#include "support/StandInPrinters.h"
#include "windows/print/PrintTarget.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

using test::StandInPrinters;

class FixedDocument : public MacroDocuments {
public:
    bool Open(const std::string&) override { return true; }
    bool Save(const std::string&) override { return true; }
    bool Merge(const std::string&, int32_t) override { return true; }
    bool New() override { return true; }
    bool LoadLibrary(const std::string&) override { return true; }
    std::string DocumentFile() override { return file; }
    std::string file;
};

class MacroPrintTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        platform::InstallPrinters(&printers_);
        host_ = std::make_unique<MacroHost>(editor_);
        host_->SetDocuments(&document_);
        folder_ = test::MakeTempFolder();
        document_.file = folder_ + "/pump.QEL";
        log_ = folder_ + "/print.log";
    }
    void TearDown() override {
        platform::InstallPrinters(nullptr);
        host_.reset();
        SolvedTextTest::TearDown();
    }
    std::string Run(const std::string& line, bool* problems = nullptr) {
        {
            TMacroRun run(*host_, false, "batch.vuv");
            EXPECT_TRUE(run.OpenLog(log_));
            MacroPrintCommand(run, MacroUpper(line));
            if (problems) *problems = run.problemsLogged;
        }
        std::ifstream in(log_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A Lookup table of x 1, 2, 3 and y 10, 20, 30, and a line of it in plot window 2
    // drawn before y changed (its points all 0); the model x = 1 solved.
    TPlotCurve LineDrawnBeforeTheTableChanged() {
        Solve("x = 1");
        CreatePlotWindows(Preferences);
        TTableForm* table = KeepTableForm(CreateLookupTable(3, 2));
        for (int32_t r = 1; r <= 3; ++r) {
            table->SetmyCell(LookupTableKind, r, 1, r, 1);
            table->SetmyCell(LookupTableKind, r, 2, 10 * r, 1);
        }
        TPlotCurve c;
        c.PointCount = 3;
        c.XData = {1, 2, 3};
        c.YData = {0, 0, 0};
        c.AxisMax = {3, 30};
        c.TableKind = LookupTableKind;
        c.Source = {1, 2};
        c.FirstRow = 1;
        c.LastRow = 3;
        return c;
    }
    std::string PrintedText() const {
        std::string all;
        for (const test::PrintedText& t : printers_.texts) all += t.Text + "\n";
        return all;
    }
    StandInPrinters printers_;
    FixedDocument document_;
    std::unique_ptr<MacroHost> host_;
    std::string folder_;
    std::string log_;
};

TEST_F(MacroPrintTest, WithoutAPrinterTheJobGoesToAPdfNamedAfterTheDocument) {
    Solve("x + y = 10\r\nx - y = 2");
    ASSERT_EQ(ErrorCode, 0);
    const std::string log = Run("PRINT EQU SOL");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    const std::string pdf = folder_ + "/pump.pdf";
    ASSERT_EQ(printers_.opened, (std::vector<std::string>{pdf}));
    EXPECT_EQ(log, "Printing  EQU SOL  to " + pdf + "\r\n");
    const std::string printed = PrintedText();
    EXPECT_NE(printed.find("File:" + folder_ + "/pump.QEL"), std::string::npos);
    EXPECT_NE(printed.find("x - y = 2"), std::string::npos);
    EXPECT_NE(printed.find("y\n = 4 "), std::string::npos);  // the solution: name, then its value
    EXPECT_TRUE(printers_.ended);
    // The file holds the pages the device made, and nothing is left beside it.
    EXPECT_EQ(test::ReadFileText(pdf), "%PDF stand-in\n" + printed);
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

// A model kept in a file ending in .pdf never has its pages printed over it: they go
// to name_printed.pdf, and the log says why.
TEST_F(MacroPrintTest, AModelNamedLikeAPdfIsNeverPrintedOver) {
    Solve("x + y = 10\r\nx - y = 2");
    for (const char* model : {"model.pdf", "model.PDF", "notes.v2.Pdf"}) {
        SCOPED_TRACE(model);
        document_.file = folder_ + "/" + model;
        std::ofstream(document_.file, std::ios::binary) << "x + y = 10\r\nx - y = 2\r\n";
        printers_.opened.clear();
        const std::string log = Run("PRINT EQU SOL");
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        const std::string stem = document_.file.substr(0, document_.file.rfind('.'));
        ASSERT_EQ(printers_.opened, (std::vector<std::string>{stem + "_printed.pdf"}));
        EXPECT_EQ(log, "Printing  EQU SOL  to " + stem + "_printed.pdf (" + document_.file + " is the model itself)\r\n");
        EXPECT_EQ(test::ReadFileText(document_.file), "x + y = 10\r\nx - y = 2\r\n");
    }
    EXPECT_EQ(PdfFileForDocument(folder_ + "/pdf.d/pump.QEL"), folder_ + "/pdf.d/pump.pdf");
    EXPECT_EQ(PdfFileForDocument("pdf"), "pdf.pdf");
}

// The name of its own that a print of a model named .pdf takes never holds a file of
// the user's: name_printed.pdf of the user's sends the pages to name_printed2.pdf, and
// when every such name is the user's the print is refused with every file as it was.
// Pages a print marked as its own are printed over again (where the folder keeps marks).
TEST_F(MacroPrintTest, ThePagesOfAModelNamedLikeAPdfNeverTakeAFileOfTheUsers) {
    Solve("x + y = 10\r\nx - y = 2");
    document_.file = folder_ + "/calc.pdf";
    std::ofstream(document_.file, std::ios::binary) << "x + y = 10\r\nx - y = 2\r\n";
    const std::string mine = "USER PDF\n";
    const auto name = [&](int k) { return folder_ + "/calc_printed" + (k > 1 ? std::to_string(k) : "") + ".pdf"; };
    for (int taken = 1; taken <= 9; ++taken) {
        SCOPED_TRACE(taken);
        std::ofstream(name(taken), std::ios::binary) << mine;
        printers_.opened.clear();
        ErrorCode = 0;
        Run("PRINT EQU");
        if (taken < 9) {
            EXPECT_EQ(ErrorCode, 0) << MessageText;
            EXPECT_EQ(printers_.opened, (std::vector<std::string>{name(taken + 1)}));
        } else {
            EXPECT_EQ(ErrorCode, ErrKeptFileNotWritten);
            EXPECT_TRUE(printers_.opened.empty());
        }
        for (int k = 1; k <= taken; ++k) EXPECT_EQ(test::ReadFileText(name(k)), mine) << k;
    }
    if (!platform::FolderKeepsMarks(folder_)) GTEST_SKIP() << "the folder keeps no file marks";
    MarkPrintedPages(name(1));
    printers_.opened.clear();
    ErrorCode = 0;
    Run("PRINT EQU");
    EXPECT_EQ(printers_.opened, (std::vector<std::string>{name(1)}));
}

// name.pdf that is the model's own file (a link to it, or a hard link) is never
// printed through: the pages go to name_printed.pdf. A name.pdf of its own is the
// target as ever.
TEST_F(MacroPrintTest, APdfNameThatReachesTheModelIsNeverPrintedThrough) {
    Solve("x + y = 10\r\nx - y = 2");
    const std::string model = folder_ + "/m.txt", pdf = folder_ + "/m.pdf", text = "x + y = 10\r\nx - y = 2\r\n";
    const struct {
        const char* name;
        std::function<void()> make;
        bool over;
    } cases[] = {
        {"link", [&] { std::filesystem::create_symlink(model, pdf); }, true},
        {"relative link", [&] { std::filesystem::create_symlink("m.txt", pdf); }, true},
        {"hard link", [&] { std::filesystem::create_hard_link(model, pdf); }, true},
        {"a file of its own", [&] { std::ofstream(pdf, std::ios::binary) << "old pages"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(pdf);
        std::filesystem::remove(folder_ + "/m_printed.pdf");
        std::ofstream(model, std::ios::binary) << text;
        c.make();
        document_.file = model;
        printers_.opened.clear();
        const std::string log = Run("PRINT EQU SOL");
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        const std::string target = c.over ? folder_ + "/m_printed.pdf" : pdf;
        ASSERT_EQ(printers_.opened, (std::vector<std::string>{target}));
        EXPECT_EQ(log, "Printing  EQU SOL  to " + target + (c.over ? " (" + model + " is the model itself)" : "") + "\r\n");
        EXPECT_EQ(test::ReadFileText(model), text);
    }
}

// What stands where the PDF goes and is no file the user may replace is refused as a
// save refuses it, before anything prints: a pipe is never opened (that would wait
// for a reader for good), a folder or a file the user may not write is left as it is.
TEST_F(MacroPrintTest, APdfThatCannotBeWrittenIsRefusedBeforeAnythingPrints) {
    Solve("x = 1");
    const std::string pdf = folder_ + "/pump.pdf";
    const bool superuser = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void()> make;
        std::string says;
        bool asUserOnly;  // the superuser may write anything
    } cases[] = {
        {"folder", [&] { std::filesystem::create_directory(pdf); }, pdf + " is a folder, not a file", false},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(pdf.c_str(), 0666), 0); }, pdf + " is a pipe, not a file", false},
        {"link to a pipe",
         [&] {
             ASSERT_EQ(::mkfifo((folder_ + "/pipe").c_str(), 0666), 0);
             std::filesystem::create_symlink("pipe", pdf);
         },
         pdf + " is a pipe, not a file", false},
        {"read-only file",
         [&] {
             std::ofstream(pdf) << "old";
             std::filesystem::permissions(pdf, std::filesystem::perms::owner_read);
         },
         "File access denied.", true},
        {"read-only folder",
         [&] { std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec); },
         "The folder " + folder_ + " is not writable", true},
    };
    for (const auto& c : cases) {
        if (c.asUserOnly && superuser) continue;
        c.make();
        const std::filesystem::file_type before = std::filesystem::symlink_status(pdf).type();
        printers_.opened.clear();
        const std::string log = Run("PRINT EQU");
        EXPECT_EQ(ErrorCode, ErrComposedText) << c.name;
        EXPECT_EQ(MessageText.rfind("The file " + pdf + " cannot be written: ", 0), 0u) << c.name << ": " << MessageText;
        EXPECT_NE(MessageText.find(c.says), std::string::npos) << c.name << ": " << MessageText;
        EXPECT_EQ(log, "Printing \r\n") << c.name;
        EXPECT_TRUE(printers_.opened.empty()) << c.name;
        EXPECT_EQ(std::filesystem::symlink_status(pdf).type(), before) << c.name;
        std::error_code ec;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(pdf, ec);
        std::filesystem::remove(folder_ + "/pipe", ec);
    }
}

TEST_F(MacroPrintTest, WithAPrinterTheJobGoesToIt) {
    printers_.names = {"Office"};
    printers_.current = "Office";
    Solve("x = 1");
    Run("PRINT EQU");
    EXPECT_EQ(printers_.opened, (std::vector<std::string>{""}));
}

TEST_F(MacroPrintTest, APlotWindowPrintsWhenItHoldsAPlot) {
    CreatePlotWindows(Preferences);
    TPlotWindow& w = *PlotWindow(2);
    TPlotCurve c;
    c.PointCount = 2;
    c.XData = {0, 1};
    c.YData = {0, 1};
    c.AxisMax = {1, 1};
    w.Curves = {c};
    w.NewText("Head against flow", 0, 0, 0, 10, 0, 0, 0);
    Solve("x = 1");
    const std::string log = Run("PRINT PLOT2");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(log, "Printing  PLOT2  to " + folder_ + "/pump.pdf\r\n");
    EXPECT_NE(PrintedText().find("Head against flow"), std::string::npos) << PrintedText();
    // A window without a plot would print nothing in its place: the line is refused
    // before anything prints.
    printers_.opened.clear();
    printers_.texts.clear();
    Run("PRINT PLOT2 PLOT 5");
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_EQ(MessageText, "Plot Window 5 does not currently exist.");
    EXPECT_EQ(MessageParams[1], "5");
    EXPECT_TRUE(printers_.opened.empty());
}

// A plot number that names no plot window stops the command before anything prints.
TEST_F(MacroPrintTest, APlotNumberOutsideTheWindowsIsRefused) {
    CreatePlotWindows(Preferences);
    Solve("x = 1");
    for (const char* line : {"PRINT EQU PLOT11", "PRINT PLOT 0", "PRINT PLOT -1", "PRINT PLOT 99999999999",
                             "PRINT PLOT", "PRINT PLOTX", "PRINT PLOT 2.5"}) {
        printers_.opened.clear();
        ErrorCode = 0;
        Run(line);
        EXPECT_EQ(ErrorCode, ErrPlotWindowNumber) << line;
        EXPECT_TRUE(printers_.opened.empty()) << line;
    }
}

// A plot whose line follows its table prints what the table holds now.
// PRINT FOR and PRINT DIAG print what the Print dialog prints for them: the formatted
// equations and the diagram, not only the page's header.
TEST_F(MacroPrintTest, TheFormattedEquationsAndTheDiagramPrintInFull) {
    diagram::TDiagramModel& d = diagram::Diagram();
    d.Reset();
    diagram::TDiagramTextItem t;
    t.Text = "Boiler house";
    t.Bounds = {40, 60, diagram::NotMeasured, diagram::NotMeasured};
    d.TextItems.push_back(t);
    Solve("P_in = 120\r\nhead = 4.5 * P_in");
    ASSERT_EQ(ErrorCode, 0);
    const std::string log = Run("PRINT FOR DIAG");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(log, "Printing  FOR DIAG  to " + folder_ + "/pump.pdf\r\n");
    const std::string printed = PrintedText();
    const std::size_t header = printed.find("File:" + folder_ + "/pump.QEL");
    const std::size_t equation = printed.find("head");
    EXPECT_NE(header, std::string::npos) << printed;
    EXPECT_NE(equation, std::string::npos) << printed;
    EXPECT_NE(printed.find("Boiler house", equation), std::string::npos) << printed;
    d.Reset();
}

TEST_F(MacroPrintTest, APlotFollowingItsTableIsBroughtUpToDateBeforeItPrints) {
    TPlotCurve c = LineDrawnBeforeTheTableChanged();
    c.AutoUpdate = 1;
    PlotWindow(2)->Curves = {c};
    Run("PRINT PLOT2");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    const std::vector<Extended> now{10, 20, 30};
    EXPECT_EQ(PlotWindow(2)->Curves[0].YData, now);
    FreeTableForms();
}

// A line that does not follow its table, drawn before the table changed, is printed
// as it is with the note that says it no longer shows the table's values; once it
// shows them again, the page has no note.
TEST_F(MacroPrintTest, APlotLineThatNoLongerShowsItsTableIsMarkedOnThePage) {
    PlotWindow(2)->Curves = {LineDrawnBeforeTheTableChanged()};
    bool problems = false;
    const std::string log = Run("PRINT PLOT2", &problems);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NE(PrintedText().find("Not updated: Line 1 shows other values than the tables hold now."), std::string::npos)
        << PrintedText();
    // The log says it too, and the run's status tells of it.
    EXPECT_NE(log.find("Plot window 2: Not updated: Line 1 shows other values than the tables hold now.\r\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(problems);
    printers_.texts.clear();
    PlotWindow(2)->Curves[0].YData = {10, 20, 30};
    EXPECT_EQ(Run("PRINT PLOT2", &problems).find("Not updated"), std::string::npos);
    EXPECT_FALSE(problems);
    EXPECT_EQ(PrintedText().find("Not updated"), std::string::npos) << PrintedText();
    FreeTableForms();
}

TEST_F(MacroPrintTest, TheIntegralTableIsNamedWhenThereIsNone) {
    Solve("x = 1");
    const std::string log = Run("PRINT EQU INT");
    EXPECT_EQ(ErrorCode, ErrCannotPrintUnsolved);
    EXPECT_EQ(MessageParams[1], "Integral table");
    EXPECT_TRUE(printers_.opened.empty());  // nothing printed
}

TEST_F(MacroPrintTest, PrintSetupChoosesThePrinterOrientationAndCopies) {
    printers_.names = {"Office Laser", "Lab"};
    TMacroRun run(*host_, false, "batch.vuv");
    ASSERT_TRUE(run.OpenLog(log_));
    MacroPrintSetupCommand(run, "PRINTSETUP  PRINTER='office laser ON lpt1:'  ORIENTATION=LANDSCAPE  COPIES=3");
    EXPECT_EQ(printers_.current, "Office Laser");
    EXPECT_TRUE(printers_.landscape);
    EXPECT_EQ(printers_.copies, 3);
    EXPECT_FALSE(run.problemsLogged);
    // A name not in the list: the default printer, and the log says so; PORTRAIT.
    MacroPrintSetupCommand(run, "PRINTSETUP PRINTER='Nowhere' ORIENTATION PORTRAIT");
    EXPECT_EQ(printers_.current, "");
    EXPECT_FALSE(printers_.landscape);
    EXPECT_TRUE(run.problemsLogged);
    EXPECT_EQ(MessageText, "There is no printer named 'Nowhere': the default printer is used.");
    // No copies at all is refused, and the copies stay.
    ErrorCode = 0;
    MacroPrintSetupCommand(run, "PRINTSETUP COPIES=0");
    EXPECT_EQ(ErrorCode, ErrMacroUnknownWord);
    EXPECT_EQ(printers_.copies, 3);
    ErrorCode = 0;
    EXPECT_EQ(PrintSetupMacroLine("Lab", true, 0), "PRINTSETUP  PRINTER='Lab'  ORIENTATION=LANDSCAPE  COPIES=1");
}

}  // namespace
}  // namespace qel
