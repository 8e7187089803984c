// A distributable program built from the real program with two models, started as
// the desktop starts it (offscreen) on model 2: its caption, windows, menus and Help
// items; and the dialog that builds it, driven through its fields and buttons.
#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "core/base/RunState.h"
#include "core/errors/MessageIds.h"
#include "core/errors/ErrorState.h"
#include "core/settings/DistributableHeader.h"
#include "shell/DocumentFile.h"
#include "shell/HelpMenuCommands.h"
#include "shell/distributable/DistributableBuilder.h"
#include "shell/distributable/ui/StandAloneDlg.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "windows/ChildWindow.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Builds a distributable program in a temporary folder, then starts it both as a session inside
// the test, with platform_.programFile naming the built file, and as a process of its own.
// BuildTwoModelProgram first needs an ordinary session to save the models and closes it again, so
// that each test can start the built program with its own arguments. A distributable session sets
// global state, which TearDown puts back. The dialog tests work through the real widgets; message
// boxes are recorded in platform_.shownBoxes and file dialogs answered from platform_.fileAnswers,
// so no test waits for a user.
const std::string kFirstText = "x = 2\r\ny = x + 1\r\n";
const std::string kSecondText = "a = 5\r\nb = a * 3\r\n";

class DistributableUiTest : public QelTest {
protected:
    // The application object comes first because Qt cannot create a widget without it. Documents
    // and the session's runtime data get separate folders, so neither can be mistaken for the
    // other.
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        platform_.programFolder = ProgramDataFolder();
        folder_ = MakeTempFolder();
        runtime_ = MakeTempFolder();
    }
    // The session goes first, while the globals still describe the program it was running. They
    // are then set back to those of an ordinary program, or the next test would start as a
    // distributable one.
    void TearDown() override {
        session_.reset();
        Distributable = 0;
        DistributableModel = 1;
        DistributableHeader = TDistributableHeader{};
        QelTest::TearDown();
    }

    // Assigning a new session destroys the old one only after the new object exists, so reset
    // session_ first when two must not overlap. A failed ASSERT leaves only this helper, not the
    // calling test.
    void StartSession(const std::vector<std::string>& args) {
        session_ = std::make_unique<DesktopSession>();
        ASSERT_TRUE(session_->Start(args, runtime_));
    }
    MainFrame& Frame() { return *session_->Frame(); }

    // Saves whatever document the running session holds, so a second call replaces the text before
    // it writes the next file.
    void SaveModel(const std::string& text, const std::string& name) {
        Frame().Equations()->Model().SetText(text);
        ASSERT_TRUE(SaveDocumentFile(folder_ + "/" + name, false, false));
    }

    // Two models saved by an ordinary session, then the program built from the real
    // qel: model 1 with its equations hidden, model 2 read-only with a help file and
    // no tables, and a start-up message.
    std::string BuildTwoModelProgram() {
        StartSession({"/MULT"});
        SaveModel(kFirstText, "First.QEL");
        SaveModel(kSecondText, "Second.QEL");
        // Starts from the dialog's defaults, so only the flags that differ from them are set
        // below.
        DistributableDialogModel setup;
        setup.StartupMessageChange("Enter the inputs in the Parametric table.");
        setup.Pages[0].FileName = folder_ + "/First.QEL";
        setup.Pages[0].MenuText = "First";
        setup.Pages[0].Flags[dfAllowTables] = true;
        setup.Pages[0].Flags[dfShowEquations] = false;
        // Page index 1 is left blank on purpose: the second model still becomes model 2, because
        // the slots are filled without gaps.
        setup.Pages[2].FileName = folder_ + "/Second.QEL";
        setup.Pages[2].MenuText = "Tools\\Second";
        // Only the part after the first folder is kept, giving ..\DOCS\TWO.HLP. No such file is
        // created, which the warning test relies on.
        setup.Pages[2].HelpFile = "C:\\PUMPS\\DOCS\\TWO.HLP";
        setup.Pages[2].Flags[dfDiagramForemost] = true;
        const std::string target = folder_ + "/demo";
        const TBuildResult built = BuildDistributableProgram(setup, ProgramDataFolder() + "/qel", target);
        // An EXPECT, since the method returns a value and ASSERT works only in functions returning
        // void.
        EXPECT_TRUE(built.Built) << built.Message << " " << built.IoCode << " " << built.IoPath;
        // Closes the ordinary session before a test starts the built program.
        session_.reset();
        return target;
    }

    // Being visible is not enough: the diagram must also be the active window. With no diagram
    // window the cast gives null and the answer is false.
    bool DiagramInFront() {
        const auto* diagram = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkDiagram));
        return diagram && diagram->isVisible() && Frame().Area()->activeSubWindow() == diagram;
    }
    // Finds the menu by its object name, which does not change with the caption shown.
    QMenu* TopMenu(const char* name) { return Frame().menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }

    // Selects by object name and keeps the menu's order, so fixed items and separators drop out
    // and the result can be compared as a whole list.
    std::vector<std::string> ItemTexts(QMenu* menu, const QString& prefix) {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions())
            if (a->objectName().startsWith(prefix)) texts.push_back(a->text().toStdString());
        return texts;
    }

    std::string folder_;
    std::string runtime_;
    std::unique_ptr<DesktopSession> session_;
};

