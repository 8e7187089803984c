#include "shell/ui/MainFrame.h"


#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include "core/base/KeptFiles.h"
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/ui/DiagramForm.h"
#include "shell/AutoSaveFiles.h"
#include "shell/ui/DiagramButtonCommands.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "shell/CustomColours.h"
#include "shell/OptionsCommands.h"
#include "shell/DocumentFile.h"
#include "shell/HelpMenuCommands.h"
#include "shell/distributable/DistributableMode.h"
#include "shell/distributable/ui/DistributableMenus.h"
#include "shell/MainFrameState.h"
#include "shell/MainWindowState.h"
#include "shell/SaveResultsOffer.h"
#include "shell/ToolBarButtons.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/CompilingBox.h"
#include "shell/ui/DocumentWindowLayout.h"
#include "shell/ui/PreferencesDlg.h"
#include "shell/ui/HelpKey.h"
#include "shell/ui/ToolBarIcons.h"
#include "shell/ui/SaveAppendDlg.h"
#include "tables/OpenTables.h"
#include "solver/CalculationGlobals.h"
#include "solver/ui/MinMaxDlg.h"
#include "solver/ui/UncertaintyDlgs.h"
#include "tables/SolveTable.h"
#include "tables/TableWindowModel.h"
#include "tables/ui/SolveTableDlg.h"
#include "tables/ui/TableWindow.h"
#include "plots/ui/PlotDialogCommands.h"
#include "plots/ui/PlotForm.h"
#include "shell/ui/PlotWindowPreviewMenu.h"
#include "windows/SolutionContent.h"
#include "windows/ui/DebugForm.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/formatted/ui/FormattedForm.h"
#include "windows/ui/ResidualForm.h"
#include "windows/ui/PlaceholderWindows.h"
#include "windows/ui/SearchDialogs.h"
#include "windows/ui/SolutionForm.h"

namespace qel {

namespace {
ChildSubWindow* AsChild(QMdiSubWindow* w) { return dynamic_cast<ChildSubWindow*>(w); }

// A one-line field (a table cell being typed, a dialog's entry) copies, pastes and
// undoes its own text.
bool KeptByTextField(QWidget* widget, const QKeyEvent& key) {
    if (!qobject_cast<QLineEdit*>(widget)) return false;
    for (QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                        QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(k)) return true;
    return false;
}
// A modal dialog shown and taking input: a calculation started before it waits for
// its answer (a dialog that works shows the progress window or takes no input).
// The top-level widget whose window a key was sent to; the active window when the
// key came to no window of a widget (activation may still be on its way).
const QWidget* WidgetOfWindow(const QWindow* window) {
    if (window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) return w;
    }
    return QApplication::activeWindow();
}

bool WaitsForAnswer(const QWidget* widget) {
    const auto* dialog = widget ? qobject_cast<const QDialog*>(widget->window()) : nullptr;
    return dialog && dialog->isModal() && dialog->isVisible() && dialog->isEnabled();
}

// The caption names an untitled document as its print header does, rather than
// ending at the colon.
QString ShownCaption(const std::string& documentFile) {
    return platform::FromWindows1252(MainWindowCaption(documentFile.empty() ? std::string("(Untitled)") : documentFile));
}
}  // namespace

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("QEL_D"));
    area_ = new QMdiArea(this);
    area_->setBackground(palette().brush(QPalette::Dark));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &MainFrame::ChildActivated);

    // The colour dialog's custom colours.
    const std::array<Rgb, CustomColourCount> colours = ReadCustomColours(DefaultCustomColours());
    for (int i = 0; i < CustomColourCount; ++i)
        QColorDialog::setCustomColor(i, QColor(colours[static_cast<std::size_t>(i)].red,
                                               colours[static_cast<std::size_t>(i)].green,
                                               colours[static_cast<std::size_t>(i)].blue));
    search_ = std::make_unique<SearchDialogs>(this);
    BuildMenus();
    BuildToolBar();
    compiling_ = new CompilingBox(this);
    InstallCompilingWindowServices(compiling_);
    InstallMainWindowServices(this);
    // F1 in any dialog opens its help page, whichever part of the program made it.
    InstallHelpKeys();
    InstallPlotDialogs();

    autoSaveTimer_ = new QTimer(this);
    connect(autoSaveTimer_, &QTimer::timeout, this, &MainFrame::AutoSaveTimerFired);
    // The idle hook: the command state follows the active window within a moment.
    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(150);
    connect(idleTimer_, &QTimer::timeout, this, &MainFrame::RefreshCommandState);
    idleTimer_->start();
    qApp->installEventFilter(this);
    SetDocumentFile({});
    resize(1000, 700);

    openDocument = [this](const std::string& path) { OpenFileName(*this, path); };
    // An auto-save that awaits the user's choice is not written over; it is offered
    // when the document is opened again.
    saveDocument = [this](const std::string& path) { return WriteAutoSaveFile(*this, path); };
    saveDocumentAs = [this] { return SaveAsCommand(*this); };
    NoteWindowLayout = [this] { NoteDocumentWindowLayout(area_); };
}

