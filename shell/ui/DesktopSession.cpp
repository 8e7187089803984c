#include "shell/ui/DesktopSession.h"

#include <QApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTextCursor>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/UnattendedMode.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPlatformNotes.h"
#include "platform/qt/QtSystemOpener.h"
#include "platform/qt/QtPrinters.h"
#include "shell/FatalErrorSave.h"
#include "shell/FileCommands.h"
#include "shell/help/ProgramHelp.h"
#include "shell/MainFrameState.h"
#include "shell/MainWindowState.h"
#include "shell/automation/ui/DesktopAutomation.h"
#include "shell/distributable/ui/DistributableMenus.h"
#include "shell/macros/CommandLineMacro.h"
#include "shell/ui/SessionEndWatch.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/DesktopMacroHost.h"
#include "shell/ui/HelpBrowser.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ScreenFontMeasure.h"
#include "shell/ui/TextbookMenu.h"
#include "solver/CalculationGlobals.h"
#include "solver/ui/MinMaxDlg.h"
#include "solver/ui/CalculationProgressDlg.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/VarInfoDlg.h"

namespace qel {

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession() {
    // The help window goes with the frame.
    ShowHelpPage = nullptr;
    frame_.reset();
    if (stateCreated_) DestroyMainWindowState();
}

bool DesktopSession::CheckSingleInstance(const std::vector<std::string>& args, const std::string& runtimeFolder) {
    if (HasMultipleCopiesSwitch(args)) return true;
    title_ = ApplicationTitle(false);
    lock_ = std::make_unique<InstanceLock>(runtimeFolder);
    if (lock_->OtherCopyRunning()) {
        if (ShowMessageDialog(LoadMessageText(MsgAnotherCopyRunning), mkWarningYesNo, true) != platform::mrYes) return false;
        secondCopy_ = true;
        title_ = ApplicationTitle(true);
        return true;  // the lock stays the first copy's
    }
    // A lock that cannot be written is reported; the program runs all the same.
    if (const int code = lock_->Acquire(); code != 0) ShowIOErrorMessage(code);
    return true;
}

namespace {

bool NamesMacroFile(const std::vector<std::string>& args) {
    return !args.empty() && platform::UpperExtension(args[0]) == ".VUV";
}

}  // namespace

bool DesktopSession::Start(const std::vector<std::string>& args, const std::string& runtimeFolder) {
    // A macro run is unattended: it neither asks about a running copy nor takes the
    // lock from it.
    if (!NamesMacroFile(args) && !CheckSingleInstance(args, runtimeFolder)) return false;
    // Qt adds the display name to every caption after a dash; only a second copy is
    // marked so, the first keeps its captions as they are (an empty name adds nothing).
    QGuiApplication::setApplicationDisplayName(secondCopy_ ? QString::fromStdString(title_) : QString());
    Distributable = 0;
    Exiting = 0;
    ClearWindowTable();
    // The screen fonts that the defaults make are measured as the screen draws them.
    InstallQtScreenFontMeasure();

    // The main window's creation: the program's state, its files and its timer.
    frame_ = std::make_unique<MainFrame>();
    // A textbook found by the start-up scan gets its menu at once.
    InstallTextbookMenu(*frame_);
    // Help pages open in the program's own help window.
    InstallHelpBrowser(frame_.get());
    stateCreated_ = true;
    // The About box stays up while the user's libraries load (not for a macro run,
    // which the defaults just read tell apart: a distributable program runs none).
    std::unique_ptr<AboutBox> about;
    const auto splash = [&] {
        if (ReadStartupArguments(args, Distributable != 0).automationRun) return;
        about = std::make_unique<AboutBox>(frame_.get());
        about->ShowLoading();
        showedAboutBox_ = true;
    };
    if (!CreateMainWindowState(splash)) return false;
    // The desktop's dialogs in place of the answers a program without a display gives.
    InstallQtMinMaxDialog();
    InstallQtVariableInfoDialog();
    ShowStartupMessages();
    frame_->LoadRecentFiles();
    frame_->StartAutoSaveTimer();
    frame_->SetDocumentFile({});
    frame_->CreateChildWindows();

    MacroExecuting = 0;
    DDESolveRunning = 0;
    arguments_ = ReadStartupArguments(args, Distributable != 0);
    for (const std::string& s : arguments_.unknownSwitches)
        std::fprintf(stderr, "qel: the switch %s is not known and is passed over\n", s.c_str());
    automation_.emplace(AutomationRun, arguments_.automationRun ? 1 : 0);
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->availableGeometry());
    if (AutomationRun || arguments_.hiddenStart) frame_->showMinimized();
    else frame_->showMaximized();
    if (Preferences.HideSpeedbar || Distributable) frame_->ToolBar()->hide();
    if (about) {
        if (splashWait_ && !arguments_.hiddenStart) about->WaitEvent();
        about.reset();
        // The keys go to the main window again, also where no window manager hands
        // them back.
        if (!AutomationRun && !arguments_.hiddenStart) frame_->activateWindow();
    }

