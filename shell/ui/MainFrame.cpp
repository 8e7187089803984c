#include "shell/ui/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/units/ui/ConvertInfoDialog.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "shell/CustomColours.h"
#include "shell/DocumentFile.h"
#include "shell/MainFrameState.h"
#include "shell/MainWindowState.h"
#include "shell/OptionsCommands.h"
#include "shell/ui/CompilingBox.h"
#include "shell/ui/SaveAppendDialog.h"
#include "tables/OpenTables.h"
#include "solver/CalculationGlobals.h"
#include "solver/ui/MinMaxDialog.h"
#include "solver/ui/UncertaintyDialogs.h"
#include "tables/ui/SolveTableDialog.h"
#include "windows/SolutionContent.h"
#include "windows/ui/DebugForm.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/ResidualForm.h"
#include "windows/ui/SearchDialogs.h"
#include "windows/ui/SolutionForm.h"

namespace qel {

namespace {
// A tool-bar image: a short text drawn in a 24-pixel square.
QIcon GlyphIcon(const QString& text, const QColor& colour) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(text.size() > 2 ? 9 : 13);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

QIcon ThemedIcon(const char* theme, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme), QApplication::style()->standardIcon(fallback));
}

ChildSubWindow* AsChild(QMdiSubWindow* w) { return dynamic_cast<ChildSubWindow*>(w); }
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
    BuildMenus();
    BuildToolBar();
    compiling_ = new CompilingBox(this);
    InstallCompilingWindowServices(compiling_);
    InstallMainWindowServices(this);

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
    saveDocument = [this](const std::string& path) {
        if (!SaveDocumentFile(path, false, true)) return false;
        autoSaveFile_ = path;
        return true;
    };
    saveDocumentAs = [this] { return SaveAsCommand(*this); };
}

MainFrame::~MainFrame() {
    // The sub-windows hide as the frame goes: no command state follows them then.
    disconnect(area_, nullptr, this, nullptr);
    idleTimer_->stop();
    qApp->removeEventFilter(this);
    InstallMainWindowServices(nullptr);
    InstallCompilingWindowServices(nullptr);
    InstallEquationWindowServices(nullptr);
    SetActiveChild(nullptr);
}

QAction* MainFrame::AddItem(QMenu* menu, const char* name, const QString& caption, bool built) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // Commands that later work builds stay disabled until then.
    a->setEnabled(built);
    actions_[name] = a;
    return a;
}