MainFrame::~MainFrame() {
    // The sub-windows hide as the frame goes: no command state follows them then.
    disconnect(area_, nullptr, this, nullptr);
    idleTimer_->stop();
    qApp->removeEventFilter(this);
    InstallMainWindowServices(nullptr);
    NoteWindowLayout = nullptr;
    diagram::DiagramWindowHooks.Calculate = nullptr;
    diagram::DiagramWindowHooks.UpdateOutputs = nullptr;
    diagram::DiagramWindowHooks.BringToFront = nullptr;
    RemoveDiagramButtonCommands();
    InstallCompilingWindowServices(nullptr);
    InstallEquationWindowServices(nullptr);
    InstallTableWindows(nullptr);
    RunMarkerSolve = nullptr;
    SetActiveChild(nullptr);
}

QAction* MainFrame::Action(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::BuildMenus() {
    std::vector<QMenu*> open;  // the menu bar's menu, then the submenus inside it
    for (const MenuRow& row : MenuRows()) {
        switch (row.type) {
            case MenuRowType::Menu:
                open = {menuBar()->addMenu(QString::fromLatin1(row.caption))};
                open.back()->setObjectName(QString::fromLatin1(row.name));
                SetHelpTopic(open.back(), row.help);
                connect(open.back(), &QMenu::aboutToShow, this, &MainFrame::RefreshMenus);
                break;
            case MenuRowType::Submenu:
                open.push_back(open.back()->addMenu(QString::fromLatin1(row.caption)));
                open.back()->setObjectName(QString::fromLatin1(row.name));
                SetHelpTopic(open.back(), row.help);
                SetHelpTopic(open.back()->menuAction(), row.help);
                break;
            case MenuRowType::EndSubmenu: open.pop_back(); break;
            case MenuRowType::Separator: open.back()->addSeparator(); break;
            case MenuRowType::Item: {
                // A hidden item belongs to the frame itself, where its key still acts.
                QAction* a = new QAction(QString::fromLatin1(row.caption), this);
                if (row.hidden) addAction(a);
                else open.back()->addAction(a);
                a->setObjectName(QString::fromLatin1(row.name));
                SetHelpTopic(a, row.help);
                if (row.alternate.isEmpty()) a->setShortcut(row.shortcut);
                else a->setShortcuts({row.shortcut, row.alternate});
                a->setCheckable(row.checked != nullptr);
                if (row.run) connect(a, &QAction::triggered, this, [this, run = row.run] { run(*this); });
                else if (!row.enabled) connect(a, &QAction::triggered, this, [this, c = row.command] { RunWindowCommand(c); });
                actions_[row.name] = a;
                items_.push_back({a, row.enabled, row.command, row.checked, {}});
                break;
            }
        }
    }
    // The web-site item only when there is an address to open.
    Action("QELwebsite1")->setVisible(!ProgramWebAddress().empty());
    InstallPlotWindowPreview(*this);
    fileMenu_ = menuBar()->findChild<QMenu*>(QStringLiteral("File1"));
    helpMenu_ = menuBar()->findChild<QMenu*>(QStringLiteral("Help1"));
    RefreshMenus();
}

void MainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Speedbar"));
    toolBar_->setObjectName(QStringLiteral("Speedbar"));
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->setMovable(false);
    for (const ToolButtonRow& row : ToolBarButtons()) {
        QAction* a = toolBar_->addAction(ToolBarIcon(row.image), QString::fromLatin1(row.hint));
        a->setObjectName(QString::fromLatin1(row.name));
        a->setToolTip(QString::fromLatin1(row.hint));
        // The button runs its menu item's command and follows that item's state.
        QAction* same = Action(row.item);
        connect(a, &QAction::triggered, same, &QAction::trigger);
        a->setEnabled(same->isEnabled());
        for (BuiltItem& item : items_)
            if (item.action == same) item.buttons.push_back(a);
        actions_[row.name] = a;
        if (row.dividerAfter) toolBar_->addSeparator();
    }
    unitImage_ = tbUnitsSI;
}

