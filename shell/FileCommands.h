// The File menu's document commands apart from any widget: New, Open, a recent
// file, Merge, Save, Save As, Load Library and Exit, with the save prompt that
// guards every command that drops the open document. File names come from the
// platform's file dialogs; the windows are reached through FileCommandWindows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/Platform.h"
#include "shell/ListFiles.h"

namespace qel {

// What the commands need of the main window; the desktop implements it.
class FileCommandWindows {
public:
    virtual ~FileCommandWindows() = default;
    // The document's path (empty: untitled); setting it refreshes the caption.
    virtual std::string DocumentFile() = 0;
    virtual void SetDocumentFile(const std::string& path) = 0;
    // The auto-save file written for the document, empty when none.
    virtual std::string& AutoSaveFile() = 0;
    virtual RecentFileList& RecentFiles() = 0;
    virtual void RebuildRecentFileItems() {}
    // The File menu's Save item.
    virtual void SetSaveCaption(const std::string& /*caption*/) {}
    // The Equations window shown, in front and focused.
    virtual void ShowEquations() {}
    // After a document (.QEL) was read: every window it had open comes back in its
    // place and size (DocumentLayout), the active one in front.
    virtual void ShowDocumentWindows() { ShowEquations(); }
    virtual void ClearUndo() {}
    // Solution and Residuals hidden (a loaded library changes what they would show).
    virtual void HideResults() {}
    // At exit: QEL.FNL and QEL.DIR, then every child window closed.
    virtual void WriteListFiles() {}
    virtual void CloseChildWindows() {}
};

// 1 once Exit has passed the save prompt.
extern uint8_t Exiting;

// A question about files with the answers Yes, No and Cancel: its caption, its icon
// and the help topic (its name) F1 in it opens.
int32_t AskYesNoCancel(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                       const std::string& helpTopic);

// The kind of a document by its name: the file name part's extension in capitals,
// at most 4 characters; ".QEL" for an untitled document.
std::string DocumentKind(const std::string& documentFile);

// What a save in the form of that kind (DocumentKind) leaves out of the document in
// memory, named for a message ("Parametric table and its results and plots"); empty
// when the form keeps everything.
std::string SaveFormLeavesOut(const std::string& kind);

// The save prompt, asked only when the user changed the document since it was read
// or saved: true when the caller may drop the document (nothing changed, the user
// saved it, or answered No); false after Cancel or a save that failed.
bool CanClear(FileCommandWindows& windows);

// Opens a document by name: the model, the name and the recent list change only
// when the file was read. False when it was not (its message has been shown). When
// the document's auto-save file awaits a choice, the user chooses first: the
// auto-saved work (the document changed, to be saved under its name), the document
// as saved (the auto-save deleted), or neither (false, both kept). A run nobody
// watches opens the document and leaves the auto-save as it is, with a message. The
// document takes the name of the file read, in its own letter case.
bool ReadaFile(FileCommandWindows& windows, const std::string& path);

// ReadaFile, then (unless Ctrl is held) the quiet check of the opened equations.
bool OpenFileName(FileCommandWindows& windows, const std::string& path);

void NewCommand(FileCommandWindows& windows);
bool OpenCommand(FileCommandWindows& windows);
// A recent-file item: a file that is gone is reported and leaves the list.
bool OpenRecentCommand(FileCommandWindows& windows, const std::string& path);
// Inserts a file's equations at the caret; nothing else of it is taken.
bool MergeCommand(FileCommandWindows& windows);
// Merge of a named file at the caret (the command after its dialog, and a macro's
// MERGE): a change whatever happens. False when nothing was read.
bool MergeFile(FileCommandWindows& windows, const std::string& path);
bool SaveCommand(FileCommandWindows& windows);
bool SaveAsCommand(FileCommandWindows& windows);
void LoadLibraryCommand(FileCommandWindows& windows);
// Loads the named libraries (the command after its dialog, and a macro's LOADLIB);
// the Equations text and its saved state stay as they were. False when a library
// gave an error (shown); the ones after it are not loaded.
bool LoadLibraryFiles(FileCommandWindows& windows, const std::vector<std::string>& files);
// Exit: the save prompt, then the model, the routine libraries, the named constants,
// the list files, the child windows and the auto-save file in that order. False
// when the program keeps running.
bool ExitCommand(FileCommandWindows& windows);

// The save dialog's offer to purge: its caption when more than 100 variables are
// unused (after a compile, or when the variable limit was reached); empty otherwise.
std::string PurgeCheckBoxCaption();

}  // namespace qel
