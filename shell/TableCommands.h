// The Tables menu's commands that make, open, save, store and retrieve tables, apart
// from any widget: New Parametric Table and Insert/Delete Vars (through the New
// Parametric Table dialog), New Lookup Table (through its dialog), Open and Save
// Lookup Table, Store and Retrieve Parametric Table. File names come from the
// platform's file dialogs; the dialogs of the tables are reached through
// TableDialogs; the tables' windows come up through ShowTableWindow.
#pragma once
#include <cstdint>
#include <string>
#include "shell/FileCommands.h"

namespace qel {

// The table dialogs the desktop shows (modal); each makes or changes its table on OK.
class TableDialogs {
public:
    virtual ~TableDialogs() = default;
    // The New Lookup Table dialog; true on OK, with the size of the table made.
    virtual bool NewLookup(int32_t& rows, int32_t& columns) = 0;
    // The New Parametric Table dialog, mode 0 a new table, 1 the open table's columns.
    virtual bool NewParametric(uint8_t mode) = 0;
};

// The quiet check, then the dialog when the model has variables.
void NewParametricTableCommand(FileCommandWindows& windows, TableDialogs& dialogs);
void InsertDeleteVarsCommand(FileCommandWindows& windows, TableDialogs& dialogs);

// Delete Parametric Table (asking 392) and Delete Lookup Table (asking 393): on OK
// the table and its window go and the document counts as changed; Cancel, or no such
// table, changes nothing. True when the table went.
bool DeleteParametricTableCommand();
bool DeleteLookupTableCommand();

// Asks message 393 before an open Lookup table goes (not in an automation run);
// false when the user keeps it.
bool MayReplaceLookupTable();
void NewLookupTableCommand(TableDialogs& dialogs);
// The file dialog, then OpenLookupFile.
bool OpenLookupTableCommand();
// Reads a lookup file into a new Lookup table that replaces the open one, shows it
// and drops the compiled code; a file that cannot be read is reported and the open
// table stays. While recording, "OpenLookup " + the file.
bool OpenLookupFile(const std::string& path);
// The save dialog (proposing LookupFileName or Table.lkt), then the file is written in
// the form its extension chooses.
bool SaveLookupTableCommand();

// The file dialogs of the stored-table file; a failure is reported.
bool StoreParametricTableCommand(FileCommandWindows& windows);
bool RetrieveParametricTableCommand(FileCommandWindows& windows);
// Reads a stored-table file into a new Parametric table that replaces the open one and
// shows it; false when it was not read (reported) or the user kept the open table.
bool RetrieveParametricTableFile(FileCommandWindows& windows, const std::string& path);

}  // namespace qel