QAction* MainFrame::Action(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("File1"));
    // Commands that drop or replace the model wait for a running calculation.
    auto fileCommand = [this](const char* name, const QString& caption, auto command) {
        QAction* a = AddItem(fileMenu_, name, caption, true);
        connect(a, &QAction::triggered, this, [this, command] {
            if (!RefuseWhileCalculating()) command(*this);
        });
        return a;
    };
    fileCommand("Open1", QStringLiteral("&Open..."), OpenCommand)->setShortcut(QKeySequence::Open);
    fileCommand("New1", QStringLiteral("&New"), NewCommand);
    fileCommand("Merge1", QStringLiteral("&Merge..."), MergeCommand);
    QAction* save = fileCommand("Save1", QStringLiteral("&Save"), SaveCommand);
    save->setShortcut(QKeySequence::Save);
    save->setCheckable(true);
    fileCommand("SaveAs1", QStringLiteral("Save &As..."), SaveAsCommand);
    connect(AddItem(fileMenu_, "SaveSolution1", QStringLiteral("Save Sol&ution..."), false), &QAction::triggered, this,
            &MainFrame::SaveSolutionCommand);
    fileMenu_->addSeparator();
    AddItem(fileMenu_, "Print1", QStringLiteral("&Print..."), false);
    AddItem(fileMenu_, "PrintSetup1", QStringLiteral("P&rint Setup..."), false);
    fileMenu_->addSeparator();
    fileCommand("LoadLibrary1", QStringLiteral("&Load Library..."), LoadLibraryCommand);
    AddItem(fileMenu_, "LoadTextbook1", QStringLiteral("Load &Textbook..."), false);
    AddItem(fileMenu_, "MakeMacro1", QStringLiteral("&Macro..."), false);
    AddItem(fileMenu_, "StandAlone1", QStringLiteral("Make &Distributable Program..."), false);
    fileMenu_->addSeparator();
    QAction* exit = AddItem(fileMenu_, "Exit1", QStringLiteral("E&xit"), true);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(fileMenu_, &QMenu::aboutToShow, this, &MainFrame::RefreshFileMenu);

    editMenu_ = bar->addMenu(QStringLiteral("&Edit"));
    editMenu_->setObjectName(QStringLiteral("Edit1"));
    QAction* undo = AddItem(editMenu_, "Undo1", QStringLiteral("&Undo"), true);
    undo->setShortcut(QKeySequence::Undo);
    editMenu_->addSeparator();
    QAction* cut = AddItem(editMenu_, "Cut1", QStringLiteral("C&ut"), true);
    QAction* copy = AddItem(editMenu_, "Copy1", QStringLiteral("&Copy"), true);
    QAction* paste = AddItem(editMenu_, "Paste1", QStringLiteral("&Paste"), true);
    QAction* del = AddItem(editMenu_, "Clear1", QStringLiteral("&Delete"), true);
    QAction* all = AddItem(editMenu_, "SelectAll1", QStringLiteral("&Select All"), true);
    editMenu_->addSeparator();
    AddItem(editMenu_, "InsertModifyArray1", QStringLiteral("Insert/Modify &Array..."), false);
    // The Edit commands act on the active child window by its kind.
    connect(undo, &QAction::triggered, this, [this] { EditCommand("Undo1"); });
    connect(cut, &QAction::triggered, this, [this] { EditCommand("Cut1"); });
    connect(copy, &QAction::triggered, this, [this] { EditCommand("Copy1"); });
    connect(paste, &QAction::triggered, this, [this] { EditCommand("Paste1"); });
    connect(all, &QAction::triggered, this, [this] { EditCommand("SelectAll1"); });
    connect(del, &QAction::triggered, this, [this] { EditCommand("Clear1"); });
    connect(editMenu_, &QMenu::aboutToShow, this, &MainFrame::RefreshEditMenu);

    searchMenu_ = bar->addMenu(QStringLiteral("&Search"));
    searchMenu_->setObjectName(QStringLiteral("Search1"));
    QAction* findItem = AddItem(searchMenu_, "Find1", QStringLiteral("&Find..."), false);
    findItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findItem, &QAction::triggered, this, &MainFrame::FindCommand);
    QAction* replaceItem = AddItem(searchMenu_, "Replace1", QStringLiteral("&Replace..."), false);
    replaceItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(replaceItem, &QAction::triggered, this, &MainFrame::ReplaceCommand);
    QAction* nextItem = AddItem(searchMenu_, "Next1", QStringLiteral("Find &Next"), false);
    nextItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(nextItem, &QAction::triggered, this, &MainFrame::FindNextCommand);
    connect(searchMenu_, &QMenu::aboutToShow, this, &MainFrame::RefreshSearchMenu);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    QAction* varInfo = AddItem(options, "VariableInformation1", QStringLiteral("&Variable Info..."), true);
    varInfo->setShortcut(QKeySequence(Qt::Key_F9));
    connect(varInfo, &QAction::triggered, this, [this] { VariableInfoCommand(*this, equations_->Model()); });
    AddItem(options, "FunctionInfo1", QStringLiteral("&Function Info..."), false);
    options->addSeparator();
    AddItem(options, "UnitSystem1", QStringLiteral("&Unit System..."), false);
    QAction* convertInfo = AddItem(options, "UnitConversionInfo1", QStringLiteral("Unit C&onversion Info..."), true);
    connect(convertInfo, &QAction::triggered, this, [this] { UnitConversionInfo(this); });
    // A distributable program keeps to its own units.
    connect(options, &QMenu::aboutToShow, this, [convertInfo] { convertInfo->setEnabled(!Distributable); });
    AddItem(options, "StopCriteria1", QStringLiteral("&Stop Criteria..."), false);
    AddItem(options, "DefaultInfo1", QStringLiteral("&Default Info..."), false);
    AddItem(options, "Constants1", QStringLiteral("&Constants..."), false);
    AddItem(options, "Preferences1", QStringLiteral("&Preferences..."), false);
    AddItem(options, "ShowDiagramToolBar", QStringLiteral("Show Diagram &Tool Bar"), false);

    QMenu* calc = bar->addMenu(QStringLiteral("&Calculate"));
    calc->setObjectName(QStringLiteral("Calculate1"));
    calculateMenu_ = calc;
    QAction* check = AddItem(calc, "ChecKFormat1", QStringLiteral("Chec&k/Format"), true);
    check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(check, &QAction::triggered, this, &MainFrame::CheckCommand);
    QAction* checkUnits = AddItem(calc, "CheckUnits1", QStringLiteral("Check Units"), false);
    checkUnits->setShortcut(QKeySequence(Qt::Key_F8));
    connect(checkUnits, &QAction::triggered, this, [this] { CheckUnitsCommand(equations_->Model()); });
    calc->addSeparator();
    QAction* solve = AddItem(calc, "Solve1", QStringLiteral("&Solve"), true);
    solve->setShortcut(QKeySequence(Qt::Key_F2));
    connect(solve, &QAction::triggered, this, &MainFrame::SolveCommand);
    // The table commands follow the Parametric table (RefreshCalculateMenu).
    auto command = [this, calc](const char* name, const QString& caption, Qt::Key key,
                                bool (*run)(CalculateWindows&, EquationWindowServices&)) {
        QAction* a = AddItem(calc, name, caption, false);
        a->setShortcut(QKeySequence(key));
        connect(a, &QAction::triggered, this, [this, run] { run(*this, equations_->Model()); });
    };
    command("SolveTable1", QStringLiteral("Solve &Table"), Qt::Key_F3, &SolveTableCommand);
    command("MinMax1", QStringLiteral("&Min/Max"), Qt::Key_F4, &MinMaxCommand);
    command("MinMaxTable1", QStringLiteral("Min/Ma&x Table"), Qt::Key_F5, &MinMaxTableCommand);
    command("UncertaintyPropagation1", QStringLiteral("&Uncertainty Propagation"), Qt::Key_F6, &UncertaintyCommand);
    command("UncertaintyPropagationTable1", QStringLiteral("Uncertainty &Propagation Table"), Qt::Key_F7,
            &UncertaintyTableCommand);
    calc->addSeparator();
    QAction* update = AddItem(calc, "UpdateGuesses1", QStringLiteral("Update &Guesses"), false);
    update->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(update, &QAction::triggered, this, [] { UpdateGuessesCommand(); });
    connect(AddItem(calc, "ResetGuesses1", QStringLiteral("&Reset Guesses"), false), &QAction::triggered, this,
            [] { ResetGuessesCommand(); });
    connect(calc, &QMenu::aboutToShow, this, &MainFrame::RefreshCalculateMenu);

    QMenu* tables = bar->addMenu(QStringLiteral("&Tables"));
    tables->setObjectName(QStringLiteral("Tables1"));
    AddItem(tables, "NewParametricTable1", QStringLiteral("&New Parametric Table..."), false);
    AddItem(tables, "AlterValues1", QStringLiteral("&Alter Values..."), false);
    AddItem(tables, "InsertDeleteRuns1", QStringLiteral("Insert/Delete &Runs..."), false);
    AddItem(tables, "InsertDeleteVars1", QStringLiteral("Insert/Delete &Vars..."), false);
    AddItem(tables, "DeleteParametricTable1", QStringLiteral("&Delete Parametric Table"), false);
    AddItem(tables, "RetrieveParametricTable1", QStringLiteral("Re&trieve Parametric Table..."), false);
    AddItem(tables, "StoreParametricTable1", QStringLiteral("&Store Parametric Table..."), false);
    tables->addSeparator();
    AddItem(tables, "NewLookupTable1", QStringLiteral("New &Lookup Table..."), false);
    AddItem(tables, "OpenLookupTable1", QStringLiteral("&Open Lookup Table..."), false);
    AddItem(tables, "SaveLookupTable1", QStringLiteral("Sa&ve Lookup Table..."), false);
    AddItem(tables, "InsertDeleteLookupRows1", QStringLiteral("Insert/Delete Lookup Ro&ws..."), false);
    AddItem(tables, "InsertDeleteLookupCols1", QStringLiteral("Insert/Delete Lookup &Cols..."), false);
    AddItem(tables, "DeleteLookupTable1", QStringLiteral("Delete Loo&kup Table"), false);

    QMenu* plot = bar->addMenu(QStringLiteral("&Plot"));
    plot->setObjectName(QStringLiteral("Plot1"));
    QMenu* newPlot = plot->addMenu(QStringLiteral("&New Plot Window"));
    newPlot->setObjectName(QStringLiteral("NewPlotWindow1"));
    AddItem(newPlot, "XYPlot1", QStringLiteral("&X-Y Plot..."), false);
    AddItem(newPlot, "BarPlot1", QStringLiteral("&Bar Plot..."), false);
    AddItem(newPlot, "ContourPlot1", QStringLiteral("&Contour Plot..."), false);
    AddItem(plot, "OverlayPlot1", QStringLiteral("&Overlay Plot..."), false);
    AddItem(plot, "ModifyPlot1", QStringLiteral("&Modify Plot..."), false);
    AddItem(plot, "ModifyAxes1", QStringLiteral("Modify &Axes..."), false);
    AddItem(plot, "ShowToolBar1", QStringLiteral("Show &Tool Bar"), false);
    AddItem(plot, "DeletePlotWindow1", QStringLiteral("&Delete Plot Window..."), false);
    plot->addSeparator();
    AddItem(plot, "PropertyPlot1", QStringLiteral("&Property Plot..."), false);
    AddItem(plot, "CurveFit1", QStringLiteral("&Curve Fit..."), false);

    QMenu* windows = bar->addMenu(QStringLiteral("&Windows"));
    windows->setObjectName(QStringLiteral("Window1"));
    QAction* eq = AddItem(windows, "Equations1", QStringLiteral("&Equations"), true);
    eq->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(eq, &QAction::triggered, this, [this] { ShowChild(wkEquations); });
    AddItem(windows, "FormattedEquations1", QStringLiteral("&Formatted Equations"), false);
    connect(AddItem(windows, "Solution1", QStringLiteral("Sol&ution"), true), &QAction::triggered, this, [this] {
        solution_->Refresh();
        ShowChild(wkSolution);
    });
    AddItem(windows, "Arrays1", QStringLiteral("Arra&ys"), false);
    connect(AddItem(windows, "Residuals1", QStringLiteral("&Residuals"), true), &QAction::triggered, this,
            [this] { ShowChild(wkResiduals); });
    AddItem(windows, "ParametricTable1", QStringLiteral("&Parametric Table"), false);
    AddItem(windows, "IntegralTable1", QStringLiteral("Integral Table"), false);
    QMenu* plots = windows->addMenu(QStringLiteral("Plot Windows"));
    plots->setObjectName(QStringLiteral("PlotWindows1"));
    for (int n = 1; n <= 10; ++n)
        AddItem(plots, ("PlotWindow" + std::to_string(n) + "1").c_str(), QStringLiteral("Plot Window &%1").arg(n), false);
    AddItem(windows, "LookupTable1", QStringLiteral("&Lookup Table"), false);
    AddItem(windows, "DiagramWindow1", QStringLiteral("&Diagram Window"), false);
    connect(AddItem(windows, "DebugWindow1", QStringLiteral("Debug Window"), false), &QAction::triggered, this,
            &MainFrame::BringDebugWindowToFront);
    windows->addSeparator();
    connect(AddItem(windows, "Tile1", QStringLiteral("&Tile"), true), &QAction::triggered, area_, &QMdiArea::tileSubWindows);
    connect(AddItem(windows, "Cascade1", QStringLiteral("&Cascade"), true), &QAction::triggered, area_,
            &QMdiArea::cascadeSubWindows);

    helpMenu_ = bar->addMenu(QStringLiteral("&Help"));
    helpMenu_->setObjectName(QStringLiteral("Help1"));
    AddItem(helpMenu_, "HelpIndex1", QStringLiteral("Help &Index"), false);
    AddItem(helpMenu_, "UsingHelp1", QStringLiteral("Using &Help"), false);
    helpMenu_->addSeparator();
    QAction* about = AddItem(helpMenu_, "AboutQEL1", QStringLiteral("&About QEL"), true);
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, QStringLiteral("About QEL"),
                           QStringLiteral("QEL Professional Version\nAn engineering equation solver."));
    });
}

void MainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Speedbar"));
    toolBar_->setObjectName(QStringLiteral("Speedbar"));
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->setMovable(false);
    auto button = [this](const char* name, const char* hint, const QIcon& icon, QAction* same = nullptr) {
        QAction* a = toolBar_->addAction(icon, QString::fromLatin1(hint));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromLatin1(hint));
        if (same) {
            connect(a, &QAction::triggered, same, &QAction::trigger);
            a->setEnabled(same->isEnabled());
        } else {
            a->setEnabled(false);
        }
        actions_[name] = a;
        return a;
    };
    const QColor dark(30, 30, 120);
    button("OpenButton", "Open", ThemedIcon("document-open", QStyle::SP_DialogOpenButton), Action("Open1"));
    button("SaveButton1", "Save file", ThemedIcon("document-save", QStyle::SP_DialogSaveButton), Action("Save1"));
    button("Printbutton1", "Print", GlyphIcon(QStringLiteral("Prt"), dark), Action("Print1"));
    toolBar_->addSeparator();
    button("Cutbutton1", "Cut", ThemedIcon("edit-cut", QStyle::SP_TrashIcon), Action("Cut1"));
    button("CopyButton1", "Copy", ThemedIcon("edit-copy", QStyle::SP_FileIcon), Action("Copy1"));
    button("PasteButton1", "Paste", ThemedIcon("edit-paste", QStyle::SP_FileDialogContentsView), Action("Paste1"));
    toolBar_->addSeparator();
    button("VariableInfo1", "Variable Info", GlyphIcon(QStringLiteral("x="), dark), Action("VariableInformation1"));
    button("FunctionInfo", "Function Info", GlyphIcon(QStringLiteral("f()"), dark), Action("FunctionInfo1"));
    button("UnitSystemButton1", "Unit System", GlyphIcon(QStringLiteral("SI"), dark), Action("UnitSystem1"));
    toolBar_->addSeparator();
    button("CheckButton1", "Check Equations", GlyphIcon(QStringLiteral("\u2713"), QColor(0, 120, 0)), Action("ChecKFormat1"));
    button("SolveButton1", "Solve", GlyphIcon(QStringLiteral("="), QColor(160, 0, 0)), Action("Solve1"));
    button("SolveTableButton1", "Solve Table", GlyphIcon(QStringLiteral("T="), QColor(160, 0, 0)), Action("SolveTable1"));
    button("MinMaxButton1", "Min/Max", GlyphIcon(QStringLiteral("Min"), dark), Action("MinMax1"));
    button("UpdateGuessesButton1", "Update Guesses", GlyphIcon(QStringLiteral("G"), dark), Action("UpdateGuesses1"));
    toolBar_->addSeparator();
    button("NewTableButton1", "New Parametric Table", GlyphIcon(QStringLiteral("\u25a6"), dark), Action("NewParametricTable1"));
    button("NewPlotButton1", "New Plot Window", GlyphIcon(QStringLiteral("\u2197"), dark), Action("XYPlot1"));
    button("OverlayPlotButton1", "Overlay Plot", GlyphIcon(QStringLiteral("\u2198"), dark), Action("OverlayPlot1"));
    button("AddPlotTextButton1", "Show/Hide Tool Bar", GlyphIcon(QStringLiteral("A"), dark), Action("ShowToolBar1"));
    button("PropertyPlotButton1", "Property Plot", GlyphIcon(QStringLiteral("Ts"), dark), Action("PropertyPlot1"));
    toolBar_->addSeparator();
    button("EqnWindowButton1", "Equations Window", GlyphIcon(QStringLiteral("Eq"), dark), Action("Equations1"));
    button("FmtEqnsWindowButton1", "Formatted Equations", GlyphIcon(QStringLiteral("\u222b"), dark), Action("FormattedEquations1"));
    button("SolnWindowButton1", "Solution Window", GlyphIcon(QStringLiteral("Sol"), dark), Action("Solution1"));
    button("ParametricWindowButton1", "Parametric Table", GlyphIcon(QStringLiteral("Tab"), dark), Action("ParametricTable1"));
    button("DiagramWindowButton1", "Diagram Window", GlyphIcon(QStringLiteral("Dia"), dark), Action("DiagramWindow1"));
    button("HelpButton1", "Help Index", GlyphIcon(QStringLiteral("?"), dark), Action("HelpIndex1"));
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
    for (int n = 1; n <= 10; ++n) {
        auto* plot = AddChild(new PlaceholderWindow(PlotWindowKind(n), "Plot Window " + std::to_string(n)));
        SetWindowOfKind(PlotWindowKind(n), plot);
    }
    SetWindowOfKind(wkEquations, equations_);
    InstallEquationWindowServices(&equations_->Model());
    connect(equations_->Editor(), &EquationEditor::variableInfoRequested, Action("VariableInformation1"), &QAction::trigger);

    solution_ = AddChild(new SolutionForm);
    SetWindowOfKind(wkSolution, solution_);
    residuals_ = AddChild(new ResidualForm);
    SetWindowOfKind(wkResiduals, residuals_);
    auto* formatted = AddChild(new PlaceholderWindow(wkFormatted, "Formatted Equations"));
    formatted->GuardPresses(true);
    SetWindowOfKind(wkFormatted, formatted);
    SetWindowOfKind(wkDebug, nullptr);
    auto* diagram = AddChild(new PlaceholderWindow(wkDiagram, "Diagram Window"));
    SetWindowOfKind(wkDiagram, diagram);
    find_ = new FindDialog(this);
    find_->residualsFind = [this](const std::string& text, bool continueSearch, TSearchOptions options) {
        return residuals_->Find(text, continueSearch, options);
    };
    replace_ = new ReplaceDialog(this);
}

