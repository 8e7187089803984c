// The commands of the Edit and Search menus, and Print, as every child window of the
// main window offers them: each with what it does in this window and whether the
// window can do it now. The main window runs them on the active child window and
// enables its menu items and tool buttons from the queries; a window overrides what
// it has and everything else stays not available. No window knows of the menus.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The commands a child window may carry out; they name the menu items that run them.
enum class WindowCommand : uint8_t { Undo, Cut, Copy, Paste, Clear, SelectAll, Print, Find, Replace, FindNext };

class ChildWindowCommands {
public:
    virtual ~ChildWindowCommands() = default;

    virtual bool CanUndo() const { return false; }
    virtual void Undo() {}
    virtual bool CanCut() const { return false; }
    virtual void Cut() {}
    virtual bool CanCopy() const { return false; }
    virtual void Copy() {}
    virtual bool CanPaste() const { return false; }
    virtual void Paste() {}
    // The Edit menu's Delete: the selection goes, nothing reaches the clipboard.
    virtual bool CanClear() const { return false; }
    virtual void Clear() {}
    virtual bool CanSelectAll() const { return false; }
    virtual void SelectAll() {}
    virtual bool CanPrint() const { return false; }
    virtual void Print() {}
    // Find and Replace open their dialogs on this window; Find Next repeats the last
    // search in it.
    virtual bool CanFind() const { return false; }
    virtual void Find() {}
    virtual bool CanReplace() const { return false; }
    virtual void Replace() {}
    virtual bool CanFindNext() const { return false; }
    virtual void FindNext() {}

    // The caption of the menu item of a command while this window is active, with its
    // access key ("Copy Solution"); empty: the item keeps the caption it has.
    virtual std::string CommandCaption(WindowCommand /*command*/) const { return {}; }
    // True for a command this window takes no part in, whose menu item and tool button
    // keep the state the window active before left them in (Paste in the Solution
    // window; every Edit command in the Debug window).
    virtual bool KeepsStateOf(WindowCommand /*command*/) const { return false; }
};

// The query and the command named by command.
bool CanRunCommand(const ChildWindowCommands& window, WindowCommand command);
void RunCommand(ChildWindowCommands& window, WindowCommand command);

// The caption an Edit item has in most windows: "&Copy", "C&ut", "&Paste", "&Select All"
// from the message table; empty for the others.
std::string StandardCommandCaption(WindowCommand command);

}  // namespace qel