TEST_F(DistributableUiTest, ABuiltProgramOpensTheModelItsArgumentNames) {
    const std::string program = BuildTwoModelProgram();
    platform_.programFile = program;
    // Drops boxes recorded during the build, so that the first entry is the first box of the new
    // session.
    platform_.shownBoxes.clear();
    StartSession({"/MULT", "/2"});

    EXPECT_EQ(Distributable, 1);
    EXPECT_EQ(DistributableModel, 2);
    EXPECT_EQ(Frame().Equations()->Model().Text(), kSecondText);
    // The title shows only the last part of the menu text, so Tools\Second appears as Second; the
    // File menu below shows it in full.
    EXPECT_EQ(Frame().windowTitle().toStdString(), "QEL Distributable  " + program + "   2. Second");
    // The start-up message, captioned with the program's name.
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes[0].text, "Enter the inputs in the Parametric table.");
    EXPECT_EQ(platform_.shownBoxes[0].caption, "demo");
    // The About box says what the program is for.
    const std::vector<std::string> about = AboutBoxLines();
    EXPECT_EQ(about.back(), "This program may be freely distributed.");

    // The model's switches: read-only equations, no Tables menu, Options disabled, the
    // diagram in front.
    EXPECT_TRUE(Frame().Equations()->Editor()->isReadOnly());
    EXPECT_TRUE(DiagramInFront());
    EXPECT_FALSE(TopMenu("Options1")->menuAction()->isEnabled());
    EXPECT_FALSE(TopMenu("Tables1")->menuAction()->isEnabled());
    EXPECT_FALSE(TopMenu("Plot1")->menuAction()->isEnabled());
    Frame().RefreshMenus();
    // The commands that would open, replace or save a document, or build another program, are all
    // off.
    for (const char* item : {"Open1", "New1", "Save1", "SaveAs1", "StandAlone1", "LoadLibrary1"})
        EXPECT_FALSE(Frame().Action(item)->isEnabled()) << item;
    EXPECT_FALSE(Frame().ToolBar()->isVisible());

    // The File menu offers the stored models; the Help menu this model's items.
    EXPECT_EQ(ItemTexts(Frame().FileMenu(), "RecentFile"), (std::vector<std::string>{"1. First", "2. Tools\\Second"}));
    EXPECT_EQ(ItemTexts(TopMenu("Help1"), "DistributableHelp"),
              (std::vector<std::string>{"Help for Second", "View startup message"}));

    // A missing help file is a warning naming where it was looked for.
    platform_.shownBoxes.clear();
    // Triggers the item as a click would, finding it by its caption.
    for (QAction* a : TopMenu("Help1")->actions())
        if (a->text() == QStringLiteral("Help for Second")) a->trigger();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    // The stored ..\DOCS\TWO.HLP is looked for under the program folder, which SetUp points at the
    // installed data, and the message shows it with forward slashes.
    EXPECT_EQ(platform_.shownBoxes[0].text, "File " + ProgramDataFolder() + "/DOCS/TWO.HLP was not found.");
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Warning);

    // Model 1 from the File menu: its switches, and only its Help items.
    for (QAction* a : Frame().FileMenu()->actions())
        if (a->objectName() == QStringLiteral("RecentFile1")) a->trigger();
    // The switch happens within the running session, so everything that model 2 had set must be
    // undone or set anew: text, menus, windows and title.
    EXPECT_EQ(DistributableModel, 1);
    EXPECT_EQ(Frame().Equations()->Model().Text(), kFirstText);
    EXPECT_TRUE(TopMenu("Tables1")->menuAction()->isEnabled());
    EXPECT_FALSE(Frame().Equations()->isVisible());
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("Equations1")->isEnabled()) << "the Windows menu keeps it hidden";
    // Model 1 has no help file, so only the start-up message remains.
    EXPECT_EQ(ItemTexts(TopMenu("Help1"), "DistributableHelp"), (std::vector<std::string>{"View startup message"}));
    EXPECT_EQ(Frame().windowTitle().toStdString(), "QEL Distributable  " + program + "   1. First");
    // Model 1 keeps no diagram in front: the last model's went with it; model 2
    // brings its own back.
    ASSERT_NE(WindowOfKind(wkDiagram), nullptr);
    // The window still exists and is merely hidden; that is why the pointer is checked first.
    EXPECT_FALSE(WindowOfKind(wkDiagram)->Shown());
    for (QAction* a : Frame().FileMenu()->actions())
        if (a->objectName() == QStringLiteral("RecentFile2")) a->trigger();
    EXPECT_EQ(DistributableModel, 2);
    EXPECT_TRUE(DiagramInFront());
}