void MainFrame::ChildActivated(QMdiSubWindow* window) {
    if (ChildSubWindow* child = AsChild(window)) child->Activated(platform::Ticks().TickCount());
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

namespace {
ActiveChildInfo DescribeActiveChild(EquationForm* equations, QMdiArea* area) {
    ActiveChildInfo info;
    // The active sub-window of the frame, else the child activated last.
    if (ChildSubWindow* active = AsChild(area->activeSubWindow())) SetActiveChild(active);
    ChildWindow* child = ActiveChild();
    if (!child || (child != equations && !dynamic_cast<ChildSubWindow*>(child))) return info;
    info.kind = child->Kind();
    std::optional<std::string> clip = platform::ClipboardText().GetText();
    info.clipboardHasText = clip && !clip->empty();
    if (info.kind == wkEquations) {
        info.hasSelection = equations->Editor()->textCursor().hasSelection();
        info.canUndo = equations->Editor()->document()->isUndoAvailable();
    }
    return info;
}

void Apply(QAction* a, const ItemState& s) {
    if (!a) return;
    if (s.enabled) a->setEnabled(*s.enabled);
    if (!s.caption.empty()) a->setText(platform::FromWindows1252(s.caption));
}
}  // namespace

void MainFrame::RefreshEditMenu() {
    const EditMenuState m = EditMenuFor(DescribeActiveChild(equations_, area_), Distributable);
    Apply(Action("Undo1"), m.undo);
    Apply(Action("Cut1"), m.cut);
    Apply(Action("Copy1"), m.copy);
    Apply(Action("Paste1"), m.paste);
    Apply(Action("Clear1"), m.del);
    Apply(Action("SelectAll1"), m.selectAll);
}

void MainFrame::RefreshSearchMenu() {
    const SearchMenuState s = SearchMenuFor(ActiveChildKind());
    Action("Find1")->setEnabled(s.find);
    Action("Replace1")->setEnabled(s.replace);
    Action("Next1")->setEnabled(s.next);
}

void MainFrame::RefreshCalculateMenu() {
    const CalculateMenuState c = CalculateMenuFor(ParametricTableExists());
    Action("UpdateGuesses1")->setEnabled(c.updateGuesses);
    Action("ResetGuesses1")->setEnabled(c.resetGuesses);
    Action("CheckUnits1")->setEnabled(c.checkUnits);
    Action("SolveTable1")->setEnabled(c.solveTable);
    Action("SolveTableButton1")->setEnabled(c.solveTable);
    Action("MinMax1")->setEnabled(c.minMax);
    Action("MinMaxButton1")->setEnabled(c.minMax);
    Action("MinMaxTable1")->setEnabled(c.minMaxTable);
    Action("UncertaintyPropagation1")->setEnabled(c.uncertainty);
    Action("UncertaintyPropagationTable1")->setEnabled(c.uncertaintyTable);
    Action("UpdateGuessesButton1")->setEnabled(c.updateGuesses);
    Action("DebugWindow1")->setEnabled(debug_ != nullptr);
    Action("SaveSolution1")->setEnabled(ActiveChildKind() == wkSolution);
}

void MainFrame::EditCommand(const char* name) {
    const std::string item = name;
    switch (ActiveChildKind()) {
        case wkEquations: {
            EquationEditor* editor = equations_->Editor();
            if (item == "Undo1") editor->undo();
            else if (item == "Cut1") editor->cut();
            else if (item == "Copy1") editor->copy();
            else if (item == "Paste1") editor->paste();
            else if (item == "SelectAll1") editor->selectAll();
            else if (item == "Clear1") editor->textCursor().removeSelectedText();
            break;
        }
        case wkSolution:
            if (item == "Undo1") solution_->Undo();
            else if (item == "Copy1") solution_->CopyToClipboard();
            else if (item == "SelectAll1") solution_->SelectAll();
            break;
        case wkResiduals:
            if (item == "Copy1") residuals_->CopyToClipboard();
            break;
        default: break;
    }
}

void MainFrame::RefreshCommandState() {
    const ActiveChildInfo info = DescribeActiveChild(equations_, area_);
    if (Preferences.HideSpeedbar) return;
    const EditButtonState b = EditButtonsFor(info, Distributable);
    auto set = [this](const char* name, std::optional<bool> on) {
        if (QAction* a = Action(name); a && on) a->setEnabled(*on);
    };
    set("Cutbutton1", b.cut);
    set("CopyButton1", b.copy);
    set("PasteButton1", b.paste);
    RefreshSearchMenu();
    RefreshCalculateMenu();
    // The Edit menu's items follow the same rules (its shortcuts act without opening it).
    RefreshEditMenu();
    SetUnitImage(UnitSystemImage(UnitSettings.UnitSystem));
    setWindowTitle(platform::FromWindows1252(MainWindowCaption(documentFile_)));
    DDEBusy = 0;
}

void MainFrame::SetUnitImage(int32_t image) {
    if (image == unitImage_) return;
    unitImage_ = image;
    if (QAction* a = Action("UnitSystemButton1"))
        a->setIcon(GlyphIcon(image == 10 ? QStringLiteral("Eng") : QStringLiteral("SI"), QColor(30, 30, 120)));
}

void MainFrame::SetDocumentFile(const std::string& path) {
    documentFile_ = path.substr(0, 255);
    setWindowTitle(platform::FromWindows1252(MainWindowCaption(documentFile_)));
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
    if (Preferences.RecentFileCount == 0 || recentFiles_.Entries().empty()) return;
    recentSeparator_ = fileMenu_->addSeparator();
    const std::vector<std::string> captions = recentFiles_.MenuCaptions();
    for (std::size_t k = 0; k < captions.size(); ++k) {
        QAction* a = fileMenu_->addAction(platform::FromWindows1252(captions[k]));
        a->setObjectName(QStringLiteral("RecentFile%1").arg(k + 1));
        const std::string path = recentFiles_.EntryForMenuItem(static_cast<int32_t>(k));
        connect(a, &QAction::triggered, this, [this, path] {
            if (RefuseWhileCalculating()) return;
            OpenRecentCommand(*this, path);
        });
        recentItems_.push_back(a);
    }
}

void MainFrame::RefreshFileMenu() {
    Action("Save1")->setChecked(DocumentSaved != 0);
    for (const char* name : {"Open1", "New1", "Merge1", "Save1", "SaveAs1", "LoadLibrary1"})
        Action(name)->setEnabled(!Distributable);
}

void MainFrame::SetSaveCaption(const std::string& caption) {
    // The item names the file it saves to; the mnemonic stays on "S".
    Action("Save1")->setText(platform::FromWindows1252("&" + caption));
}

void MainFrame::ShowEquations() {
    ShowChild(wkEquations);
    equations_->Model().FocusEditor();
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

void MainFrame::FreeTableWindows() { FreeTableForms(); }

void MainFrame::WriteListFiles() {
    if (AutomationRun || Distributable) return;
    if (Preferences.RecentFileCount > 0)
        recentFiles_.Save(platform::ResolveFileName(platform::JoinPath(ProgramDir, "QEL.FNL")));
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
        request.caption = "Autosave";
        request.text = "Autosave requires that you provide a name for this new file.";
        request.buttons = platform::MessageButtons::OKCancel;
        request.buttonTexts = {"Save File As...", "Disable Autosave"};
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
    solution_->Refresh();
}

void MainFrame::SetSolutionCaption(const std::string& caption) { solution_->SetCaption(caption); }

int32_t MainFrame::RunSolveTableDialog() {
    SolveTableDialog dialog(this);
    return dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
}

int32_t MainFrame::RunMinMaxTableDialog() {
    MinMaxDialog dialog(true, this);
    return dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
}

int32_t MainFrame::RunUncertaintyDialog() {
    UncertaintyDialog dialog(this);
    return dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
}

void MainFrame::FindCommand() {
    const int32_t kind = ActiveChildKind();
    if (kind != wkEquations && kind != wkResiduals) return;
    find_->Prepare(kind);
    if (runDialogs) find_->exec();
    equations_->Editor()->viewport()->update();
}

void MainFrame::ReplaceCommand() {
    if (ActiveChildKind() != wkEquations) return;
    replace_->Prepare();
    if (runDialogs) replace_->exec();
    equations_->Editor()->viewport()->update();
}

void MainFrame::FindNextCommand() {
    if (ActiveChildKind() == wkResiduals) {
        residuals_->Find(SearchTexts.Find, true, find_->State().options);
        return;
    }
    if (ActiveChildKind() == wkEquations) FindNextInEquations(equations_->Model(), find_->State().options);
}

void MainFrame::SaveSolutionCommand() {
    SaveAppendDialog dialog(this);
    dialog.setWindowTitle(platform::FromWindows1252(LoadMessageText(MsgSaveSolutionCaption)));
    if (dialog.exec() != QDialog::Accepted || dialog.FileName().empty()) return;
    SaveSolutionTo(dialog.FileName(), dialog.Append());
}

bool MainFrame::SaveSolutionTo(const std::string& path, bool append) {
    ErrorCode = 0;
    if (SaveSolution(path, append)) return true;
    ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, true);
    ErrorCode = 0;
    return false;
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc cancels a running calculation and nothing else sees it then.
        if (key->key() == Qt::Key_Escape && TakeEscapeKey()) return true;
        // A key that reaches a window of the frame unclaimed (the desktop did not
        // mark the frame active, so no shortcut ran) still runs its menu command.
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool functionKey = key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F8;
        if (widget && widget->window() == this && ((key->modifiers() & Qt::ControlModifier) || functionKey)) {
            const QKeySequence pressed(key->keyCombination());
            for (const auto& [name, action] : actions_) {
                if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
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

void MainFrame::ResetResultWindows() {
    FreeDebugWindow();
    for (int32_t kind : {wkSolution, wkResiduals, wkFormatted})
        if (ChildWindow* w = WindowOfKind(kind)) w->Hide();
    for (int32_t kind = wkFirstPlot; kind <= wkLastPlot; ++kind)
        if (ChildWindow* w = WindowOfKind(kind)) w->Hide();
}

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
