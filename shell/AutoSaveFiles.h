// The auto-save file of a document and the work it keeps: written by the timer (and
// by RUN and QUIT for a changed document), offered when its document is opened again
// after the program stopped, and never written over until the user has chosen.
#pragma once
#include <string>
#include <vector>
#include "shell/FileCommands.h"

namespace qel {

// The auto-save file of a document (AutoSaveFileName) as it lies beside the
// document's real file.
std::string AutoSaveOf(const std::string& document);

// Whether the auto-save file of a document holds work nobody has chosen about yet:
// it is there and this session did not write it (the program stopped before the
// work was saved, or a command nobody answered kept it). A save of the document by
// any means leaves it awaiting: only the user's choice when the document is opened
// (or a save of the work recovered from it) lets it go.
bool AutoSaveAwaitsChoice(FileCommandWindows& windows, const std::string& document);

// The open document written whole to its auto-save file (path, the auto-save name of
// the document); it becomes the one this program wrote. An auto-save that awaits a
// choice is never written over: the work goes beside it, to the file beside it this
// session wrote already, else the first free name of ~pump (2).QEL, ~pump (3).QEL ...
// (said when the document is opened again). False when nothing was written.
bool WriteAutoSaveFile(FileCommandWindows& windows, const std::string& path);

// What to open of a document whose auto-saves may await a choice: the document as
// saved (LetGo: auto-saves that awaited a choice are let go), auto-saved work, or
// neither.
enum class TAutoSaveChoice { Saved, LetGo, AutoSaved, Neither };
struct TAutoSaveOffer {
    TAutoSaveChoice choice = TAutoSaveChoice::Saved;
    std::string chosen;               // the auto-save to open (AutoSaved)
    std::vector<std::string> letGo;   // to delete once the document is open
};
// Offers every auto-save of the document this session did not write (its auto-save
// and the work kept beside it, ~pump (2).QEL ...), the newest first, one question
// each until one is opened or the user cancels; a run nobody watches opens the
// document and leaves them alone, with a message each.
TAutoSaveOffer ChooseAutoSave(FileCommandWindows& windows, const std::string& document);

// Before a changed document is dropped without anybody asked (a macro's NEW or OPEN,
// another program's RUN or QUIT, the end of the session): the document written
// whole to its auto-save file (AutoSaveFileName beside it; an untitled one
// "UNTITLED~.QEL", a name no document's auto-save has, in the current folder, else in
// the user's home or $XDG_DATA_HOME when the current folder takes no file), which is
// then kept for the user to recover and no longer deleted with the session. kept names the file (empty when the
// document had no change); on failure why, in words: a write that failed, or an
// auto-save that awaits a choice, which is never written over. besideWhenTaken (the
// program is ending and the work has no other place): the work then goes beside that
// auto-save, to the file beside it the session wrote already, else the first free
// name of ~pump (2).QEL, ~pump (3).QEL ...
struct TKeptDocument {
    bool ok = true;
    std::string kept;
    std::string failure;
};
TKeptDocument KeepChangedDocument(FileCommandWindows& windows, bool besideWhenTaken = false);

}  // namespace qel