TEST_F(DistributableUiTest, AnEmptySlotFallsBackToTheNearestLowerModel) {
    const std::string program = BuildTwoModelProgram();
    platform_.programFile = program;
    // The argument counts slots, not dialog pages. From 5 the choice goes down past the empty
    // slots to 2.
    StartSession({"/MULT", "/5"});
    EXPECT_EQ(DistributableModel, 2) << "slots 3 to 5 are empty";
    EXPECT_EQ(Frame().Equations()->Model().Text(), kSecondText);
}

TEST_F(DistributableUiTest, TheBuiltProgramRunsAsAProgramOfItsOwn) {
    const std::string program = BuildTwoModelProgram();
    const std::string out = folder_ + "/report.txt";
    // Started from another folder: its settings and units come from itself.
    const std::string command = "cd / && env -u QEL_PROGRAM_DIR '" + program + "' --report /2 >'" + out + "' 2>&1";
    // The command gives zero only if both the change of folder and the program succeed. Removing
    // QEL_PROGRAM_DIR keeps the test's environment from telling the program where its data is.
    // Error output goes to the report too, so a failure prints it.
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileText(out);
    const std::string report = ReadFileText(out);
    EXPECT_NE(report.find("Units: "), std::string::npos) << report;
    EXPECT_NE(report.find(" from the program file"), std::string::npos) << report;
    EXPECT_NE(report.find("Distributable model 2 of 2: QEL Distributable  " + program + "   2. Second"),
              std::string::npos)
        << report;
    // The equations must come through saving, building and reading back with their line ends
    // intact.
    EXPECT_NE(report.find("Equations:\n" + kSecondText), std::string::npos) << report;
}