template <class Window>
Window* MainFrame::AddChild(Window* window) {
    area_->addSubWindow(window);
    window->hide();
    children_.push_back(window);
    creationOrder_.emplace_back(window->Kind(), window->Caption());
    return window;
}

void MainFrame::CreateChildWindows() {
    // The Equations window first, then the plot windows (entered under their kinds
    // as they are made), then the Equations window's own entry and the result windows.
    equations_ = AddChild(new EquationForm);
    for (int n = 1; n <= 10; ++n) SetWindowOfKind(PlotWindowKind(n), AddChild(new PlotForm(n)));
    InstallPlotWindowViews();
    SetWindowOfKind(wkEquations, equations_);
    InstallEquationWindowServices(&equations_->Model());
    connect(equations_->Editor(), &EquationEditor::variableInfoRequested, Action("VariableInformation1"), &QAction::trigger);

    solution_ = AddChild(new SolutionForm);
    SetWindowOfKind(wkSolution, solution_);
    residuals_ = AddChild(new ResidualForm);
    SetWindowOfKind(wkResiduals, residuals_);
    SetWindowOfKind(wkFormatted, AddChild(new FormattedForm));
    SetWindowOfKind(wkDebug, nullptr);
    auto* diagramForm = AddChild(new DiagramForm);
    SetWindowOfKind(wkDiagram, diagramForm);
    InstallDiagramButtonCommands(*this, diagramForm);
    diagram::DiagramWindowHooks.Calculate = [this] { SolveCommand(); };
    diagram::DiagramWindowHooks.UpdateOutputs = [this] { DiagramUpdateCommand(equations_->Model()); };
    diagram::DiagramWindowHooks.BringToFront = [this] { ShowChild(wkDiagram); };
    equations_->SetSearchDialogs(search_.get());
    residuals_->SetSearchDialogs(search_.get());
    // Every table kept open has its window here; the run marker solves as F3 does.
    InstallTableWindows(area_);
    RunMarkerSolve = [this] {
        if (RefuseWhileCalculating()) return;
        CalculationScope running;
        RunSolveTable(equations_->Model().Text());
    };
    RefreshMenus();
}

void MainFrame::ShowTable(int32_t tableKind) {
    // The window may hold more or fewer rows than when it was last fitted.
    if (TableWindow* w = TableWindowOfKind(tableKind)) w->FitToGrid();
    ShowChild(TableKindToTag(tableKind));
}

void MainFrame::ShowChildWindow(int32_t kind) {
    if (kind == wkSolution) solution_->Refresh();
    ShowChild(kind);
}

void MainFrame::ShowAboutBox() {
    AboutBox box(this);
    box.WaitEvent();
}

void MainFrame::ChildActivated(QMdiSubWindow* window) {
    // The area may hand the activation to a hidden window (a table closed by hiding it)
    // when the frame becomes active again: the commands stay with the window shown.
    ChildSubWindow* child = AsChild(window);
    if (child && child->isVisible()) child->Activated(platform::Ticks().TickCount());
    RefreshCommandState();
}

void MainFrame::ShowChild(int32_t kind) {
    ChildWindow* w = WindowOfKind(kind);
    auto* sub = dynamic_cast<ChildSubWindow*>(w);
    if (!sub) return;
    sub->Show();
    area_->setActiveSubWindow(sub);
    sub->raise();
}

