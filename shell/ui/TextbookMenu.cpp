/*
 * Keeps the textbook menu and the problem's help item in step with the current Textbook settings.
 * A change reaches RebuildTextbookMenu through the TextbookMenuChanged hook, which drops the old
 * menu and builds one item per section. Choosing a section opens an index dialog, and a problem
 * opened from it may add its help item to the Help menu. Menus and items are found again by object
 * name, so no pointers to them are kept.
 */
#include "shell/ui/TextbookMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "shell/help/TextbookCommands.h"
#include "shell/help/TextbookFile.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/IndexDlg.h"

namespace qel {

namespace {

const QString kMenuName = QStringLiteral("TextbookMenu");
const QString kHelpSeparatorName = QStringLiteral("TextbookHelpSeparator");
const QString kHelpItemName = QStringLiteral("TextbookHelp1");

QMenu* HelpMenu(MainFrame& frame) { return frame.menuBar()->findChild<QMenu*>(QStringLiteral("Help1")); }

// The Help menu back to its standing items.
void RemoveProblemHelp(MainFrame& frame) {
    QMenu* help = HelpMenu(frame);
    if (!help) return;
    // actions() returns a list of its own, so removing entries from the menu does not disturb the
    // loop.
    for (QAction* action : help->actions()) {
        if (action->objectName() == kHelpSeparatorName || action->objectName() == kHelpItemName) {
            help->removeAction(action);
            action->deleteLater();
        }
    }
}

void ShowProblemHelp(MainFrame& frame) {
    // Checked at the click, since the file may have gone after the item was added; then there is a
    // beep and no window.
    if (!platform::FileExists(Textbook.TextbookHelpFile)) {
        platform::SoundOut().MessageBeep(0);
        return;
    }
    HelpWindowContent content;
    content.HelpFileName = Textbook.TextbookHelpFile;
    content.HelpSubject = Textbook.TextbookHelpTitle;
    ShowHelpWindow(content, &frame);
}

void AddProblemHelp(MainFrame& frame) {
    // Comes before the checks, so a second problem does not add a second item, and one without a
    // help file clears the previous one.
    RemoveProblemHelp(frame);
    QMenu* help = HelpMenu(frame);
    if (!help || Textbook.TextbookHelpFile.empty()) return;
    help->addSeparator()->setObjectName(kHelpSeparatorName);
    QAction* item = help->addAction(platform::FromWindows1252(TextbookHelpCaption()));
    item->setObjectName(kHelpItemName);
    SetHelpTopic(item, HelpTopic::Textbooks);
    QObject::connect(item, &QAction::triggered, &frame, [&frame] { ShowProblemHelp(frame); });
}

}  // namespace

void RebuildTextbookMenu(MainFrame& frame) {
    if (QMenu* old = frame.menuBar()->findChild<QMenu*>(kMenuName)) {
        frame.menuBar()->removeAction(old->menuAction());
        old->deleteLater();
        // The old menu stays a child of the menu bar until the event loop deletes it. Clearing its
        // name keeps a further rebuild before then from finding it instead of the new menu.
        old->setObjectName(QString());
    }
    RemoveProblemHelp(frame);
    if (Textbook.TextbookFile.empty()) return;
    const auto items = ReadTextbookMenu(Textbook.TextbookFile);
    // With no textbook set or no readable menu, the bar is left without a textbook menu, as the
    // old one is already gone.
    if (!items) return;
    QMenu* menu = frame.menuBar()->addMenu(platform::FromWindows1252(items->Caption));
    menu->setObjectName(kMenuName);
    SetHelpTopic(menu, HelpTopic::Textbooks);
    for (std::size_t i = 0; i < items->Sections.size(); ++i) {
        QAction* item = menu->addAction(platform::FromWindows1252(items->Sections[i]));
        item->setObjectName(QStringLiteral("TextbookSection%1").arg(i + 1));
        SetHelpTopic(item, HelpTopic::Textbooks);
        // Sections count from 1: the entry at index 0 becomes TextbookSection1 and passes section
        // 1.
        const int section = static_cast<int>(i + 1);
        // Copied into the handler, because items no longer exists when the user clicks.
        const std::string caption = items->Sections[i];
        QObject::connect(item, &QAction::triggered, &frame,
                         [&frame, section, caption] { TextbookItemCommand(frame, section, caption); });
    }
}

void InstallTextbookMenu(MainFrame& frame) {
    TextbookMenuChanged = [&frame] { RebuildTextbookMenu(frame); };
    // The hook refers to the frame, so it is cleared when the frame is destroyed and cannot call
    // into it afterwards.
    QObject::connect(&frame, &QObject::destroyed, [] { TextbookMenuChanged = nullptr; });
}

void TextbookItemCommand(MainFrame& frame, int section, const std::string& caption) {
    IndexDlg dialog(Textbook.TextbookFile, section, caption, &frame);
    if (dialog.exec() != QDialog::Accepted) return;
    // Help is added only after the problem has opened; a cancelled dialog or a failed opening
    // leaves the Help menu unchanged here.
    if (!OpenTextbookProblem(frame, dialog.Index())) return;
    AddProblemHelp(frame);
}

}  // namespace qel