TEST_F(DistributableUiTest, TheDialogBuildsFromItsFieldsAndStaysOpenOnABadName) {
    StartSession({"/MULT"});
    SaveModel(kFirstText, "Pump.QEL");
    // The path passed in fills the first model page and the program name, just as FormActivate
    // does in the model.
    StandAloneDlg dialog(folder_ + "/Pump.QEL", &Frame());
    dialog.programFile = ProgramDataFolder() + "/qel";
    EXPECT_EQ(dialog.EXEName()->text().toStdString(), folder_ + "/Pump");
    EXPECT_EQ(dialog.FileName(0)->text().toStdString(), folder_ + "/Pump.QEL");
    EXPECT_EQ(dialog.MenuText(0)->text().toStdString(), "Pump");
    // Five pages for models and the Startup tab in front of them.
    EXPECT_EQ(dialog.Pages()->count(), 6);
    EXPECT_EQ(dialog.Pages()->tabText(0).toStdString(), "Startup");

    // Typing the message asks for it to be shown; Fit follows Maximize.
    EXPECT_FALSE(dialog.ShowMessage()->isChecked());
    // Setting the text in code raises the same change signal as typing, and that ticks the box.
    dialog.StartupMessage()->setPlainText(QStringLiteral("Hello"));
    EXPECT_TRUE(dialog.ShowMessage()->isChecked());
    EXPECT_FALSE(dialog.Flag(0, dfFitDiagram)->isEnabled());
    dialog.Flag(0, dfMaximizeWindows)->setChecked(true);
    EXPECT_TRUE(dialog.Flag(0, dfFitDiagram)->isEnabled());
    dialog.Flag(0, dfFitDiagram)->setChecked(true);
    // Unticking Maximize has to untick Fit in the widget as well, not only in the model behind it.
    dialog.Flag(0, dfMaximizeWindows)->setChecked(false);
    EXPECT_FALSE(dialog.Flag(0, dfFitDiagram)->isChecked());

    std::vector<std::string> noticed;
    // The extra entry makes the list non-empty even when there is no file to report, so an empty
    // list proves that the notice was never asked for.
    dialog.confirmNotice = [&](const std::vector<std::string>& files) {
        noticed = files;
        noticed.emplace_back("asked");
        return true;
    };
    dialog.EXEName()->setText(QString::fromStdString(folder_ + "/demo.bin"));
    platform_.shownBoxes.clear();
    // Shown without a modal loop, so each click returns here and the dialog can be examined
    // between steps.
    dialog.show();
    dialog.OKBtn()->click();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrDistributableExtension));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(noticed.empty()) << "the notice comes after the name is accepted";

    // Cancel in the notice builds nothing.
    dialog.EXEName()->setText(QString::fromStdString(folder_ + "/demo"));
    // Declining leaves the dialog open and no file behind, so the question must come before
    // anything is written.
    dialog.confirmNotice = [](const std::vector<std::string>&) { return false; };
    dialog.OKBtn()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(fs::exists(folder_ + "/demo"));

    dialog.confirmNotice = [](const std::vector<std::string>&) { return true; };
    // Cleared so that the box counted below can only be the closing message.
    platform_.shownBoxes.clear();
    dialog.OKBtn()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The user is told what was written.
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "The distributable program " + folder_ + "/demo has been written with 1 model.");
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Information);
    ASSERT_TRUE(fs::exists(folder_ + "/demo"));
    // The built file is larger than the program it was made from because it also carries the
    // header and the model.
    EXPECT_GT(fs::file_size(folder_ + "/demo"), fs::file_size(ProgramDataFolder() + "/qel"));
}

TEST_F(DistributableUiTest, SettingsAreSavedAndLoadedThroughTheSpeedButtons) {
    StartSession({"/MULT"});
    // Opened without a document, so the fields hold only what the test enters.
    StandAloneDlg dialog("", &Frame());
    dialog.EXEName()->setText(QStringLiteral("/opt/pumps"));
    dialog.FileName(3)->setText(QStringLiteral("/m/Fan.QEL"));
    dialog.MenuText(3)->setText(QStringLiteral("Fan"));
    dialog.Flag(3, dfAllowPlots)->setChecked(true);
    const std::string mdi = folder_ + "/pumps.MDI";
    // The answer must be queued before the click, since the file dialog takes it at once.
    platform_.fileAnswers.push_back(platform::FileDialogResult{{mdi}, false});
    dialog.SaveSettingsBtn()->click();
    ASSERT_TRUE(fs::exists(mdi));
    // The size is fixed, however many pages are filled.
    EXPECT_EQ(fs::file_size(mdi), 256u + 3342u);

    // A second, blank dialog: the values checked below can only have come from the file.
    StandAloneDlg other("", &Frame());
    platform_.fileAnswers.push_back(platform::FileDialogResult{{mdi}, false});
    other.OpenSettingsBtn()->click();
    EXPECT_EQ(other.EXEName()->text(), QStringLiteral("/opt/pumps"));
    EXPECT_EQ(other.FileName(3)->text(), QStringLiteral("/m/Fan.QEL"));
    EXPECT_EQ(other.MenuText(3)->text(), QStringLiteral("Fan"));
    EXPECT_TRUE(other.Flag(3, dfAllowPlots)->isChecked());

    // A file that is no settings file changes nothing and says why.
    { std::ofstream(folder_ + "/bad.MDI") << "not settings"; }
    // The file holds 12 bytes instead of 3598, so it is refused by its size.
    platform_.fileAnswers.push_back(platform::FileDialogResult{{folder_ + "/bad.MDI"}, false});
    platform_.shownBoxes.clear();
    other.OpenSettingsBtn()->click();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("bad.MDI"), std::string::npos);
    // The values loaded before are still there after the refusal.
    EXPECT_EQ(other.EXEName()->text(), QStringLiteral("/opt/pumps"));
}

}  // namespace
}  // namespace qel::test