ChildWindow* MainFrame::CommandTarget() {
    // The active sub-window of the frame, else the child activated last; only the
    // frame's own windows take its commands.
    if (ChildSubWindow* active = AsChild(area_->activeSubWindow()); active && active->isVisible()) SetActiveChild(active);
    return dynamic_cast<ChildSubWindow*>(ActiveChild());
}

void MainFrame::RunWindowCommand(WindowCommand command) {
    ChildWindow* target = CommandTarget();
    if (target && CanRunCommand(*target, command)) RunCommand(*target, command);
}

void MainFrame::RefreshMenus() {
    const ChildWindow* target = CommandTarget();
    for (const BuiltItem& item : items_) {
        ItemState state;
        if (item.enabled) state.enabled = item.enabled(*this);
        else state = CommandItemState(target, item.command, Distributable);
        if (state.enabled) {
            item.action->setEnabled(*state.enabled);
            for (QAction* button : item.buttons) button->setEnabled(*state.enabled);
        }
        if (!state.caption.empty()) item.action->setText(platform::FromWindows1252(state.caption));
        if (item.checked) item.action->setChecked(item.checked(*this));
    }
}

void MainFrame::RefreshCommandState() {
    CommandTarget();
    if (Preferences.HideSpeedbar) return;
    // The menus' shortcuts act without opening them.
    RefreshMenus();
    SetUnitImage(UnitSystemImage(UnitSettings.UnitSystem));
    setWindowTitle(ShownCaption(documentFile_));
    DDEBusy = 0;
}

void MainFrame::SetUnitImage(int32_t image) {
    if (image == unitImage_) return;
    unitImage_ = image;
    if (QAction* a = Action("UnitSystemButton1")) a->setIcon(ToolBarIcon(image));
}

void MainFrame::SetDocumentFile(const std::string& path) {
    SetKeptModelFile(path);
    documentFile_ = path.substr(0, 255);
    setWindowTitle(ShownCaption(documentFile_));
}

void MainFrame::SetDocumentCaption(const std::string& name) { SetDocumentFile(name); }

void MainFrame::LoadRecentFiles() {
    if (Distributable) return;
    recentFiles_.Load(platform::ResolveFileName(platform::JoinPath(ProgramDir, "QEL.FNL")), Preferences.RecentFileCount);
    RebuildRecentFileItems();
}

void MainFrame::RebuildRecentFileItems() {
    for (QAction* a : recentItems_) fileMenu_->removeAction(a), a->deleteLater();
    recentItems_.clear();
    if (recentSeparator_) fileMenu_->removeAction(recentSeparator_), recentSeparator_->deleteLater(), recentSeparator_ = nullptr;
    // A distributable program offers its stored models in their place.
    const std::vector<std::string> models = Distributable ? DistributableModelMenuTexts() : std::vector<std::string>{};
    if (Distributable ? models.empty() : Preferences.RecentFileCount == 0 || recentFiles_.Entries().empty()) return;
    recentSeparator_ = fileMenu_->addSeparator();
    std::vector<std::string> captions = recentFiles_.MenuCaptions();
    if (Distributable) {
        captions.clear();
        for (std::size_t k = 0; k < models.size(); ++k) captions.push_back(std::to_string(k + 1) + ". " + models[k]);
    }
    for (std::size_t k = 0; k < captions.size(); ++k) {
        QAction* a = fileMenu_->addAction(platform::FromWindows1252(captions[k]));
        a->setObjectName(QStringLiteral("RecentFile%1").arg(k + 1));
        SetHelpTopic(a, Distributable ? HelpTopic::Distributable : HelpTopic::FileMenu);
        const std::string path = Distributable ? std::string() : recentFiles_.EntryForMenuItem(static_cast<int32_t>(k));
        const auto model = static_cast<int32_t>(k + 1);
        connect(a, &QAction::triggered, this, [this, path, model] {
            if (RefuseWhileCalculating()) return;
            if (Distributable) OpenDistributableModel(*this, model);
            else OpenRecentCommand(*this, path);
        });
        recentItems_.push_back(a);
    }
}

void MainFrame::SetSaveCaption(const std::string& caption) {
    // The item names the file it saves to; the mnemonic stays on "S".
    Action("Save1")->setText(platform::FromWindows1252("&" + caption));
}

