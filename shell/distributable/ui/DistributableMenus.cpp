/*
 * Opens a stored model in the main window and fits the menus and windows to the switches stored
 * with it. Start-up shows its message and then takes the same path as any later opening: read the
 * model, renew its Help items, set the menus, check the equations, and set the windows last. The
 * steps share the global model state that the read fills, so they have meaning only after a
 * successful read.
 */
#include "shell/distributable/ui/DistributableMenus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/settings/DistributableHeader.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "shell/CommandLine.h"
#include "shell/distributable/DistributableMode.h"
#include "shell/help/HelpWindowContent.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MainFrame.h"
#include "tables/TableForm.h"
#include "windows/ChildWindow.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"

namespace qel {

namespace {

const QString kHelpItemName = QStringLiteral("DistributableHelp");

QMenu* TopMenu(MainFrame& frame, const char* name) {
    // Gives null when the menu bar has no menu of that object name, which is why the callers test
    // the result.
    return frame.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

void ShowModelHelp(MainFrame& frame) {
    const std::string path = ModelHelpFile();
    if (path.empty()) return;
    HelpWindowContent content;
    content.HelpFileName = path;
    // Models are numbered from 1 and the name array from 0, so model 1 takes entry 0.
    content.HelpSubject = DistributableHeader.ModelName[static_cast<std::size_t>(DistributableModel - 1)];
    ShowHelpWindow(content, &frame);
}

// The Tables and Plot menus follow the model's switches; Open Lookup Table alone
// opens the Tables menu too.
void ApplyMenuSwitches(MainFrame& frame) {
    if (QMenu* options = TopMenu(frame, "Options1")) options->menuAction()->setEnabled(false);
    if (QMenu* tables = TopMenu(frame, "Tables1"))
        tables->menuAction()->setEnabled(DistributableFlagSet(dfAllowTables) || DistributableFlagSet(dfAllowLookup));
    if (QMenu* plot = TopMenu(frame, "Plot1")) plot->menuAction()->setEnabled(DistributableFlagSet(dfAllowPlots));
    frame.RefreshMenus();
}

// The windows after reading: the Equations window shown unless the model hides it,
// read-only when it says so, the window in front maximized when asked.
void ApplyWindowSwitches(MainFrame& frame) {
    EquationForm* equations = frame.Equations();
    equations->Editor()->setReadOnly(DistributableFlagSet(dfEquationsReadOnly));
    if (DistributableFlagSet(dfShowEquations)) {
        equations->Model().ShowAndFocus();
    } else {
        equations->hide();
    }
    // The Lookup window stays when either switch is on. A null result of the search passes through
    // the cast as null and is skipped.
    if (!DistributableFlagSet(dfAllowLookup) && !DistributableFlagSet(dfAllowPlots)) {
        if (auto* lookup = dynamic_cast<QWidget*>(WindowOfKind(TableKindToTag(LookupTableKind)))) lookup->hide();
    }
    // A model that keeps its diagram foremost has it shown and active after reading
    // (the reading took the last model's diagram from the screen).
    if (DistributableFlagSet(dfDiagramForemost)) frame.ShowChildWindow(wkDiagram);
    // Comes after the windows are shown or hidden, so it acts on the one they left active.
    // showMaximized also shows a widget, so without the visibility test a hidden window would come
    // back.
    if (DistributableFlagSet(dfMaximizeWindows)) {
        if (QMdiSubWindow* active = frame.Area()->activeSubWindow(); active && active->isVisible()) active->showMaximized();
    }
}

}  // namespace

void AddDistributableHelpItems(MainFrame& frame) {
    QMenu* help = TopMenu(frame, "Help1");
    if (!help) return;
    // actions() returns a list of its own, so taking items out of the menu does not disturb the
    // loop. The prefix matches the numbered names given below, such as DistributableHelp1 and
    // DistributableHelp2.
    for (QAction* action : help->actions()) {
        if (action->objectName().startsWith(kHelpItemName)) {
            help->removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<std::string> items = DistributableHelpItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* item = help->addAction(platform::FromWindows1252(items[i]));
        item->setObjectName(kHelpItemName + QString::number(i + 1));
        SetHelpTopic(item, HelpTopic::Distributable);
        // The caption decides what an item does: this one text shows the start-up message again,
        // and any other item opens the model's help file.
        if (items[i] == ViewStartupMessageCaption)
            QObject::connect(item, &QAction::triggered, &frame, [] { ShowStartupMessage(true); });
        else
            QObject::connect(item, &QAction::triggered, &frame, [&frame] { ShowModelHelp(frame); });
    }
}

bool OpenDistributableModel(MainFrame& frame, int32_t model) {
    // A failed read returns before the menus, windows and document name are touched.
    if (!ReadDistributableModel(model)) return false;
    frame.SetDocumentFile({});
    AddDistributableHelpItems(frame);
    ApplyMenuSwitches(frame);
    // Holding Ctrl while the model opens skips the check of the equations.
    if (!platform::Keys().IsKeyDown(platform::Key::Ctrl)) {
        ErrorCode = 0;
        EnsureEquationsCompiled(EquationWindow().Text(), 0);
        // Cleared again so that an error found by the check does not outlive it; opening goes on
        // either way.
        ErrorCode = 0;
    }
    // After the check, which may bring the Equations window up.
    ApplyWindowSwitches(frame);
    frame.ClearUndo();
    // Set after the steps above, so the model just opened counts as saved whatever they did to the
    // flag.
    DocumentSaved = 1;
    return true;
}

void StartDistributable(MainFrame& frame, const std::vector<std::string>& args) {
    ShowStartupMessage();
    frame.RebuildRecentFileItems();
    OpenDistributableModel(frame, GetModelLevel(args));
}

}  // namespace qel