    ResetModel();
    EquationForm* equations = frame_->Equations();
    equations->Model().ClearForNewModel();
    if (!AutomationRun) {
        equations->Model().ShowAndFocus();
        // The Equations window starts over most of the frame.
        QApplication::processEvents();
        const QSize room = frame_->Area()->viewport()->size();
        equations->setGeometry(0, 0, std::max(400, room.width() * 3 / 4), std::max(300, room.height() * 9 / 10));
        equations->Model().SetSelection(0, 0);
        equations->Editor()->viewport()->update();
    }
    DocumentSaved = 1;

    platform::Keyboard& keys = platform::Keys();
    if (!AutomationRun && !arguments_.hiddenStart && !Distributable && arguments_.openDocument && frame_->openDocument)
        frame_->openDocument(arguments_.documentName);
    if (args.empty() && !Distributable && !keys.IsKeyDown(platform::Key::Shift) && !keys.IsKeyDown(platform::Key::Esc)) {
        const std::string hello = platform::ResolveFileName(platform::JoinPath(ProgramDir, "HELLO.QEL"));
        if (platform::FileExists(hello) && frame_->openDocument) frame_->openDocument(hello);
    }
    if (Distributable) {
        StartDistributable(*frame_, args);
    } else if (!keys.IsKeyDown(platform::Key::Ctrl)) {
        ErrorCode = 0;
        EnsureEquationsCompiled(EquationWindow().Text(), 1);
    }
    if (ActiveChildKind() == wkEquations) equations->Model().FocusEditor();
    if (AutomationRun) {
        // The macro runs now; the program then ends as File Exit ends it, without
        // the save prompt and without writing the list files.
        {
            DesktopMacroHost host(*frame_);
            macroStatus_ = RunCommandLineMacro(host, *frame_, arguments_.firstArgument, macroLog_);
        }
        ExitCommand(*frame_);
        return true;
    }
    equations->Editor()->document()->clearUndoRedoStacks();
    return true;
}

int RunDesktop(int argc, char** argv, const std::string& macroLog) {
    // Long work (a curve fit, a calculation) lets the desktop handle its messages now
    // and then to hear Esc. The GLib event loop does not read the display's keys and
    // clicks again while the handler that started the work still runs, so that Esc
    // would only arrive afterwards; Qt's own event loop reads them.
    if (!std::getenv("QT_NO_GLIB")) setenv("QT_NO_GLIB", "1", 1);
    // A batch run's standard error tells of the macro only, not of the platform Qt
    // found (or fell back to) to draw on; nor does a desktop drawn offscreen.
    if (argc > 1 && NamesMacroFile({argv[1]})) platform::QuietQtPlatformNotes();
    QApplication app(argc, argv);
    if (platform::QtPlatformWithoutDisplay()) platform::QuietQtPlatformNotes();
    InstallFatalErrorSave();
    platform::QtPlatform platform;
    platform::Install(platform.AsServices());
    platform::InstallQtSystemOpener();
    static platform::QtPrinters printers;  // outlives every print job
    platform::InstallPrinters(&printers);
    InstallQtProgressWindows();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // A macro run from the command line is unattended from its start: a box of the
    // start-up (a library that does not load) is printed, never left waiting.
    std::optional<platform::UnattendedMode> unattended;
    if (NamesMacroFile(args))
        unattended.emplace([](const std::string& text) { std::fprintf(stderr, "qel: %s\n", text.c_str()); });
    DesktopSession session;
    session.SetMacroLog(macroLog);
    // Without a display nobody could dismiss the About box: start-up goes on at once.
    session.SetSplashWait(!platform::QtPlatformWithoutDisplay());
    // A declined second copy ends before any window exists, and that is no failure.
    if (!session.Start(args, UserRuntimeFolder())) return session.Frame() ? 1 : 0;
    if (session.Arguments().automationRun) return session.MacroStatus();
    unattended.reset();
    // Other programs of the user may drive this copy while it runs.
    const DesktopAutomation automation(*session.Frame());
    // Logout and shutdown keep the changed document before the program ends.
    const SessionEndWatch ending(*session.Frame(), [] { QCoreApplication::exit(0); });
    return app.exec();
}

}  // namespace qel
