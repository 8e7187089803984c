// The rows the main window builds its menus from: a menu of the menu bar, a submenu
// and its end, a separator, or an item with its name (tests and macros find it by
// it), the help topic F1 opens on it, caption with access key, shortcut, the command
// it runs and when it is enabled.
// An item runs either a command of the main window, enabled by a rule, or a command
// of the active child window, enabled by that window's answer.
#pragma once
#include <QKeySequence>
#include <cstdint>
#include "core/help/HelpTopics.h"
#include "windows/ChildWindowCommands.h"

namespace qel {

class MainFrame;

using FrameCommand = void (*)(MainFrame& frame);
using FrameRule = bool (*)(MainFrame& frame);

enum class MenuRowType : uint8_t { Menu, Submenu, EndSubmenu, Separator, Item };

struct MenuRow {
    MenuRowType type = MenuRowType::Item;
    const char* name = "";
    HelpTopic help = HelpTopic::None;
    const char* caption = "";
    QKeySequence shortcut;
    FrameCommand run = nullptr;
    // nullptr: the item runs command on the active child window and is enabled when
    // that window can do it.
    FrameRule enabled = nullptr;
    WindowCommand command = WindowCommand::Undo;
    // For a checkable item: when it carries its check mark.
    FrameRule checked = nullptr;
    // A second key that runs the item too.
    QKeySequence alternate;
    // An item in no menu: only its key reaches it.
    bool hidden = false;
};

// Rules for items whose state never changes.
inline bool Built(MainFrame&) { return true; }

inline MenuRow Row(MenuRowType type, const char* name = "", HelpTopic help = HelpTopic::None, const char* caption = "") {
    MenuRow row;
    row.type = type;
    row.name = name;
    row.help = help;
    row.caption = caption;
    return row;
}
inline MenuRow Menu(const char* name, HelpTopic help, const char* caption) {
    return Row(MenuRowType::Menu, name, help, caption);
}
inline MenuRow Submenu(const char* name, HelpTopic help, const char* caption) {
    return Row(MenuRowType::Submenu, name, help, caption);
}
inline MenuRow EndSubmenu() { return Row(MenuRowType::EndSubmenu); }
inline MenuRow Separator() { return Row(MenuRowType::Separator); }

inline MenuRow Item(const char* name, HelpTopic help, const char* caption, QKeySequence shortcut, FrameCommand run,
                    FrameRule enabled) {
    MenuRow row = Row(MenuRowType::Item, name, help, caption);
    row.shortcut = shortcut;
    row.run = run;
    row.enabled = enabled;
    return row;
}
inline MenuRow WindowItem(const char* name, HelpTopic help, const char* caption, QKeySequence shortcut,
                          WindowCommand command) {
    MenuRow row = Row(MenuRowType::Item, name, help, caption);
    row.shortcut = shortcut;
    row.command = command;
    return row;
}
inline MenuRow WithAlternateKey(MenuRow row, QKeySequence alternate) {
    row.alternate = alternate;
    return row;
}
inline MenuRow Hidden(MenuRow row) {
    row.hidden = true;
    return row;
}
inline MenuRow Checkable(MenuRow row, FrameRule checked) {
    row.checked = checked;
    return row;
}

}  // namespace qel
