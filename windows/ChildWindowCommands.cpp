/*
 * Turns a WindowCommand value into a call of the matching virtual method of a child window, so
 * callers can handle commands as data. One switch asks whether the command is available, another
 * carries it out and a third gives default captions from the message table. No state is kept
 * between calls.
 */
#include "windows/ChildWindowCommands.h"

#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"

namespace qel {

bool CanRunCommand(const ChildWindowCommands& window, WindowCommand command) {
    switch (command) {
        case WindowCommand::Undo: return window.CanUndo();
        case WindowCommand::Cut: return window.CanCut();
        case WindowCommand::Copy: return window.CanCopy();
        case WindowCommand::Paste: return window.CanPaste();
        case WindowCommand::Clear: return window.CanClear();
        case WindowCommand::SelectAll: return window.CanSelectAll();
        case WindowCommand::Print: return window.CanPrint();
        case WindowCommand::Find: return window.CanFind();
        case WindowCommand::Replace: return window.CanReplace();
        case WindowCommand::FindNext: return window.CanFindNext();
    }
    // Reached only by a value outside the enumeration. With no default case, compilers that check
    // switches can report an enumerator added later.
    return false;
}

// Does not ask CanRunCommand itself, so a caller that cares must ask first; a method the window
// has not overridden does nothing.
void RunCommand(ChildWindowCommands& window, WindowCommand command) {
    switch (command) {
        case WindowCommand::Undo: window.Undo(); break;
        case WindowCommand::Cut: window.Cut(); break;
        case WindowCommand::Copy: window.Copy(); break;
        case WindowCommand::Paste: window.Paste(); break;
        case WindowCommand::Clear: window.Clear(); break;
        case WindowCommand::SelectAll: window.SelectAll(); break;
        case WindowCommand::Print: window.Print(); break;
        case WindowCommand::Find: window.Find(); break;
        case WindowCommand::Replace: window.Replace(); break;
        case WindowCommand::FindNext: window.FindNext(); break;
    }
}

std::string StandardCommandCaption(WindowCommand command) {
    switch (command) {
        case WindowCommand::Cut: return LoadMessageText(MsgMenuCut);
        case WindowCommand::Copy: return LoadMessageText(MsgMenuCopy);
        case WindowCommand::Paste: return LoadMessageText(MsgMenuPaste);
        case WindowCommand::SelectAll: return LoadMessageText(MsgMenuSelectAll);
        // Undo, Clear, Print, Find, Replace and FindNext have no standard caption.
        default: return {};
    }
}

}  // namespace qel