void MainFrame::ShowEquations() {
    ShowChild(wkEquations);
    equations_->Model().FocusEditor();
}

void MainFrame::ShowDocumentWindows() {
    ApplyPreferencesToWindows(*this);
    ToolBar()->setVisible(!Preferences.HideSpeedbar);
    ShowDocumentWindowLayout(area_);
    if (ActiveChildKind() == wkEquations) equations_->Model().FocusEditor();
}

void MainFrame::ClearUndo() { equations_->Editor()->document()->clearUndoRedoStacks(); }

void MainFrame::HideResults() {
    for (int32_t kind : {wkSolution, wkResiduals})
        if (ChildWindow* w = WindowOfKind(kind)) w->Hide();
}

void MainFrame::CloseChildWindows() {
    for (ChildSubWindow* w : children_) w->hide();
    FreeDebugWindow();
}

void MainFrame::WriteListFiles() {
    if (AutomationRun || Distributable) return;
    if (Preferences.RecentFileCount > 0)
        recentFiles_.Save(platform::WriteFileName(platform::JoinPath(ProgramDir, "QEL.FNL")));
    WriteDirectoryList();
}

void MainFrame::StartAutoSaveTimer() {
    const int32_t interval = AutoSaveInterval(Preferences.AutosaveMinutes, Distributable);
    if (interval <= 0) {
        autoSaveTimer_->stop();
        return;
    }
    autoSaveTimer_->start(interval);
}

void MainFrame::AutoSaveTimerFired() {
    if (!AutoSaveAllowedNow()) return;
    if (!documentFile_.empty()) {
        if (saveDocument) saveDocument(AutoSaveFileName(documentFile_));
        return;
    }
    // An untitled document: ask for a name, or turn auto-save off.
    autoSaveTimer_->stop();
    if (!saveDocumentAs) return;  // nothing can name the document yet
    while (documentFile_.empty()) {
        platform::MessageBoxRequest request;
        request.caption = "Message from  AutoSave";
        request.text = "Autosave requires that you provide a name for this new file.";
        request.buttons = platform::MessageButtons::OKCancel;
        request.buttonTexts = {"Save File As...", "Disable Autosave"};
        request.helpTopic = HelpTopicName(HelpTopic::AutoSave);
        if (platform::Messages().ShowMessageBox(request) != platform::mrOK) return;
        saveDocumentAs();
    }
    StartAutoSaveTimer();
}

void MainFrame::CheckCommand() { CheckFormatCommand(*this, equations_->Model()); }

void MainFrame::SolveCommand() { qel::SolveCommand(*this, equations_->Model()); }

void MainFrame::CloseResults() {
    solution_->Unselect();
    for (int32_t kind : {wkSolution, wkResiduals, wkArrays, wkIntegral})
        if (ChildWindow* w = WindowOfKind(kind)) w->Hide();
}

void MainFrame::ReleaseDebug() { FreeDebugWindow(); }

void MainFrame::CloseFormatted() { CloseFormattedWindow(); }

void MainFrame::ShowSolution(const std::string& caption) {
    solution_->SetCaption(caption);
    solution_->SetElapsed(CalcStopTick - CalcStartTick);
    ShowChild(wkSolution);
    // The Arrays table the solve brought up stays in sight beside the solution.
    if (TableWindow* arrays = TableWindowOfKind(ArraysTableKind); arrays && arrays->isVisible())
        arrays->MoveClearOf(solution_->geometry());
    solution_->Refresh();
}

void MainFrame::SetSolutionCaption(const std::string& caption) { solution_->SetCaption(caption); }

int32_t MainFrame::RunSolveTableDialog() {
    SolveTableDlg dialog(diagram::Diagram().HasInput(), this);
    const int32_t result = dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
    // The runs solved are shown.
    if (result == platform::mrOK && TableFormOf(ParametricTableKind)) ShowTable(ParametricTableKind);
    return result;
}

int32_t MainFrame::RunMinMaxTableDialog() {
    MinMaxDlg dialog(true, this);
    return dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
}

int32_t MainFrame::RunUncertaintyDialog() {
    UncertDlg dialog(this);
    return dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
}

