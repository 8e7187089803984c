// The main window: the MDI area with the child windows, the menus (built from the
// table in MainMenuTable.cpp) and the tool bar kept in step with the active child
// window, whose Edit and Search commands they run, the keys it takes before any
// window (Esc during a calculation), the auto-save timer and the recent-file list.
// Its rules live in shell/MainFrameState; this shows them.
#pragma once
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "core/base/ShellServices.h"
#include "shell/CalculateCommands.h"
#include "shell/FileCommands.h"
#include "shell/ListFiles.h"
#include "shell/ui/MenuTable.h"
#include "windows/ui/SearchDialogs.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace qel {

class ChildSubWindow;
class ChildWindow;
class CompilingBox;
class DebugForm;
class EquationForm;
class ResidualForm;
class SolutionForm;

class MainFrame : public QMainWindow, public MainWindowServices, public CalculateWindows, public FileCommandWindows {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    // Creates the permanent child windows in their fixed order and enters them in
    // the window table under their kinds (hidden; the Equations window is shown later).
    void CreateChildWindows();
    // The windows in the order they were created (kind, caption).
    const std::vector<std::pair<int32_t, std::string>>& CreationOrder() const { return creationOrder_; }

    QMdiArea* Area() const { return area_; }
    EquationForm* Equations() const { return equations_; }
    CompilingBox* Compiling() const { return compiling_; }
    QToolBar* ToolBar() const { return toolBar_; }
    // A menu item or tool button by its name ("Cut1", "CheckButton1", ...).
    QAction* Action(const std::string& name) const;
    QMenu* FileMenu() const { return fileMenu_; }

    // Shows the window of a table kind (1..4), fitted to its grid, and brings it to the front.
    void ShowTable(int32_t tableKind);
    // Shows the child window of a kind (the Solution window brought up to date) and
    // brings it to the front.
    void ShowChildWindow(int32_t kind);
    // Help > About: the About box until a key or its OK button.
    void ShowAboutBox();

    // The idle hook: the active child window, the menu items and tool buttons, the caption.
    void RefreshCommandState();
    // The state of every menu item and of the tool buttons that repeat them, as each
    // menu sets it when it opens. The menus are refreshed together; the names of the
    // single menus stay for callers that refresh one before reading it.
    void RefreshMenus();
    void RefreshEditMenu() { RefreshMenus(); }
    void RefreshSearchMenu() { RefreshMenus(); }
    void RefreshCalculateMenu() { RefreshMenus(); }
    void RefreshFileMenu() { RefreshMenus(); }
    int32_t UnitImage() const { return unitImage_; }

    // FileCommandWindows: the document (empty: untitled; the caption follows), its
    // auto-save file, the recent files, and what the File menu's commands show.
    void SetDocumentFile(const std::string& path) override;
    std::string DocumentFile() override { return documentFile_; }
    std::string& AutoSaveFile() override { return autoSaveFile_; }
    RecentFileList& RecentFiles() override { return recentFiles_; }
    void RebuildRecentFileItems() override;
    void SetSaveCaption(const std::string& caption) override;
    void ShowEquations() override;
    void ShowDocumentWindows() override;
    void ClearUndo() override;
    void HideResults() override;
    // QEL.FNL and QEL.DIR at exit (not after a macro run from the command line).
    void WriteListFiles() override;
    void CloseChildWindows() override;
    // QEL.FNL into the list and the File menu (not in distributable mode).
    void LoadRecentFiles();

    QTimer* AutoSaveTimer() const { return autoSaveTimer_; }
    void StartAutoSaveTimer();
    void AutoSaveTimerFired();

    // The Calculate menu's commands.
    void CheckCommand();
    void SolveCommand();
    SolutionForm* Solution() const { return solution_; }
    ResidualForm* Residuals() const { return residuals_; }
    DebugForm* Debug() const { return debug_; }
    // The Find and Replace dialogs the searching windows share (shown modally unless
    // tests drive them).
    SearchDialogs& Search() const { return *search_; }
    FindDialog* Find() const;
    ReplaceDialog* Replace() const;
    // Save Solution: the file dialog, then the text; a file error is reported.
    void SaveSolutionCommand();
    bool SaveSolutionTo(const std::string& path, bool append);

    // CalculateWindows.
    void CloseResults() override;
    void ReleaseDebug() override;
    void CloseFormatted() override;
    void ShowSolution(const std::string& caption) override;
    void SetSolutionCaption(const std::string& caption) override;
    int32_t RunSolveTableDialog() override;
    int32_t RunMinMaxTableDialog() override;
    int32_t RunUncertaintyDialog() override;

    // Opening a document by name, the auto-save and Save As, as the timer and
    // start-up reach them.
    std::function<void(const std::string& path)> openDocument;
    std::function<bool(const std::string& path)> saveDocument;
    std::function<bool()> saveDocumentAs;

    // MainWindowServices.
    void ClearWindowTable() override;
    void SetDocumentCaption(const std::string& name) override;
    void SetSaveMenuCaption(const std::string& caption) override { SetSaveCaption(caption); }
    void CloseFormattedWindow() override;
    bool DebugWindowOpen() override;
    void FreeDebugWindow() override;
    void ShowDebugWindow(int32_t mode, int32_t moduleIndex) override;
    void BringDebugWindowToFront() override;
    int32_t HelpMenuItemCount() override;
    void DeleteLastHelpMenuItem() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A menu item as built from its row, with the tool buttons that repeat it.
    struct BuiltItem {
        QAction* action;
        FrameRule enabled;
        WindowCommand command;
        FrameRule checked;
        std::vector<QAction*> buttons;
    };
    // The rows of the menus in their order.
    static std::vector<MenuRow> MenuRows();
    void BuildMenus();
    void BuildToolBar();
    template <class Window>
    Window* AddChild(Window* window);
    void ChildActivated(QMdiSubWindow* window);
    // The active child window of the frame that the Edit and Search commands act on.
    ChildWindow* CommandTarget();
    void RunWindowCommand(WindowCommand command);
    void ShowChild(int32_t kind);
    void SetUnitImage(int32_t image);

    QMdiArea* area_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentItems_;
    QTimer* autoSaveTimer_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    EquationForm* equations_ = nullptr;
    CompilingBox* compiling_ = nullptr;
    SolutionForm* solution_ = nullptr;
    ResidualForm* residuals_ = nullptr;
    DebugForm* debug_ = nullptr;
    std::unique_ptr<SearchDialogs> search_;
    std::vector<ChildSubWindow*> children_;
    std::vector<std::pair<int32_t, std::string>> creationOrder_;
    std::map<std::string, QAction*> actions_;
    std::vector<BuiltItem> items_;
    RecentFileList recentFiles_;
    std::string documentFile_;
    std::string autoSaveFile_;
    int32_t unitImage_ = 0;
};

}  // namespace qel
