/*
 * Keeps the Diagram Window item matched to the diagram's windows each time its rule runs. The rule
 * fetches the wanted entries, compares them with the submenu's actions and rebuilds the submenu
 * only when they differ. Each action carries its window number as data, 0 meaning the main diagram
 * window, and triggering it shows that window or toggles its tool bar.
 */
#include "shell/ui/DiagramWindowsSubmenu.h"

#include <QAction>
#include <QMenu>
#include "core/base/RunState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/DiagramWindowMenu.h"
#include "platform/qt/TextCodec.h"
#include "shell/ui/MainFrame.h"
#include "windows/ChildWindow.h"

namespace qel {

namespace {

const QKeySequence DiagramShortcut(Qt::CTRL | Qt::Key_D);

void ShowDiagramWindow(MainFrame& frame, int32_t window) {
    DiagramForm* form = window == 0 ? dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram)) : DiagramChildWindow(window);
    // A form that is not found counts as inactive, so the request goes on to show the window.
    const bool active = form && ActiveChild() == dynamic_cast<ChildWindow*>(form);
    // In a distributable program the tool bar is not toggled; the active window is simply shown
    // again.
    if (active && !Distributable) {
        form->ToggleToolBar();
        return;
    }
    if (window == 0) frame.ShowChildWindow(wkDiagram);
    else if (diagram::DiagramButtonHooks.ShowWindow) diagram::DiagramButtonHooks.ShowWindow(window);
}

// Compares count, order, window number and caption. The caption is decoded just as when the action
// was made; a different decoding could make the texts differ and force a rebuild at every call.
bool SameEntries(const QMenu* menu, const std::vector<diagram::TDiagramMenuEntry>& entries) {
    const QList<QAction*> actions = menu->actions();
    if (actions.size() != static_cast<qsizetype>(entries.size())) return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QAction* a = actions[static_cast<qsizetype>(i)];
        if (a->data().toInt() != entries[i].Window || a->text() != platform::FromWindows1252(entries[i].Caption))
            return false;
    }
    return true;
}

}  // namespace

bool DiagramWindowsSubmenuRule(MainFrame& frame) {
    QAction* item = frame.Action("DiagramWindow1");
    if (!item) return true;
    const std::vector<diagram::TDiagramMenuEntry> entries = diagram::DiagramWindowMenu(diagram::Diagram());
    QMenu* menu = item->menu<QMenu*>();
    if (entries.empty()) {
        if (menu) {
            // The menu is detached before it is deleted, and deleteLater waits for the event loop,
            // so code still running in the menu does not lose it midway.
            item->setMenu(static_cast<QMenu*>(nullptr));
            menu->deleteLater();
        }
        item->setShortcut(DiagramShortcut);
        return true;
    }
    if (menu && SameEntries(menu, entries)) return true;
    if (!menu) {
        menu = new QMenu(&frame);
        menu->setObjectName("DiagramWindowsMenu");
        SetHelpTopic(menu, HelpTopic::WindowsMenu);
        item->setMenu(menu);
    }
    // Clearing deletes the old actions together with their connections, so a rebuild leaves no
    // duplicates.
    menu->clear();
    // Ctrl+D stays the item's key (a key of an entry inside the submenu is not heard
    // while the menus are closed) and does what the main window's entry does.
    item->setShortcut(DiagramShortcut);
    for (const diagram::TDiagramMenuEntry& e : entries) {
        QAction* a = menu->addAction(platform::FromWindows1252(e.Caption));
        a->setData(e.Window);
        SetHelpTopic(a, HelpTopic::WindowsMenu);
        if (e.Window == 0) {
            // Shown beside the main window's entry; heard only while the submenu is open.
            a->setShortcut(DiagramShortcut);
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        // The window number is captured by value because the entries are local and gone by the
        // time the action is triggered.
        QObject::connect(a, &QAction::triggered, &frame, [&frame, window = e.Window] { ShowDiagramWindow(frame, window); });
    }
    return true;
}

}  // namespace qel