FindDialog* MainFrame::Find() const { return search_->Find(); }

ReplaceDialog* MainFrame::Replace() const { return search_->Replace(); }

void MainFrame::SaveSolutionCommand() {
    SaveAppendDlg dialog(this);
    dialog.setWindowTitle(platform::FromWindows1252(LoadMessageText(MsgSaveSolutionCaption)));
    if (dialog.exec() != QDialog::Accepted || dialog.FileName().empty()) return;
    SaveSolutionTo(dialog.FileName(), dialog.Append());
}

bool MainFrame::SaveSolutionTo(const std::string& path, bool append) {
    return SaveResultsTo(TSavedResults::Solution, path, append);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A key that may be a menu's shortcut: the items take the state of the window in
    // front first (a selection made a moment ago enables Copy), since a disabled
    // item's key does nothing and the idle refresh may not have run yet.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && ((key->modifiers() & Qt::ControlModifier) || functionKey))
            RefreshMenus();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Esc cancels a running calculation and nothing else sees it then; a dialog
        // that waits for the user's answer (Solve Table's, before its runs start)
        // keeps its own Esc.
        // A key from the display reaches the window object before any of its widgets:
        // the window the user typed in is then the active one.
        const QWidget* typedIn = widget ? widget : WidgetOfWindow(qobject_cast<QWindow*>(watched));
        if (key->key() == Qt::Key_Escape && !WaitsForAnswer(typedIn) && TakeEscapeKey()) return true;
        // A key that reaches a window of the frame unclaimed (the desktop did not
        // mark the frame active, so no shortcut ran, or a window took the key for
        // itself) still runs its menu command; a text field keeps its own editing keys.
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12;
        // F1 in a window with a help page of its own is the help key's (shell/ui/HelpKey.h).
        const bool windowHelp = widget && key->key() == Qt::Key_F1 && HelpTopicAt(widget) != HelpTopic::None;
        if (widget && widget->window() == this && ((key->modifiers() & Qt::ControlModifier) || functionKey) &&
            !windowHelp && !KeptByTextField(widget, *key)) {
            const QKeySequence pressed(key->keyCombination());
            for (const auto& [name, action] : actions_) {
                if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                    action->trigger();
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Exit must not free the model under a running calculation.
    if (RefuseWhileCalculating()) {
        event->ignore();
        return;
    }
    // The frame's own close button runs Exit; Cancel in its save prompt keeps the
    // program running.
    if (!Exiting && !ExitCommand(*this)) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainFrame::ClearWindowTable() { qel::ClearWindowTable(); }

void MainFrame::CloseFormattedWindow() {
    if (ChildWindow* w = WindowOfKind(wkFormatted)) w->Hide();
}

bool MainFrame::DebugWindowOpen() { return debug_ != nullptr; }

void MainFrame::FreeDebugWindow() {
    SetWindowOfKind(wkDebug, nullptr);
    if (!debug_) return;
    DebugForm* gone = debug_;
    debug_ = nullptr;
    if (ActiveChild() == gone) SetActiveChild(nullptr);
    area_->removeSubWindow(gone);
    gone->deleteLater();
}

void MainFrame::ShowDebugWindow(int32_t mode, int32_t moduleIndex) {
    FreeDebugWindow();
    debug_ = new DebugForm(mode, moduleIndex);
    debug_->showResiduals = [this] { ShowChild(wkResiduals); };
    debug_->released = [this] { FreeDebugWindow(); };
    area_->addSubWindow(debug_);
    SetWindowOfKind(wkDebug, debug_);
    BringDebugWindowToFront();
}

void MainFrame::BringDebugWindowToFront() {
    if (!debug_) return;
    debug_->Show();
    area_->setActiveSubWindow(debug_);
    debug_->raise();
    debug_->Refresh();
}

int32_t MainFrame::HelpMenuItemCount() { return static_cast<int32_t>(helpMenu_->actions().size()); }

void MainFrame::DeleteLastHelpMenuItem() {
    QList<QAction*> items = helpMenu_->actions();
    if (items.isEmpty()) return;
    helpMenu_->removeAction(items.back());
}

}  // namespace qel
